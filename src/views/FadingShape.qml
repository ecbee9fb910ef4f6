import QtQuick

// A shape whose colour fades in and out over `duration` (or switches, unless
// `fades`). Hidden while fully transparent: every shape in sight, even a
// transparent one, is visited on each frame the ornaments draw.
Rectangle {
    id: shape

    property int duration: 100
    property bool fades: true

    visible: color.a > 0

    Behavior on color {
        enabled: shape.fades

        ColorAnimation {
            duration: shape.duration
            easing.type: Easing.Linear
        }
    }
}
