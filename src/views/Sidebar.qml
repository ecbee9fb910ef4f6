pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tavro

// The left column: branding, the four views, and the whole catalogue to start
// any song from.
Rectangle {
    id: sidebar

    required property PlayerScreenState screenState

    color: Theme.sidebarSurface

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0

        // The logo's widest glow would reach under the rule and the main
        // area, where it is all but black. Shapes drawn over a glow cut its
        // redrawn area into pieces, and the raster engine then blends it row
        // by row on helper threads at each pulse.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.preferredHeight: 72
            clip: true

            RowLayout {
                anchors.fill: parent
                // The display face is wide: the word mark and REC only just fit.
                anchors.leftMargin: 12
                anchors.rightMargin: 10
                spacing: 0

                GlitchLogo {
                    objectName: "glitchLogo"
                    Layout.alignment: Qt.AlignVCenter
                }

                Item {
                    Layout.fillWidth: true
                }

                RecDot {
                    objectName: "recDot"
                    Layout.alignment: Qt.AlignVCenter
                }
            }
        }

        Rule {
            Layout.fillWidth: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 2

            NavBtn {
                objectName: "navHome"
                Layout.fillWidth: true
                glyph: "◈"
                text: "HOME"
                active: sidebar.screenState.view === AppView.Home
                onClicked: sidebar.screenState.clearQuery()
            }

            NavBtn {
                objectName: "navSearch"
                Layout.fillWidth: true
                glyph: "⌕"
                text: "SEARCH"
                active: sidebar.screenState.view === AppView.Search
                onClicked: sidebar.screenState.setView(AppView.Search)
            }

            NavBtn {
                objectName: "navLiked"
                Layout.fillWidth: true
                glyph: "♥"
                text: "LIKED"
                active: sidebar.screenState.view === AppView.Liked
                onClicked: sidebar.screenState.setView(AppView.Liked)
            }

            NavBtn {
                objectName: "navArtists"
                Layout.fillWidth: true
                glyph: "▦"
                text: "ARTISTS"
                active: sidebar.screenState.view === AppView.Artists
                onClicked: sidebar.screenState.setView(AppView.Artists)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 10

            Caption {
                Layout.fillWidth: true
                text: "LIBRARY"
                color: Theme.muted
                font: Theme.sectionLabel
            }

            Caption {
                objectName: "librarySize"
                text: sidebar.screenState.songCount
                color: Theme.muted
                font: Theme.plainLabel
            }
        }

        Rule {
            Layout.fillWidth: true
        }

        SongListView {
            objectName: "libraryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            songIndex: sidebar.screenState.index

            model: SongListModel {
                screenState: sidebar.screenState
                source: SongListModel.Library
            }

            delegate: SongRow {
                width: ListView.view.width
                implicitHeight: 40
                numberX: 2 + 12
                numberWidth: 22
                numberAlignment: Text.AlignLeft
                textGap: 0
                rightInset: 14
                lineSpacing: 0
                markerFont: Theme.plainLabel
                titleFont: Theme.compactTitle
                artistFont: Theme.libraryArtist
                currentFill: Theme.unlit
                fillFades: false
                currentEdge: true
                lineColor: "transparent"
                likeShown: false
                halfPixelLower: false
                cursorShape: Qt.ArrowCursor
                onActivated: sidebar.screenState.loadTrack(catalogueIndex)
            }
        }
    }

    Rule {
        anchors.right: parent.right
        height: parent.height
        width: 1
    }
}
