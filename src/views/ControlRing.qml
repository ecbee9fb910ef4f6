import QtQuick
import Tavro

// Marks the control the keyboard is on; shown only when Tab brought the focus.
Rectangle {
    objectName: "focusRing"
    color: "transparent"
    border.width: 1
    border.color: Theme.accent
}
