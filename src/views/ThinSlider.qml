import QtQuick
import Tavro

// A horizontal slider drawn as a 2-pixel track and a round thumb. It reports
// the start, each movement and the end of an interaction, each with the value
// under the pointer (0 to 1); its own value comes only from its holder.
Item {
    id: slider

    property real value
    property real thumbRadius: 5
    property color fillColor
    property color restColor
    property color thumbColor

    signal started(real value)
    signal moved(real value)
    signal finished(real value)

    // Whole pixels: a position report that moves the fill by less than a
    // pixel then changes nothing on screen and costs no frame.
    readonly property real filled: Math.round(track.width * Math.max(0, Math.min(1, value)))

    implicitHeight: 2 * thumbRadius
    Accessible.role: Accessible.Slider

    Rectangle {
        id: track

        x: slider.thumbRadius
        width: slider.width - 2 * slider.thumbRadius
        height: 2
        anchors.verticalCenter: parent.verticalCenter
        color: slider.restColor

        Rectangle {
            width: slider.filled
            height: parent.height
            color: slider.fillColor
        }
    }

    Rectangle {
        x: track.x + slider.filled - slider.thumbRadius
        anchors.verticalCenter: parent.verticalCenter
        width: 2 * slider.thumbRadius
        height: width
        radius: slider.thumbRadius
        color: slider.thumbColor
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true

        function valueAt(x) {
            return Math.max(0, Math.min(1, (x - track.x) / track.width));
        }

        onPressed: mouse => slider.started(valueAt(mouse.x))
        onPositionChanged: mouse => slider.moved(valueAt(mouse.x))
        onReleased: mouse => slider.finished(valueAt(mouse.x))
        onCanceled: slider.finished(slider.value)
    }
}
