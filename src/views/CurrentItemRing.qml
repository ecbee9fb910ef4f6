import QtQuick
import Tavro

// The keyboard's place in a list or grid, drawn over the item there.
FocusRing {
    id: ring

    required property Item target
    required property bool shown

    x: ring.target ? ring.target.x : 0
    y: ring.target ? ring.target.y : 0
    width: ring.target ? ring.target.width : 0
    height: ring.target ? ring.target.height : 0
    z: 2
    visible: ring.shown && ring.target !== null
}
