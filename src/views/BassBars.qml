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
    // The opaque surface the bars stand on.
    property color backdrop: Theme.playerBarSurface
    readonly property real hairline: Math.max(0.5, 1 / Screen.devicePixelRatio)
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

    contentItem: Item {
        visible: root.shown

        Repeater {
            model: BassBarsLook.barCount

            // A bar stands 1 in from its 7-wide slot's left edge.
            delegate: Rectangle {
                id: bar

                required property int index
                readonly property int number: index + 1

                x: index * root.slotWidth + 1
                width: 5
                height: 14
                color: BassBarsLook.shownFill(number, root.level, root.backdrop)
                // A half-pixel border, drawn on all four sides: one whole
                // device pixel at the half strength it would blend to, or
                // where a device pixel is that thin, the half pixel itself.
                border.width: root.hairline
                border.color: BassBarsLook.shownBorder(number, root.level, root.backdrop,
                                                       0.5 / root.hairline)

                Behavior on color {
                    ColorAnimation {
                        duration: BassBarsLook.transitionMs
                    }
                }
                Behavior on border.color {
                    ColorAnimation {
                        duration: BassBarsLook.transitionMs
                    }
                }
            }
        }

        // Each bar takes its slot with the side spaces, so the strip has no
        // dead pixels between bars, and the slider beneath never sees a press.
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: mouse => root.changed(BassBarsLook.barAt(mouse.x, root.slotWidth))
        }
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -1
        visible: root.visualFocus
    }
}
