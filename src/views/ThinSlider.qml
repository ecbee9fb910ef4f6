pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tavro

// A horizontal slider drawn as a 2-pixel track and a round thumb. It reports
// the start, each movement and the end of an interaction, each with the value
// under the pointer (0 to 1); what it shows comes only from its holder, in
// `level`. Focused, it moves a tenth with Page Up and Page Down and to either
// end with Home and End, each step reported as a whole interaction. A screen
// reader reads its value in the unit a listener says, from 0 to
// `spokenMaximum` (a hundred for percent, a song's seconds).
T.Slider {
    id: slider

    property real level
    property real spokenMaximum: 1
    // The names Qt's accessibility layer reads a slider's range by.
    readonly property real minimumValue: from
    readonly property real maximumValue: to
    property real thumbRadius: 5
    property color fillColor
    property color restColor
    property color thumbColor

    signal started(real value)
    signal movedTo(real value)
    signal finished(real value)

    // Whole pixels: a position report that moves the fill by less than a
    // pixel then changes nothing on screen and costs no frame.
    readonly property real trackWidth: width - 2 * thumbRadius
    readonly property real filled: Math.round(trackWidth * Math.max(0, Math.min(1, level)))

    // The value under the pointer, and whether the press has been reported.
    property real pointerValue
    property bool reported

    function stepTo(target: real) {
        slider.started(target);
        slider.finished(target);
    }

    from: 0
    to: spokenMaximum
    padding: 0
    focusPolicy: Qt.TabFocus
    hoverEnabled: false
    implicitHeight: 2 * thumbRadius

    // The slider's own value follows the pointer while pressed and the holder
    // otherwise, so that a screen reader reads what is shown. It moves by whole
    // spoken units, not with each pixel of the fill: a screen reader reads no
    // finer, and each change is an event on the accessibility bus.
    Binding {
        target: slider
        property: "value"
        value: Math.round(Math.max(0, Math.min(1, slider.level)) * slider.to)
        when: !slider.pressed
        restoreMode: Binding.RestoreNone
    }

    // A press moves the value to the pointer at once, unless it is already
    // there; the release reports a press that moved nothing.
    onPressedChanged: {
        if (pressed) {
            pointerValue = position;
            reported = false;
            return;
        }
        if (!reported)
            started(pointerValue);
        finished(pointerValue);
    }
    onMoved: {
        if (!pressed)
            return;
        pointerValue = position;
        if (reported) {
            movedTo(position);
        } else {
            reported = true;
            started(position);
        }
    }

    // A screen reader's steps go through the holder like the keys'.
    // Named so that Qt finds them: handlers would list each step twice.
    function accessibleIncreaseAction() {
        slider.stepTo(KeyMap.sliderTargetOf(KeyMap.Up, slider.level));
    }
    function accessibleDecreaseAction() {
        slider.stepTo(KeyMap.sliderTargetOf(KeyMap.Down, slider.level));
    }

    StepKeys {
        target: slider
        onStepped: step => slider.stepTo(KeyMap.sliderTargetOf(step, slider.level))
    }

    background: Item {
        Rectangle {
            x: slider.thumbRadius
            width: slider.trackWidth
            height: 2
            anchors.verticalCenter: parent.verticalCenter
            color: slider.restColor

            Rectangle {
                width: slider.filled
                height: parent.height
                color: slider.fillColor
            }
        }
    }

    handle: Rectangle {
        x: slider.filled
        anchors.verticalCenter: parent.verticalCenter
        width: 2 * slider.thumbRadius
        height: width
        radius: slider.thumbRadius
        color: slider.thumbColor

        FocusRing {
            anchors.centerIn: parent
            width: parent.width + 6
            height: width
            radius: width / 2
            visible: slider.visualFocus
        }
    }
}
