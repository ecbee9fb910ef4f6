pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// One navigation button of the sidebar, its `text` the label; its look
// follows from `active` alone.
FlatButton {
    id: button

    required property string glyph
    required property bool active

    checked: active
    Accessible.checkable: true
    pointing: true
    // The sidebar is full width: the ring stays inside it.
    ringOffset: 0
    implicitHeight: 40

    background: Item {
        Rectangle {
            anchors.fill: parent
            color: button.active ? Theme.tint(Theme.accent, 0.06) : Theme.tint(Theme.accent, 0)

            Behavior on color {
                ColorAnimation {
                    duration: 120
                    easing.type: Easing.Linear
                }
            }
        }

        // Always there, so the texts never shift when it lights up.
        Rectangle {
            width: 2
            height: parent.height
            color: button.active ? Theme.accent : Theme.tint(Theme.accent, 0)

            Behavior on color {
                ColorAnimation {
                    duration: 120
                    easing.type: Easing.Linear
                }
            }
        }
    }

    contentItem: Item {
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 2 + 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Glyph {
                width: 20
                anchors.verticalCenter: parent.verticalCenter
                text: button.glyph
                color: button.active ? Theme.accent : Theme.muted
                font: Theme.navGlyph
            }

            Caption {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: button.active ? Theme.accent : Theme.muted
                font: Theme.navLabel
            }
        }
    }
}
