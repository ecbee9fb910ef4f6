import QtQuick

// A drawn symbol, silent to a screen reader: the control that shows it
// carries the words.
Text {
    Accessible.ignored: true
}
