pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// The player bar's transport: shuffle, previous, play or pause, next and
// repeat. Each button only reports its press; the holder acts on it.
Row {
    id: group

    required property bool playing
    required property bool shuffle
    required property string repeatGlyph
    required property string repeatName
    required property bool repeatActive

    signal shuffleClicked
    signal previousClicked
    signal playClicked
    signal nextClicked
    signal repeatClicked

    spacing: 12

    CtrlBtn {
        objectName: "shuffleButton"
        text: "Shuffle"
        anchors.verticalCenter: parent.verticalCenter
        glyph: "⇄"
        toggle: true
        active: group.shuffle
        onClicked: group.shuffleClicked()
    }

    CtrlBtn {
        objectName: "prevButton"
        text: "Previous"
        anchors.verticalCenter: parent.verticalCenter
        glyph: "◀◀"
        active: false
        onClicked: group.previousClicked()
    }

    Item {
        width: 44
        height: 44

        // Drawn once; only its opacity follows play and pause.
        GlowItem {
            anchors.centerIn: parent
            width: implicitWidth
            height: implicitHeight
            diameter: 44
            blurRadius: 18
            color: Theme.tint(Theme.accent, 0.35)
            opacity: group.playing ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: 150
                }
            }
        }

        FlatButton {
            objectName: "playButton"
            anchors.fill: parent
            text: group.playing ? "Pause" : "Play"
            ringRadius: 22 + ringOffset
            onClicked: group.playClicked()

            background: Rectangle {
                radius: 22
                color: Theme.accent
            }

            contentItem: Item {
                Glyph {
                    anchors.centerIn: parent
                    text: group.playing ? "⏸" : "▶"
                    font: Theme.playGlyph
                    color: Theme.base
                }
            }
        }
    }

    CtrlBtn {
        objectName: "nextButton"
        text: "Next"
        anchors.verticalCenter: parent.verticalCenter
        glyph: "▶▶"
        active: false
        onClicked: group.nextClicked()
    }

    CtrlBtn {
        objectName: "repeatButton"
        text: group.repeatName
        anchors.verticalCenter: parent.verticalCenter
        glyph: group.repeatGlyph
        toggle: true
        active: group.repeatActive
        onClicked: group.repeatClicked()
    }
}
