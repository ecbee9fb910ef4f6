import QtQuick
import Tavro

// The on-air indicator: a fading dot and a steady "REC".
Row {
    spacing: 5

    Accessible.role: Accessible.StaticText
    Accessible.name: "REC"

    RecDotState {
        id: dot
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 7
        height: 7
        radius: 3.5
        color: Theme.alert
        opacity: dot.dotOpacity
    }
    Text {
        text: "REC"
        font: Theme.detailLabel
        color: Theme.alert
    }
}
