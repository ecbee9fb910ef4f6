import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

ApplicationWindow {
    id: window

    required property PlayerScreenState screenState

    width: 1200
    height: 760
    minimumWidth: 760
    minimumHeight: 480
    visible: true
    title: "TAVRO FM"
    color: Theme.base

    // One listener around the whole screen feeds the shortcuts; it holds the
    // keyboard focus whenever the search field is not being edited.
    Item {
        id: screen

        anchors.fill: parent
        focus: true
        Keys.onPressed: event => window.screenState.handleKey(event.key, event.isAutoRepeat)

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                Sidebar {
                    Layout.preferredWidth: 230
                    Layout.fillHeight: true
                    screenState: window.screenState
                }

                Rectangle {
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

                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true

                            // Home, search and liked share one list and so one
                            // scroll position.
                            SongList {
                                anchors.fill: parent
                                visible: window.screenState.view === AppView.Home
                                         || window.screenState.view === AppView.Search
                                         || window.screenState.view === AppView.Liked
                                screenState: window.screenState
                            }

                            // The grid and the artist page start at the top
                            // each time they are opened.
                            Loader {
                                anchors.fill: parent
                                active: window.screenState.view === AppView.Artists
                                sourceComponent: ArtistsGrid {
                                    screenState: window.screenState
                                }
                            }

                            Loader {
                                anchors.fill: parent
                                active: window.screenState.view === AppView.ArtistDetail
                                sourceComponent: ArtistDetail {
                                    screenState: window.screenState
                                }
                            }
                        }
                    }
                }
            }

            PlayerBar {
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

            Behavior on x {
                NumberAnimation {
                    duration: 250
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
}
