import QtQuick
import Tavro

// A glyph button of the player bar: lit in accent while active.
Item {
    id: button

    required property string glyph
    required property bool active
    // What a screen reader calls it.
    required property string name

    signal tap

    Accessible.role: Accessible.Button
    Accessible.name: button.name
    Accessible.checkable: true
    Accessible.checked: button.active
    Accessible.onPressAction: button.tap()

    implicitWidth: 30
    implicitHeight: 30

    // At this size the glyph's three strokes fall between pixels and blur
    // to half their brightness; drawn as whole-pixel bars they light up like
    // the other glyphs.
    readonly property bool drawnBars: glyph === "≡"

    Caption {
        anchors.centerIn: parent
        visible: !button.drawnBars
        text: button.glyph
        font.family: Theme.glyphFace
        font.pixelSize: 16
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

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tap()
    }
}
