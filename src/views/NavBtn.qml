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
        FadingShape {
            anchors.fill: parent
            duration: 120
            color: button.active ? Theme.tint(Theme.accent, 0.06) : Theme.tint(Theme.accent, 0)
        }

        // Its room is kept when faded out, so the texts never shift as it lights up.
        FadingShape {
            width: 2
            height: parent.height
            duration: 120
            color: button.active ? Theme.accent : Theme.tint(Theme.accent, 0)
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
