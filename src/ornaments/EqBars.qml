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

    Repeater {
        model: 6

        // Clipping the rounded rectangle's lowest pixel leaves the bottom
        // corners square without a second, overlapping shape.
        delegate: Item {
            required property int index

            x: 5 * index + 1
            anchors.bottom: parent.bottom
            width: 3
            height: bars.heights[index]
            clip: true

            Rectangle {
                width: 3
                height: parent.height + 1
                radius: 1
                color: Theme.tint(Theme.accent, 0.65)
            }
        }
    }
}
