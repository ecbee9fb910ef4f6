import QtQuick
import Tavro

// One navigation button of the sidebar; its look follows from `active` alone.
Item {
    id: button

    required property string glyph
    required property string label
    required property bool active

    signal tap

    implicitHeight: 40

    Rectangle {
        anchors.fill: parent
        color: button.active ? Theme.tint(Theme.accent, 0.06) : Theme.tint(Theme.accent, 0)

        Behavior on color {
            ColorAnimation {
                duration: 120
                easing.type: Easing.Linear
            }
        }
    }

    // Always there, so the texts never shift when it lights up.
    Rectangle {
        width: 2
        height: parent.height
        color: button.active ? Theme.accent : Theme.tint(Theme.accent, 0)

        Behavior on color {
            ColorAnimation {
                duration: 120
                easing.type: Easing.Linear
            }
        }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 2 + 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            width: 20
            anchors.verticalCenter: parent.verticalCenter
            text: button.glyph
            color: button.active ? Theme.accent : Theme.muted
            font.family: Theme.pixelFace
            font.pixelSize: 17
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: button.active ? Theme.accent : Theme.muted
            font.family: Theme.bodyFace
            font.pixelSize: 13
            font.weight: Font.Medium
            font.letterSpacing: 0.5
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tap()
    }
}
