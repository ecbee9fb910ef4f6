import QtQuick
import Tavro

// One song of the queue panel; a click starts it and the panel stays open.
Rectangle {
    id: row

    required property PlayerScreenState screenState
    required property string title
    required property string artist
    required property int catalogueIndex
    required property bool current
    required property string marker

    implicitHeight: 48
    color: row.current ? Theme.tint(Theme.accent, 0.05) : "transparent"

    Rectangle {
        id: badge

        x: 16
        width: 28
        height: 28
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.well
        border.width: 1
        border.color: row.current ? Theme.accent : Theme.rule

        Text {
            anchors.centerIn: parent
            text: row.marker
            color: row.current ? Theme.accent : Theme.muted
            font.family: Theme.pixelFace
            font.pixelSize: 12
        }
    }

    Column {
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width
            text: row.title
            elide: Text.ElideRight
            color: row.current ? Theme.accent : Theme.text
            font.family: Theme.bodyFace
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Text {
            width: parent.width
            text: row.artist
            elide: Text.ElideRight
            color: Theme.muted
            font.family: Theme.pixelFace
            font.pixelSize: 12
            font.letterSpacing: 1
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.queueRowLine
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.screenState.loadTrack(row.catalogueIndex)
    }
}
