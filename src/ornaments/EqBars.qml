import QtQuick
import Tavro

// Six thin bars that bob while music plays and sink to stubs when it stops.
Item {
    id: root

    property bool playing
    property bool large

    implicitWidth: 6 * 5
    implicitHeight: bars.tallest

    EqBarsState {
        id: bars

        playing: root.playing
        large: root.large
    }

    BarStrip {
        anchors.fill: parent
        heights: bars.heights
        inset: 1
        barWidth: 3
        pitch: 5
        radius: 1
        color: Theme.tint(Theme.accent, 0.65)
    }
}
