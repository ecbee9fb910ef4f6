import QtQuick
import Tavro

// One artist of the grid: initials, name and song count.
Rectangle {
    id: tile

    required property string name
    required property string initials
    required property int count

    signal opened

    objectName: "artistTile"
    Accessible.role: Accessible.Button
    Accessible.name: tile.name
    Accessible.description: tile.count + " tracks"
    // Named so that Qt finds it: a handler would list a second "Press"
    // beside the button role's own.
    function accessiblePressAction() {
        tile.opened();
    }

    color: Theme.well
    border.width: 1
    border.color: Theme.rule

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * 14

        Caption {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.initials
            color: Theme.accent
            font: Theme.tileInitials
        }

        Item {
            width: 1
            height: 8
        }

        Caption {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.name
            color: Theme.text
            font: Theme.tileName
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Item {
            width: 1
            height: 4
        }

        Caption {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.count + " tracks"
            color: Theme.muted
            font: Theme.detailLabel
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.opened()
    }
}
