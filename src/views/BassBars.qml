pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// Ten bars showing the bass level; a click reports the bar's number and the
// holder decides the new level.
Row {
    id: root

    property int level
    // Each bar with its side spaces; the strip's width whether shown or not.
    readonly property int slotWidth: 7
    readonly property int stripWidth: BassBarsLook.barCount * slotWidth

    signal changed(int bar)

    Repeater {
        model: BassBarsLook.barCount

        // Each button takes the bar with its side spaces, so the strip has
        // no dead pixels between bars.
        delegate: FlatButton {
            id: slot

            required property int index
            readonly property int bar: index + 1

            text: "Bass " + slot.bar
            checked: slot.bar <= root.level
            Accessible.checkable: true
            pointing: true
            ringOffset: 1
            width: root.slotWidth
            height: 14
            onClicked: root.changed(slot.bar)

            contentItem: Item {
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
            }
        }
    }
}
