pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The head of the main area: the search field, the way into the search
// results, and the station's "LIVE" badge.
Rectangle {
    id: bar

    required property PlayerScreenState screenState

    color: Theme.mainSurface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 12
        anchors.bottomMargin: 12 + 1
        spacing: 16

        Rectangle {
            objectName: "searchBox"
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            color: Theme.well
            border.width: 1
            border.color: Theme.rule

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10

                Glyph {
                    text: "⌕"
                    color: Theme.muted
                    font: Theme.searchGlyph
                }

                TextField {
                    id: field

                    objectName: "searchField"
                    Accessible.name: "Search tracks"
                    Layout.fillWidth: true
                    padding: 0
                    color: Theme.text
                    selectionColor: Theme.tint(Theme.accent, 0.25)
                    selectedTextColor: Theme.text
                    font: Theme.fieldText
                    background: Item {}
                    // No hover look, and a hover-enabled item costs every frame.
                    hoverEnabled: false
                    // Program changes (clearing) are not edits, so they never
                    // run the edit rule.
                    onTextEdited: bar.screenState.editQuery(text)

                    Caption {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: field.text.length === 0 && field.preeditText.length === 0
                        text: "SEARCH TRACKS..."
                        color: Theme.muted
                        font: Theme.fieldHint
                    }

                    Connections {
                        target: bar.screenState

                        function onQueryCleared() {
                            field.clear();
                        }
                    }
                }

                FlatButton {
                    objectName: "clearSearch"
                    visible: bar.screenState.query.length > 0
                    text: "Clear search"
                    onClicked: bar.screenState.clearQuery()

                    contentItem: Glyph {
                        text: "✕"
                        color: Theme.muted
                        font: Theme.clearGlyph
                    }
                }
            }
        }

        Rectangle {
            objectName: "liveBadge"
            Layout.preferredHeight: live.implicitHeight + 8
            Layout.preferredWidth: live.implicitWidth + 20
            color: Theme.tint(Theme.accent, 0.06)
            border.width: 1
            border.color: Theme.tint(Theme.accent, 0.25)

            Caption {
                id: live

                anchors.centerIn: parent
                text: "LIVE"
                color: Theme.accent
                font: Theme.tagLabel
            }
        }
    }

    Rule {
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
