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

        // Each click area takes the bar with its side spaces, so the strip
        // has no dead pixels between bars.
        delegate: Item {
            id: slot

            required property int index
            readonly property int bar: index + 1

            Accessible.role: Accessible.Button
            Accessible.name: "Bass " + slot.bar
            Accessible.checkable: true
            Accessible.checked: slot.bar <= root.level
            Accessible.onPressAction: root.changed(slot.bar)

            width: root.slotWidth
            height: 14

            Rectangle {
                x: 1
                width: 5
                height: 14
                color: BassBarsLook.fill(slot.bar, root.level)
                border.width: 0.5
                border.color: BassBarsLook.border(slot.bar, root.level)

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
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.changed(slot.bar)
            }
        }
    }
}
