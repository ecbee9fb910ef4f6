pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// A glyph button of the player bar: lit in accent while active. Its `text` is
// what a screen reader calls it; a `toggle` is heard with its checked state.
FlatButton {
    id: button

    required property string glyph
    required property bool active
    property bool toggle: false

    checkable: toggle
    checked: active
    // A click flips a checkable button by itself; only `active` may say.
    onToggled: checked = Qt.binding(() => button.active)
    pointing: true
    implicitWidth: 30
    implicitHeight: 30

    // At this size the glyph's three strokes fall between pixels and blur
    // to half their brightness; drawn as whole-pixel bars they light up like
    // the other glyphs.
    readonly property bool drawnBars: glyph === "≡"

    contentItem: Item {
        Glyph {
            anchors.centerIn: parent
            visible: !button.drawnBars
            text: button.glyph
            font: Theme.controlGlyph
            color: button.active ? Theme.accent : Theme.muted
        }

        Column {
            x: Math.round((button.width - width) / 2)
            y: Math.round((button.height - height) / 2)
            visible: button.drawnBars
            spacing: 3

            Repeater {
                model: 3

                Rectangle {
                    width: 11
                    height: 1
                    color: button.active ? Theme.accent : Theme.muted
                }
            }
        }
    }
}
