import QtQuick
import Tavro

// Six thin bars that bob while music plays and sink to stubs when it stops.
// The row is as tall as its tallest bar and centred where the holder puts
// this item, which keeps the height of the tallest possible row.
Item {
    id: root

    property bool playing
    property bool large

    implicitWidth: 6 * 5
    implicitHeight: bars.highest

    EqBarsState {
        id: bars

        playing: root.playing
        large: root.large
    }

    BarStrip {
        anchors.fill: parent
        bars: bars
        inset: 1
        barWidth: 3
        pitch: 5
        radius: 1
        color: Theme.tint(Theme.accent, 0.65)
    }
}
