pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tavro

// The bass control: ten bars showing the level, and one stop of the Tab chain
// that a screen reader hears as a slider from 0 to 10. A click on a bar
// reports the bar's number (changed), Page Up/Down, Home/End or a screen
// reader's step the level asked for (stepped); the holder sets the level.
T.Slider {
    id: root

    property int level
    // Not shown, it draws nothing and takes no clicks, but keeps its keys.
    property bool shown: true
    // Each bar with its side spaces; the strip's width whether shown or not.
    readonly property int slotWidth: 7
    readonly property int stripWidth: BassBarsLook.barCount * slotWidth
    // The names Qt's accessibility layer reads a slider's range by.
    readonly property int minimumValue: from
    readonly property int maximumValue: to

    signal changed(int bar)
    signal stepped(int level)

    function stepBy(step: int) {
        root.stepped(KeyMap.bassTargetOf(step, root.level));
    }

    // Named so that Qt finds them: handlers would list each step twice.
    function accessibleIncreaseAction() {
        root.stepBy(KeyMap.Up);
    }
    function accessibleDecreaseAction() {
        root.stepBy(KeyMap.Down);
    }

    Accessible.name: "Bass"
    from: 0
    to: BassBarsLook.barCount
    stepSize: 1
    value: level
    focusPolicy: Qt.TabFocus
    hoverEnabled: false
    padding: 0
    // The bars take every click themselves: no dragging across them.
    background: null
    handle: null
    implicitWidth: stripWidth
    implicitHeight: 14

    StepKeys {
        target: root
        onStepped: step => root.stepBy(step)
    }

    contentItem: Row {
        visible: root.shown

        Repeater {
            model: BassBarsLook.barCount

            // Each click area takes the bar with its side spaces, so the
            // strip has no dead pixels between bars, and the slider beneath
            // never sees a press.
            delegate: Item {
                id: slot

                required property int index
                readonly property int bar: index + 1

                width: root.slotWidth
                height: 14

                Rectangle {
                    x: 1
                    width: 5
                    height: 14
                    color: BassBarsLook.fill(slot.bar, root.level)

                    Behavior on color {
                        ColorAnimation {
                            duration: BassBarsLook.transitionMs
                        }
                    }

                    // A half-pixel border, drawn on all four sides: one whole
                    // device pixel at the half strength it would blend to, or
                    // where a device pixel is that thin, the half pixel itself.
                    Rectangle {
                        readonly property real hairline: Math.max(0.5, 1 / root.Screen.devicePixelRatio)
                        readonly property color shade: BassBarsLook.border(slot.bar, root.level)

                        anchors.fill: parent
                        color: "transparent"
                        border.width: hairline
                        border.color: Qt.rgba(shade.r, shade.g, shade.b, shade.a * 0.5 / hairline)

                        Behavior on border.color {
                            ColorAnimation {
                                duration: BassBarsLook.transitionMs
                            }
                        }
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.changed(slot.bar)
                }
            }
        }
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -1
        visible: root.visualFocus
    }
}
