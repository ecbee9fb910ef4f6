.pragma library

// What a focused control does with a key. Space and the arrows are the
// window's shortcuts, which have acted on them before any control sees them:
// a control takes them and does nothing, so that nothing acts twice.
function isShortcut(key) {
    return key === Qt.Key_Space || key === Qt.Key_Left || key === Qt.Key_Right
           || key === Qt.Key_Up || key === Qt.Key_Down;
}

// Return and Enter press a focused button, once per key press.
function pressed(button, event) {
    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
        if (!event.isAutoRepeat)
            button.clicked();
        event.accepted = true;
    } else if (isShortcut(event.key)) {
        event.accepted = true;
    }
}

function released(event) {
    event.accepted = event.key === Qt.Key_Space;
}
