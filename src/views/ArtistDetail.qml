pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tavro

// The page of the artist last opened from the grid: its songs, numbered from 1.
Item {
    id: page

    required property PlayerScreenState screenState

    // Opened from the keyboard: it goes on at the first song.
    function takeKeyboard() {
        songList.takeKeyboard(0);
    }

    SongListModel {
        id: songs

        screenState: page.screenState
        source: SongListModel.Artist
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        // No artist opened yet: nothing to show.
        visible: page.screenState.artist.length > 0

        ViewHeading {
            Layout.fillWidth: true

            RowLayout {
                x: 24
                width: parent.width - 2 * 24
                y: Math.round((parent.height - height) / 2)
                spacing: 0

                FlatButton {
                    objectName: "backToArtists"
                    horizontalPadding: 12
                    verticalPadding: 5
                    text: "Back to artists"
                    onClicked: page.screenState.setView(AppView.Artists)

                    background: Rectangle {
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.rule
                    }

                    contentItem: Glyph {
                        text: "← ARTISTS"
                        color: Theme.muted
                        font: Theme.backLabel
                    }
                }

                Item {
                    Layout.preferredWidth: 16
                }

                Caption {
                    objectName: "artistName"
                    Layout.fillWidth: true
                    text: page.screenState.artist
                    elide: Text.ElideRight
                    color: Theme.themeText
                    font: Theme.artistTitle
                }

                Caption {
                    objectName: "artistTrackCount"
                    text: songs.count + " TRACKS"
                    color: Theme.muted
                    font: Theme.tagLabel
                }
            }
        }

        SongListView {
            id: songList

            objectName: "artistSongs"
            Layout.fillWidth: true
            Layout.fillHeight: true
            songIndex: page.screenState.index
            model: songs

            delegate: SongRow {
                width: ListView.view.width
                objectName: "trackRow"
                onActivated: page.screenState.loadTrack(catalogueIndex)
                onLikeToggled: page.screenState.toggleLike(file)
            }
        }
    }
}
