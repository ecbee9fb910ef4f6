pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tavro

// A horizontal slider drawn as a 2-pixel track and a round thumb. It reports
// the start, each movement and the end of an interaction, each with the value
// under the pointer (0 to 1); what it shows comes only from its holder, in
// `level`. Focused, it moves a tenth with Page Up and Page Down and to either
// end with Home and End, each step reported as a whole interaction.
T.Slider {
    id: slider

    property real level
    property real thumbRadius: 5
    property color fillColor
    property color restColor
    property color thumbColor

    signal started(real value)
    signal movedTo(real value)
    signal finished(real value)

    // Whole pixels: a position report that moves the fill by less than a
    // pixel then changes nothing on screen and costs no frame.
    readonly property real filled: Math.round((width - 2 * thumbRadius)
                                              * Math.max(0, Math.min(1, level)))

    // The value under the pointer, and whether the press has been reported.
    property real pointerValue
    property bool reported

    function stepTo(target: real) {
        slider.started(target);
        slider.finished(target);
    }

    from: 0
    to: 1
    padding: 0
    focusPolicy: Qt.TabFocus
    hoverEnabled: false
    implicitHeight: 2 * thumbRadius

    // The slider's own value follows the pointer while pressed and the holder
    // otherwise, so that a screen reader reads what is shown.
    Binding {
        target: slider
        property: "value"
        value: slider.level
        when: !slider.pressed
        restoreMode: Binding.RestoreNone
    }

    // A press moves the value to the pointer at once, unless it is already
    // there; the release reports a press that moved nothing.
    onPressedChanged: {
        if (pressed) {
            pointerValue = value;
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
        pointerValue = value;
        if (reported) {
            movedTo(value);
        } else {
            reported = true;
            started(value);
        }
    }

    // A screen reader's steps go through the holder like the keys'.
    Accessible.onIncreaseAction: slider.stepTo(KeyMap.sliderTargetOf(Qt.Key_PageUp, slider.level))
    Accessible.onDecreaseAction: slider.stepTo(KeyMap.sliderTargetOf(Qt.Key_PageDown, slider.level))

    Keys.onPressed: event => {
        const target = KeyMap.sliderTargetOf(event.key, slider.level);
        if (target >= 0)
            slider.stepTo(target);
        event.accepted = target >= 0;
    }

    background: Item {
        Rectangle {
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
