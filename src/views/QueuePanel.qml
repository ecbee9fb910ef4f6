pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tavro

// The whole catalogue in its own order, the current song marked; always
// present, so its list keeps its place while the panel is out of sight.
Rectangle {
    id: panel

    required property PlayerScreenState screenState

    color: Theme.queueSurface

    // The panel lies over the main area: nothing pressed or scrolled on it
    // may reach what is underneath.
    MouseArea {
        anchors.fill: parent
        onWheel: wheel => wheel.accepted = true
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 1
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.margins: 16

            Caption {
                Layout.fillWidth: true
                text: "QUEUE"
                color: Theme.accent
                font: Theme.panelTitle
            }

            FlatButton {
                objectName: "closeQueue"
                text: "Close queue"
                onClicked: panel.screenState.setShowQueue(false)

                contentItem: Glyph {
                    text: "✕"
                    color: Theme.muted
                    font: Theme.closeGlyph
                }
            }
        }

        Rule {
            Layout.fillWidth: true
        }

        SongListView {
            objectName: "queueList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            songIndex: panel.screenState.index

            model: SongListModel {
                screenState: panel.screenState
                source: SongListModel.Queue
            }

            delegate: SongRow {
                width: ListView.view.width
                implicitHeight: 48
                numberX: 16
                numberWidth: 28
                numberFramed: true
                textGap: 10
                rightInset: 16
                lineSpacing: 0
                markerFont: Theme.queueMarker
                titleFont: Theme.compactTitle
                artistFont: Theme.queueArtist
                currentFill: Theme.tint(Theme.accent, 0.05)
                fillFades: false
                lineColor: Theme.queueRowLine
                likeShown: false
                halfPixelLower: false
                cursorShape: Qt.ArrowCursor
                onActivated: panel.screenState.loadTrack(catalogueIndex)
            }
        }
    }

    Rule {
        height: parent.height
    }
}
