pragma ComponentBehavior: Bound
import QtQuick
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

        CountedHeading {
            Layout.fillWidth: true
            title: list.title
            countText: list.songs.count + " TRACKS"
            titleLabel.objectName: "listTitle"
            countLabel.objectName: "trackCount"
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            SongListView {
                id: rows

                objectName: "trackList"
                anchors.fill: parent
                visible: count > 0
                songIndex: list.screenState.index
                Component.onCompleted: model = list.songs

                delegate: SongRow {
                    width: ListView.view.width
                    objectName: "trackRow"
                    onActivated: list.screenState.loadTrack(catalogueIndex)
                    onLikeToggled: list.screenState.toggleLike(file)
                }
            }

            Caption {
                objectName: "nothingHere"
                anchors.centerIn: parent
                visible: list.songs.count === 0
                text: "NOTHING HERE"
                font: Theme.emptyNotice
                color: Theme.muted
            }
        }
    }
}
