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
        value: pacedSeek.shown
        fillColor: Theme.accent
        restColor: Theme.unlit
        thumbColor: Theme.accent
        onStarted: value => {
            bar.screenState.beginSeekDrag();
            bar.screenState.moveSeekDrag(value);
        }
        onMoved: value => bar.screenState.moveSeekDrag(value)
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
                    playing: bar.screenState.playing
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
                    font.family: Theme.bodyFace
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: bar.screenState.playing ? Theme.accent : Theme.text
                }

                Caption {
                    id: songArtist

                    width: parent.width
                    text: bar.screenState.currentArtist
                    elide: Text.ElideRight
                    font.family: Theme.pixelFace
                    font.pixelSize: 13
                    font.letterSpacing: 1
                    color: Theme.muted
                }
            }

            Caption {
                id: like

                objectName: "barLike"
                Accessible.role: Accessible.CheckBox
                Accessible.name: bar.screenState.currentLiked ? "Liked" : "Not liked"
                Accessible.checkable: true
                Accessible.checked: bar.screenState.currentLiked
                Accessible.onToggleAction: bar.screenState.toggleLike(bar.screenState.currentFile)
                anchors.verticalCenter: parent.verticalCenter
                text: bar.screenState.currentLiked ? "♥" : "♡"
                font.family: Theme.glyphFace
                font.pixelSize: 16
                color: bar.screenState.currentLiked ? Theme.alert : Theme.muted

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: bar.screenState.toggleLike(bar.screenState.currentFile)
                }
            }
        }

        Row {
            id: centre

            objectName: "centreGroup"
            anchors.centerIn: parent
            spacing: 12

            CtrlBtn {
                objectName: "shuffleButton"
                name: "Shuffle"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "⇄"
                active: bar.screenState.shuffle
                onTap: bar.screenState.toggleShuffle()
            }

            CtrlBtn {
                objectName: "prevButton"
                name: "Previous"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "◀◀"
                active: false
                onTap: bar.screenState.prevTrack()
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

                Rectangle {
                    objectName: "playButton"
                    Accessible.role: Accessible.Button
                    Accessible.name: bar.screenState.playing ? "Pause" : "Play"
                    Accessible.onPressAction: bar.screenState.togglePlay()
                    anchors.fill: parent
                    radius: 22
                    color: Theme.accent

                    Caption {
                        anchors.centerIn: parent
                        text: bar.screenState.playing ? "⏸" : "▶"
                        font.family: Theme.glyphFace
                        font.pixelSize: 17
                        color: Theme.base
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: bar.screenState.togglePlay()
                    }
                }
            }

            CtrlBtn {
                objectName: "nextButton"
                name: "Next"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "▶▶"
                active: false
                onTap: bar.screenState.nextTrack()
            }

            CtrlBtn {
                objectName: "repeatButton"
                name: "Repeat"
                anchors.verticalCenter: parent.verticalCenter
                glyph: bar.screenState.repeatGlyph
                active: bar.screenState.repeatActive
                onTap: bar.screenState.cycleRepeat()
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
                font.family: Theme.pixelFace
                font.pixelSize: 13
                font.letterSpacing: 1
                color: Theme.muted
            }

            Caption {
                id: volumeLabel

                anchors.verticalCenter: parent.verticalCenter
                visible: fit.showVolume
                text: "VOL"
                font.family: Theme.pixelFace
                font.pixelSize: 13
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
                value: bar.screenState.volume
                fillColor: Theme.muted
                restColor: Theme.unlit
                thumbColor: Theme.text
                onStarted: value => bar.screenState.setVolumeFromSlider(value)
                onMoved: value => bar.screenState.setVolumeFromSlider(value)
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
                    font.family: Theme.pixelFace
                    font.pixelSize: 13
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
                name: "Queue"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "≡"
                active: bar.screenState.showQueue
                onTap: bar.screenState.setShowQueue(!bar.screenState.showQueue)
            }
        }
    }
}
