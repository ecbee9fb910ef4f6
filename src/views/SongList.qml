import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// A heading with its count over the rows of one song list, or "NOTHING HERE".
Item {
    id: list

    required property PlayerScreenState screenState
    required property string title
    required property SongListModel songs

    // Home, search and liked swap the rows of this one list; a new model
    // would put it back at the top, so the shared position is carried over.
    onSongsChanged: rows.swapTo(songs)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ViewHeading {
            Layout.fillWidth: true

            Column {
                x: 24
                y: 22
                spacing: 2

                Caption {
                    objectName: "listTitle"
                    text: list.title
                    font.family: Theme.bodyFace
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    font.letterSpacing: 2
                    color: Theme.text
                }

                Caption {
                    objectName: "trackCount"
                    text: list.songs.count + " TRACKS"
                    font.family: Theme.pixelFace
                    font.pixelSize: 14
                    font.letterSpacing: 2
                    color: Theme.muted
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: rows

                objectName: "trackList"
                // Only the rows in sight exist: the renderer walks every row on each
                // frame the animations draw, and rows are cheap to make when scrolled to.
                cacheBuffer: 0
                anchors.fill: parent
                clip: true
                visible: count > 0
                boundsBehavior: Flickable.StopAtBounds
                Component.onCompleted: model = list.songs
                ScrollBar.vertical: ThinScrollBar {}

                // As far down as before, or the end of a shorter list.
                function swapTo(songs) {
                    if (model === songs)
                        return;
                    const kept = contentY - originY;
                    model = songs;
                    forceLayout();
                    contentY = originY + Math.max(0, Math.min(kept, contentHeight - height));
                }

                delegate: TrackRow {
                    width: ListView.view.width
                    screenState: list.screenState
                }
            }

            Caption {
                objectName: "nothingHere"
                anchors.centerIn: parent
                visible: list.songs.count === 0
                text: "NOTHING HERE"
                font.family: Theme.pixelFace
                font.pixelSize: 22
                font.letterSpacing: 3
                color: Theme.muted
            }
        }
    }
}
