import QtQuick
import Tavro

// One song of the sidebar's library; a click starts it and changes nothing else.
Item {
    id: row

    required property PlayerScreenState screenState
    required property string title
    required property string artist
    required property int catalogueIndex
    required property bool current
    required property string marker

    Accessible.role: Accessible.ListItem
    Accessible.name: row.title + ", " + row.artist
    Accessible.onPressAction: row.screenState.loadTrack(row.catalogueIndex)

    implicitHeight: 40

    // Only the current row has these: every shape in sight, even a
    // transparent one, is visited on each frame the ornaments draw.
    Rectangle {
        anchors.fill: parent
        visible: row.current
        color: Theme.unlit
    }

    Rectangle {
        width: 2
        height: parent.height
        visible: row.current
        color: Theme.accent
    }

    Caption {
        id: number

        x: 2 + 12
        width: 22
        anchors.verticalCenter: parent.verticalCenter
        text: row.marker
        color: row.current ? Theme.accent : Theme.muted
        font.family: Theme.pixelFace
        font.pixelSize: 13
    }

    Column {
        anchors.left: number.right
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter

        Caption {
            width: parent.width
            text: row.title
            elide: Text.ElideRight
            color: row.current ? Theme.accent : Theme.text
            font.family: Theme.bodyFace
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Caption {
            width: parent.width
            text: row.artist
            elide: Text.ElideRight
            color: Theme.muted
            font.family: Theme.bodyFace
            font.pixelSize: 10
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.screenState.loadTrack(row.catalogueIndex)
    }
}
