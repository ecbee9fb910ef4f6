pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// The strip along the bottom: seek slider over the song, the transport and
// the volume, bass and queue controls.
Rectangle {
    id: bar

    required property PlayerScreenState screenState

    color: Theme.playerBarSurface

    // Position reports are drawn with the ornaments' next frame, a drag at once.
    FramePaced {
        id: pacedSeek

        value: bar.screenState.seekValue
        immediate: bar.screenState.dragging
    }

    FramePaced {
        id: pacedTime

        value: bar.screenState.timeText
        immediate: bar.screenState.dragging
    }

    ThinSlider {
        objectName: "seekSlider"
        Accessible.name: "Position"
        z: 1
        y: 1
        width: parent.width
        height: 16
        thumbRadius: 5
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

        anchors.fill: parent
        anchors.topMargin: 17
        anchors.leftMargin: 20
        anchors.rightMargin: 20

        // Left group: half of what the centre group leaves.
        Row {
            id: left

            objectName: "leftGroup"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: (content.width - centre.width) / 2
            spacing: 12

            Rectangle {
                objectName: "eqBox"
                width: 42
                height: 42
                color: Theme.well
                border.color: bar.screenState.playing ? Theme.accent : Theme.rule
                border.width: bar.screenState.playing ? 1.5 : 1

                EqBars {
                    objectName: "eqBars"
                    anchors.centerIn: parent
                    // At rest while the station waits for the network: no
                    // sound is coming.
                    playing: bar.screenState.sounding
                    large: true
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(Math.max(songTitle.implicitWidth, songArtist.implicitWidth),
                                left.width - 42 - like.width - 2 * left.spacing - 12)
                spacing: 2

                Caption {
                    id: songTitle

                    objectName: "barTitle"
                    width: parent.width
                    text: bar.screenState.currentTitle
                    elide: Text.ElideRight
                    font: Theme.nowPlayingTitle
                    color: bar.screenState.playing ? Theme.accent : Theme.text
                }

                Caption {
                    id: songArtist

                    width: parent.width
                    text: bar.screenState.currentArtist
                    elide: Text.ElideRight
                    font: Theme.detailLabel
                    color: Theme.muted
                }
            }

            LikeButton {
                id: like

                objectName: "barLike"
                anchors.verticalCenter: parent.verticalCenter
                liked: bar.screenState.currentLiked
                onClicked: bar.screenState.toggleLike(bar.screenState.currentFile)
            }
        }

        Row {
            id: centre

            objectName: "centreGroup"
            anchors.centerIn: parent
            spacing: 12

            CtrlBtn {
                objectName: "shuffleButton"
                text: "Shuffle"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "⇄"
                active: bar.screenState.shuffle
                onClicked: bar.screenState.toggleShuffle()
            }

            CtrlBtn {
                objectName: "prevButton"
                text: "Previous"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "◀◀"
                active: false
                onClicked: bar.screenState.prevTrack()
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
                    opacity: bar.screenState.playing ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation {
                            duration: 150
                        }
                    }
                }

                FlatButton {
                    objectName: "playButton"
                    anchors.fill: parent
                    text: bar.screenState.playing ? "Pause" : "Play"
                    ringRadius: 22 + ringOffset
                    onClicked: bar.screenState.togglePlay()

                    background: Rectangle {
                        radius: 22
                        color: Theme.accent
                    }

                    contentItem: Item {
                        Caption {
                            anchors.centerIn: parent
                            text: bar.screenState.playing ? "⏸" : "▶"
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
                onClicked: bar.screenState.nextTrack()
            }

            CtrlBtn {
                objectName: "repeatButton"
                text: "Repeat"
                anchors.verticalCenter: parent.verticalCenter
                glyph: bar.screenState.repeatGlyph
                active: bar.screenState.repeatActive
                onClicked: bar.screenState.cycleRepeat()
            }
        }

        // Right group: what fits of it in the other half, pushed to the right.
        PlayerBarFit {
            id: fit

            available: (content.width - centre.width) / 2 - right.gap
            spacing: right.spacing
            timeWidth: time.width
            volumeLabelWidth: volumeLabel.implicitWidth
            // Hidden, the row would measure nothing: its parts are measured.
            bassWidth: bassLabel.implicitWidth + right.spacing + bassBars.stripWidth
            queueWidth: queue.implicitWidth
        }

        // Room for times up to 99:59, so that nothing moves as the time grows.
        TextMetrics {
            id: longestTime

            font: time.font
            text: "00:00 / 00:00"
        }

        Row {
            id: right

            // Kept clear between the group and the transport.
            readonly property int gap: 12

            objectName: "rightGroup"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Caption {
                id: time

                objectName: "timeLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.ceil(Math.max(implicitWidth, longestTime.advanceWidth))
                horizontalAlignment: Text.AlignRight
                text: pacedTime.shown
                font: Theme.detailLabel
                color: Theme.muted
            }

            Caption {
                id: volumeLabel

                anchors.verticalCenter: parent.verticalCenter
                visible: fit.showVolume
                text: "VOL"
                font: Theme.plainLabel
                color: Theme.muted
            }

            ThinSlider {
                objectName: "volumeSlider"
                Accessible.name: "Volume"
                anchors.verticalCenter: parent.verticalCenter
                visible: fit.showVolume
                width: fit.volumeWidth
                height: 16
                thumbRadius: 4
                level: bar.screenState.volume
                fillColor: Theme.muted
                restColor: Theme.unlit
                thumbColor: Theme.text
                onStarted: value => bar.screenState.setVolume(value)
                onMovedTo: value => bar.screenState.setVolume(value)
            }

            Row {
                id: bass

                anchors.verticalCenter: parent.verticalCenter
                visible: fit.showBass
                spacing: right.spacing

                Caption {
                    id: bassLabel

                    anchors.verticalCenter: parent.verticalCenter
                    text: "BASS"
                    font: Theme.plainLabel
                    color: Theme.muted
                }

                BassBars {
                    id: bassBars

                    objectName: "bassBars"
                    anchors.verticalCenter: parent.verticalCenter
                    level: bar.screenState.bass
                    onChanged: n => bar.screenState.pickBassBar(n)
                }
            }

            CtrlBtn {
                id: queue

                objectName: "queueButton"
                text: "Queue"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "≡"
                active: bar.screenState.showQueue
                onClicked: bar.screenState.setShowQueue(!bar.screenState.showQueue)
            }
        }
    }
}
