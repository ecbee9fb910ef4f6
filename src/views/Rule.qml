import QtQuick
import Tavro

// A hairline between regions or under a header.
Rectangle {
    implicitWidth: 1
    implicitHeight: 1
    color: Theme.rule
}
