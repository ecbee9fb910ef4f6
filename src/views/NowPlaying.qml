pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// The player bar's song: the sound box, the title over the artist, and the
// song's heart. The holder decides what a press on the heart does.
Row {
    id: group

    required property string title
    required property string artist
    required property bool playing
    // At rest while the station waits for the network: no sound is coming.
    required property bool sounding
    required property bool liked

    signal likeClicked

    spacing: 12

    Rectangle {
        id: eqBox

        objectName: "eqBox"
        width: 42
        height: 42
        color: Theme.well
        border.color: group.playing ? Theme.accent : Theme.rule
        border.width: group.playing ? 1.5 : 1

        EqBars {
            objectName: "eqBars"
            anchors.centerIn: parent
            playing: group.sounding
            large: true
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(Math.max(songTitle.implicitWidth, songArtist.implicitWidth),
                        group.width - eqBox.width - like.width - 2 * group.spacing - 12)
        spacing: 2

        Caption {
            id: songTitle

            objectName: "barTitle"
            width: parent.width
            text: group.title
            elide: Text.ElideRight
            font: Theme.nowPlayingTitle
            color: group.playing ? Theme.accent : Theme.text
        }

        Caption {
            id: songArtist

            width: parent.width
            text: group.artist
            elide: Text.ElideRight
            font: Theme.detailLabel
            color: Theme.muted
        }
    }

    LikeButton {
        id: like

        objectName: "barLike"
        anchors.verticalCenter: parent.verticalCenter
        liked: group.liked
        song: group.title
        onClicked: group.likeClicked()
    }
}
