import QtQuick
import QtQuick.Controls
import Tavro

// The station's scroll bar: a 3-pixel thumb, the same in every state.
ScrollBar {
    id: bar

    padding: 0
    minimumSize: 0.05
    implicitWidth: Theme.scrollBarThickness
    implicitHeight: Theme.scrollBarThickness

    contentItem: Rectangle {
        implicitWidth: Theme.scrollBarThickness
        implicitHeight: Theme.scrollBarThickness
        color: Theme.scrollThumb
        opacity: bar.policy === ScrollBar.AlwaysOn || (bar.active && bar.size < 1) ? 1 : 0
    }
    background: null
}
