import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// One tile per artist; a click opens that artist's page.
Item {
    id: view

    required property PlayerScreenState screenState

    ArtistsModel {
        id: artists

        screenState: view.screenState
    }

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
                    text: "ARTISTS"
                    color: Theme.text
                    font.family: Theme.bodyFace
                    font.pixelSize: 28
                    font.weight: Font.Bold
                    font.letterSpacing: 2
                }

                Caption {
                    objectName: "artistCount"
                    text: artists.count + " ARTISTS"
                    color: Theme.muted
                    font.family: Theme.pixelFace
                    font.pixelSize: 14
                    font.letterSpacing: 2
                }
            }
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
                ScrollBar.vertical: bar
                model: artists

                delegate: ArtistTile {
                    width: tiles.tileWidth
                    height: tiles.tileHeight
                    screenState: view.screenState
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
