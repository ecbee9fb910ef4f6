.pragma library

// What a focused button does with a key, shared by the button kinds.

// Return and Enter press it, once per key press; the shortcut keys are taken
// and do nothing more. keys: the ControlKeys singleton.
function pressed(button, event, keys) {
    if (keys.activatesKey(event.key)) {
        if (!event.isAutoRepeat)
            button.clicked();
        event.accepted = true;
    } else {
        event.accepted = keys.isShortcutKey(event.key);
    }
}

// The templates press a button on the release of Space, which is a shortcut.
function released(event) {
    event.accepted = event.key === Qt.Key_Space;
}
