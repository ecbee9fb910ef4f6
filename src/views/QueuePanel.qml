pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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

                contentItem: Caption {
                    text: "✕"
                    color: Theme.muted
                    font: Theme.closeGlyph
                }
            }
        }

        Rule {
            Layout.fillWidth: true
        }

        ListView {
            id: list

            objectName: "queueList"
            // Only the rows in sight exist, as in the track list.
            cacheBuffer: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ThinScrollBar {}

            model: SongListModel {
                screenState: panel.screenState
                source: SongListModel.Queue
            }

            delegate: QueueRow {
                width: ListView.view.width
                screenState: panel.screenState
            }
        }
    }

    Rule {
        height: parent.height
    }
}
