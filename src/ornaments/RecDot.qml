import QtQuick
import Tavro

// The on-air indicator: a fading dot and a steady "REC".
Row {
    id: row

    spacing: 5

    Accessible.role: Accessible.StaticText
    Accessible.name: "REC"

    RecDotState {
        id: dot
    }

    // The dot's place in the row; the disc in it is drawn on whole device
    // pixels. A disc 10.5 pixels across (7 at a scale of 1.5), or one that
    // starts between pixels, comes out lopsided.
    Item {
        id: slot

        width: 7
        height: 7
        anchors.verticalCenter: parent.verticalCenter

        GlowItem {
            readonly property real dpr: slot.Screen.devicePixelRatio
            // Read again when the window or the row moves the slot; the
            // sidebar's header moves with nothing else.
            readonly property point corner: {
                void [row.x, row.y, slot.y, slot.Window.width, slot.Window.height];
                const wanted = (slot.width - width) / 2;
                const scene = slot.mapToItem(null, wanted, wanted);
                return Qt.point(wanted + Math.round(scene.x * dpr) / dpr - scene.x,
                                wanted + Math.round(scene.y * dpr) / dpr - scene.y);
            }

            x: corner.x
            y: corner.y
            width: implicitWidth
            height: implicitHeight
            diameter: Math.round(7 * dpr) / dpr
            blurRadius: 0
            color: Theme.alert
            opacity: dot.dotOpacity
        }
    }
    Text {
        text: "REC"
        font: Theme.detailLabel
        color: Theme.alert
    }
}
