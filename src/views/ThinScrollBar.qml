import QtQuick
import QtQuick.Controls
import Tavro

// The screen's one scroll bar look: a thin grey thumb on no track.
ScrollBar {
    id: bar

    contentItem: Rectangle {
        visible: bar.size < 1.0
        implicitWidth: Theme.scrollBarThickness
        implicitHeight: Theme.scrollBarThickness
        color: Theme.scrollThumb
    }
    background: Item {}
}
