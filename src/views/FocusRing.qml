import QtQuick
import Tavro

// Marks where the keyboard is, a control or a list's row; shown only when Tab
// brought the focus there.
Rectangle {
    objectName: "focusRing"
    color: "transparent"
    border.width: 1
    border.color: Theme.accent
}
