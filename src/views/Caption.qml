import QtQuick

// A text of the screen, read out by assistive technology as it is shown.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
