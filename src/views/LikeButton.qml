pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// The heart of a song: full while it is liked. The holder decides what a press
// does (`clicked`); a screen reader hears "Liked" or "Not liked".
FlatButton {
    id: button

    required property bool liked
    readonly property string glyph: liked ? "♥" : "♡"

    text: liked ? "Liked" : "Not liked"
    checked: liked
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.onToggleAction: button.clicked()

    // A small mark: it takes presses up to 6 pixels beyond its edges.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return point.x >= -6 && point.x < button.width + 6 && point.y >= -6
                   && point.y < button.height + 6;
        }
    }

    contentItem: Caption {
        text: button.glyph
        font: Theme.controlGlyph
        color: button.liked ? Theme.alert : Theme.muted
    }
}
