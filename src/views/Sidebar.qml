import QtQuick
import QtQuick.Controls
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

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.preferredHeight: 72
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 0

            // The glitch logo goes here.
            Item {
                objectName: "glitchLogo"
                Layout.fillHeight: true
            }

            Item {
                Layout.fillWidth: true
            }

            // The REC indicator goes here.
            Item {
                objectName: "recDot"
                Layout.fillHeight: true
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
                label: "HOME"
                active: sidebar.screenState.view === AppView.Home
                onTap: sidebar.screenState.goHome()
            }

            NavBtn {
                objectName: "navSearch"
                Layout.fillWidth: true
                glyph: "⌕"
                label: "SEARCH"
                active: sidebar.screenState.view === AppView.Search
                onTap: sidebar.screenState.view = AppView.Search
            }

            NavBtn {
                objectName: "navLiked"
                Layout.fillWidth: true
                glyph: "♥"
                label: "LIKED"
                active: sidebar.screenState.view === AppView.Liked
                onTap: sidebar.screenState.view = AppView.Liked
            }

            NavBtn {
                objectName: "navArtists"
                Layout.fillWidth: true
                glyph: "▦"
                label: "ARTISTS"
                active: sidebar.screenState.view === AppView.Artists
                onTap: sidebar.screenState.view = AppView.Artists
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: false
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 10

            Text {
                Layout.fillWidth: true
                text: "LIBRARY"
                color: Theme.muted
                font.family: Theme.pixelFace
                font.pixelSize: 13
                font.letterSpacing: 2
            }

            Text {
                objectName: "librarySize"
                text: sidebar.screenState.songCount
                color: Theme.muted
                font.family: Theme.pixelFace
                font.pixelSize: 13
            }
        }

        Rule {
            Layout.fillWidth: true
        }

        ListView {
            id: library

            objectName: "libraryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ThinScrollBar {}

            model: SongListModel {
                screenState: sidebar.screenState
                source: SongListModel.Library
            }

            delegate: LibraryRow {
                width: ListView.view.width
                screenState: sidebar.screenState
            }
        }
    }

    Rule {
        anchors.right: parent.right
        height: parent.height
        width: 1
    }
}
