pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// The strip along the bottom: the seek slider over the song, and under it the
// song now playing, the transport and the level controls.
Rectangle {
    id: bar

    required property PlayerScreenState screenState

    color: Theme.playerBarSurface

    // Position reports are drawn with the ornaments' next frame, a drag at once,
    // and only those that move the fill by a whole pixel.
    FramePaced {
        id: pacedSeek

        value: bar.screenState.seekValue
        immediate: bar.screenState.dragging
        steps: seek.trackWidth
    }

    FramePaced {
        id: pacedTime

        value: bar.screenState.timeText
        immediate: bar.screenState.dragging
    }

    ThinSlider {
        id: seek

        objectName: "seekSlider"
        Accessible.name: "Position"
        z: 1
        y: 1
        width: parent.width
        height: 16
        thumbRadius: 5
        spokenMaximum: bar.screenState.durationSeconds
        level: pacedSeek.shown
        fillColor: Theme.accent
        restColor: Theme.unlit
        thumbColor: Theme.accent
        onStarted: value => {
            bar.screenState.beginSeekDrag();
            bar.screenState.moveSeekDrag(value);
        }
        onMovedTo: value => bar.screenState.moveSeekDrag(value)
        onFinished: value => bar.screenState.endSeekDrag(value)
    }

    Rectangle {
        z: 2
        width: parent.width
        height: 1
        color: Theme.rule
    }

    Item {
        id: content

        // What the transport leaves to each side.
        readonly property real sideWidth: (width - transport.width) / 2

        anchors.fill: parent
        anchors.topMargin: 17
        anchors.leftMargin: 20
        anchors.rightMargin: 20

        NowPlaying {
            objectName: "leftGroup"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: content.sideWidth
            title: bar.screenState.currentTitle
            artist: bar.screenState.currentArtist
            playing: bar.screenState.playing
            sounding: bar.screenState.sounding
            liked: bar.screenState.currentLiked
            onLikeClicked: bar.screenState.toggleLike(bar.screenState.currentFile)
        }

        Transport {
            id: transport

            objectName: "centreGroup"
            anchors.centerIn: parent
            playing: bar.screenState.playing
            shuffle: bar.screenState.shuffle
            repeatGlyph: bar.screenState.repeatGlyph
            repeatName: bar.screenState.repeatName
            repeatActive: bar.screenState.repeatActive
            onShuffleClicked: bar.screenState.toggleShuffle()
            onPreviousClicked: bar.screenState.prevTrack()
            onPlayClicked: bar.screenState.togglePlay()
            onNextClicked: bar.screenState.nextTrack()
            onRepeatClicked: bar.screenState.cycleRepeat()
        }

        // Pushed to the right, it shows what of it fits in its side.
        LevelControls {
            objectName: "rightGroup"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            available: content.sideWidth
            timeText: pacedTime.shown
            volume: bar.screenState.volume
            bass: bar.screenState.bass
            queueShown: bar.screenState.showQueue
            onVolumeMoved: value => bar.screenState.setVolume(value)
            onBassPicked: picked => bar.screenState.pickBassBar(picked)
            onBassStepped: level => bar.screenState.setBass(level)
            onQueueClicked: bar.screenState.setShowQueue(!bar.screenState.showQueue)
        }
    }
}
