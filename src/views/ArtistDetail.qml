pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tavro

// The page of the artist last opened from the grid: its songs, numbered from 1.
Item {
    id: page

    required property PlayerScreenState screenState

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

                Rectangle {
                    Layout.preferredWidth: back.implicitWidth + 24
                    Layout.preferredHeight: back.implicitHeight + 10
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.rule

                    Caption {
                        id: back

                        anchors.centerIn: parent
                        text: "← ARTISTS"
                        color: Theme.muted
                        font.family: Theme.pixelFace
                        font.pixelSize: 15
                        font.letterSpacing: 1
                    }

                    MouseArea {
                        objectName: "backToArtists"
                        Accessible.role: Accessible.Button
                        Accessible.name: "Back to artists"
                        Accessible.onPressAction: page.screenState.setView(AppView.Artists)
                        anchors.fill: parent
                        onClicked: page.screenState.setView(AppView.Artists)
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
                    font.family: Theme.bodyFace
                    font.pixelSize: 26
                    font.weight: Font.Bold
                    font.letterSpacing: 2
                }

                Caption {
                    objectName: "artistTrackCount"
                    text: songs.count + " TRACKS"
                    color: Theme.muted
                    font.family: Theme.pixelFace
                    font.pixelSize: 14
                    font.letterSpacing: 2
                }
            }
        }

        SongListView {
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
