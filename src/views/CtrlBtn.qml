import QtQuick
import Tavro

// A glyph button of the player bar: lit in accent while active.
Item {
    id: button

    required property string glyph
    required property bool active

    signal tap

    implicitWidth: 30
    implicitHeight: 30

    Text {
        anchors.centerIn: parent
        text: button.glyph
        font.family: Theme.glyphFace
        font.pixelSize: 16
        color: button.active ? Theme.accent : Theme.muted
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tap()
    }
}
