import QtQuick
import QtQuick.Layouts
import Tavro

// One song of a SongListModel: number or "▶", title over artist, like toggle.
Item {
    id: row

    required property PlayerScreenState screenState
    required property string title
    required property string artist
    required property string file
    required property int catalogueIndex
    required property bool current
    required property bool liked
    required property string marker

    objectName: "trackRow"
    Accessible.role: Accessible.ListItem
    Accessible.name: row.title + ", " + row.artist
    Accessible.onPressAction: row.screenState.loadTrack(row.catalogueIndex)
    implicitHeight: 54

    Rectangle {
        anchors.fill: parent
        // Hidden once faded out: every shape in sight, even a transparent
        // one, is visited on each frame the ornaments draw.
        visible: color.a > 0
        color: Theme.tint(Theme.accent, row.current ? 0.04 : 0)

        Behavior on color {
            ColorAnimation {
                duration: 100
                easing.type: Easing.Linear
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.trackRowLine
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.screenState.loadTrack(row.catalogueIndex)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 12

        Caption {
            objectName: "marker"
            Layout.preferredWidth: 32
            horizontalAlignment: Text.AlignHCenter
            text: row.marker
            font.family: Theme.pixelFace
            font.pixelSize: 15
            color: row.current ? Theme.accent : Theme.muted
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Caption {
                Layout.fillWidth: true
                text: row.title
                elide: Text.ElideRight
                font.family: Theme.bodyFace
                font.pixelSize: 13
                font.weight: Font.Medium
                color: row.current ? Theme.accent : Theme.text
            }

            Caption {
                Layout.fillWidth: true
                text: row.artist
                elide: Text.ElideRight
                font.family: Theme.bodyFace
                font.pixelSize: 11
                color: Theme.muted
            }
        }

        Caption {
            objectName: "likeToggle"
            Accessible.role: Accessible.CheckBox
            Accessible.name: row.liked ? "Liked" : "Not liked"
            Accessible.checkable: true
            Accessible.checked: row.liked
            Accessible.onToggleAction: row.screenState.toggleLike(row.file)
            text: row.liked ? "♥" : "♡"
            font.family: Theme.glyphFace
            font.pixelSize: 16
            color: row.liked ? Theme.alert : Theme.muted

            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                cursorShape: Qt.PointingHandCursor
                onClicked: row.screenState.toggleLike(row.file)
            }
        }
    }
}
