import QtQuick
import QtQuick.Controls
import Tavro

// The screen's one scroll bar look: a thin grey thumb on no track.
ScrollBar {
    contentItem: Rectangle {
        implicitWidth: Theme.scrollBarThickness
        implicitHeight: Theme.scrollBarThickness
        color: Theme.scrollThumb
    }
    background: Item {}
}
