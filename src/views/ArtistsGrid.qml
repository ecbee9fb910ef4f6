pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// One tile per artist; a click, or Return on the tile the keyboard is on,
// opens that artist's page.
Item {
    id: view

    required property PlayerScreenState screenState

    // Back from an artist's page by keyboard: it goes on at that artist.
    function takeKeyboard() {
        cursor.takeFocus(artists.rowOf(view.screenState.artist));
    }

    ArtistsModel {
        id: artists

        screenState: view.screenState
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CountedHeading {
            Layout.fillWidth: true
            title: "ARTISTS"
            countText: artists.count + " ARTISTS"
            countLabel.objectName: "artistCount"
        }

        Item {
            id: area

            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 24
            Layout.rightMargin: 24 - 10

            TileGrid {
                id: tiles

                objectName: "tileGrid"
                availableWidth: area.width - tiles.gap
            }

            // Each cell carries the gap to its right and below; the grid is
            // widened by one gap so the last column's gap falls outside the
            // tiles' width, and by a little more so the view never counts one
            // column fewer through rounding.
            GridView {
                id: grid

                objectName: "artistGrid"
                width: tiles.columns * cellWidth + 0.5
                height: parent.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                cellWidth: tiles.tileWidth + tiles.gap
                cellHeight: tiles.tileHeight + tiles.gap
                activeFocusOnTab: true
                // The arrows are the window's shortcuts.
                keyNavigationEnabled: false
                ScrollBar.vertical: bar
                model: artists

                delegate: ArtistTile {
                    width: tiles.tileWidth
                    height: tiles.tileHeight
                    onOpened: view.screenState.openArtist(name)
                }

                ListCursor {
                    id: cursor

                    view: grid
                    count: grid.count
                    currentRow: grid.currentIndex
                    onPlaceAt: row => {
                        grid.currentIndex = row;
                        grid.positionViewAtIndex(row, GridView.Contain);
                    }
                }

                CurrentItemRing {
                    target: grid.currentItem
                    shown: cursor.ringShown
                }
            }

            ThinScrollBar {
                id: bar

                anchors.right: parent.right
                height: parent.height
            }
        }
    }
}
