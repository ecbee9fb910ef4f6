pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tavro

// The heart of a song: full while it is liked. The holder decides what a press
// does (`clicked`); a screen reader hears a check box named after the song,
// checked while it is liked.
T.CheckBox {
    id: button

    required property bool liked
    // The song's title.
    required property string song
    readonly property string glyph: liked ? "♥" : "♡"

    text: SpokenText.likeNameOf(song)
    checked: liked
    // Only the holder's `liked` sets it: a press leaves it as it is.
    nextCheckState: () => button.checkState
    focusPolicy: Qt.TabFocus
    hoverEnabled: false
    padding: 0
    spacing: 0
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    // Named so that Qt finds them: handlers would list each action twice.
    // The role is Qt's own for a check box, there before a screen reader is.
    Accessible.role: Accessible.CheckBox
    function accessiblePressAction() {
        button.clicked();
    }
    function accessibleToggleAction() {
        button.clicked();
    }

    // A small mark: it takes presses up to 6 pixels beyond its edges.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return point.x >= -6 && point.x < button.width + 6 && point.y >= -6
                   && point.y < button.height + 6;
        }
    }

    indicator: null
    background: null
    contentItem: Glyph {
        text: button.glyph
        font: Theme.controlGlyph
        color: button.liked ? Theme.alert : Theme.muted
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -3
        visible: button.visualFocus
    }
}
