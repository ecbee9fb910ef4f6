import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

ApplicationWindow {
    id: window

    required property PlayerScreenState screenState
    // True while the search field is being edited: keys then type into it
    // instead of acting as shortcuts.
    readonly property bool searchEditing: keys.editing

    width: 1200
    height: 760
    minimumWidth: 760
    minimumHeight: 480
    visible: true
    title: "TAVRO FM"
    color: Theme.base

    // The dark scheme, for whatever names no colour of its own.
    palette {
        window: Theme.base
        windowText: Theme.themeText
        base: Theme.schemeBackground
        alternateBase: Theme.sidebarSurface
        text: Theme.themeText
        button: Theme.sidebarSurface
        buttonText: Theme.themeText
        brightText: "black"
        highlight: Theme.accent
        highlightedText: "black"
        link: Theme.schemeSecondary
        placeholderText: Theme.muted
        toolTipBase: Theme.sidebarSurface
        toolTipText: Theme.themeText
    }

    SongListModel {
        id: matchingSongs

        screenState: window.screenState
        source: SongListModel.Matching
    }

    SongListModel {
        id: likedSongs

        screenState: window.screenState
        source: SongListModel.Liked
    }

    // Sees every key of the window first: shortcuts unless the search field
    // is being edited; Escape or a press elsewhere ends the editing.
    KeyListener {
        id: keys

        screenState: window.screenState
        focusTarget: screen
    }

    Item {
        id: screen

        anchors.fill: parent
        focus: true

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                Rectangle {
                    Layout.preferredWidth: 230
                    Layout.fillHeight: true
                    color: Theme.sidebarSurface

                    Sidebar {
                        anchors.fill: parent
                        screenState: window.screenState
                    }
                }

                Rectangle {
                    objectName: "mainArea"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    color: Theme.mainSurface

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 0

                        TopBar {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 61
                            screenState: window.screenState
                        }

                        // A scope, so that it keeps the keyboard while one
                        // page gives way to another.
                        FocusScope {
                            id: pages

                            // The page that Return opens in place of the one
                            // that had the keyboard takes it, so that Tab goes
                            // on from there rather than from the top of the
                            // window.
                            function handOver(page) {
                                if (pages.activeFocus && keys.pressing)
                                    page.takeKeyboard();
                            }

                            Layout.fillWidth: true
                            Layout.fillHeight: true

                            // Home, search and liked share one list and so one
                            // scroll position; only its rows and title change.
                            SongList {
                                objectName: "songList"
                                anchors.fill: parent
                                visible: window.screenState.view === AppView.Home
                                         || window.screenState.view === AppView.Search
                                         || window.screenState.view === AppView.Liked
                                screenState: window.screenState
                                songs: window.screenState.view === AppView.Liked ? likedSongs
                                                                                 : matchingSongs
                                title: window.screenState.view === AppView.Liked
                                       ? "LIKED SONGS"
                                       : window.screenState.view === AppView.Search
                                         ? "SEARCH RESULTS" : "ALL TRACKS"
                            }

                            // The grid and the artist page start at the top
                            // each time they are opened. Qt 6.4's Loader
                            // cannot create a bound component, so this file
                            // stays unbound and the two pages reach the window
                            // from inside their components.
                            Loader {
                                anchors.fill: parent
                                active: window.screenState.view === AppView.Artists
                                sourceComponent: ArtistsGrid {
                                    screenState: window.screenState // qmllint disable unqualified
                                }
                                onLoaded: pages.handOver(item)
                            }

                            Loader {
                                anchors.fill: parent
                                active: window.screenState.view === AppView.ArtistDetail
                                sourceComponent: ArtistDetail {
                                    screenState: window.screenState // qmllint disable unqualified
                                }
                                onLoaded: pages.handOver(item)
                            }
                        }
                    }
                }
            }

            PlayerBar {
                objectName: "playerBar"
                Layout.fillWidth: true
                Layout.preferredHeight: 84
                screenState: window.screenState
            }
        }

        QueuePanel {
            screenState: window.screenState
            width: 270
            y: 0
            height: parent.height - 84
            // Closed, its right edge lies 280 beyond the window's.
            x: window.screenState.showQueue ? parent.width - width : parent.width + 280 - width
            // Out of sight it stays built (its list keeps its place) but is
            // left out of every frame the animations draw.
            visible: window.screenState.showQueue || slide.running

            Behavior on x {
                NumberAnimation {
                    id: slide

                    duration: 250
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
}
