pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tavro

// A button with no look of its own: its holder gives the background and the
// content. Tab reaches it, and Return or Enter does its press action (the
// window's key listener sees to that); a click never takes the keyboard
// focus, so no ring shows and the shortcuts stay as they were.
T.AbstractButton {
    id: button

    // How far the focus ring stands outside the button.
    property real ringOffset: 3
    property real ringRadius: 0
    // The hand cursor, for the buttons that always had it.
    property bool pointing: false

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    focusPolicy: Qt.TabFocus
    hoverEnabled: false
    padding: 0

    // The role Qt gives a button, set here too so that its actions are
    // there before a screen reader starts (Return goes through the press).
    // Qt's own press action of a button does nothing here, and a handler
    // would be listed beside it as a second "Press": these functions are
    // what Qt calls for the press, and for a toggle's Toggle as well.
    Accessible.role: button.checkable ? Accessible.CheckBox : Accessible.Button
    function accessiblePressAction() {
        button.clicked();
    }
    function accessibleToggleAction() {
        button.clicked();
    }

    // The hand needs no hover: a hover-enabled item is visited again on
    // every frame the ornaments draw while the pointer rests on the window.
    MouseArea {
        anchors.fill: parent
        visible: button.pointing
        acceptedButtons: Qt.NoButton
        cursorShape: Qt.PointingHandCursor
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -button.ringOffset
        radius: button.ringRadius
        visible: button.visualFocus
    }
}
