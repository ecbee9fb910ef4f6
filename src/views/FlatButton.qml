pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tavro

// A button with no look of its own: its holder gives the background and the
// content. Tab reaches it and Return or Enter presses it; a click never takes
// the keyboard focus, so no ring shows and the shortcuts stay as they were.
// Space and the arrows are the window's shortcuts, which have acted on them
// before the button sees them: here they do nothing.
AbstractButton {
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

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (!event.isAutoRepeat)
                button.clicked();
            break;
        case Qt.Key_Space:
        case Qt.Key_Left:
        case Qt.Key_Right:
        case Qt.Key_Up:
        case Qt.Key_Down:
            break;
        default:
            return;
        }
        event.accepted = true;
    }
    Keys.onReleased: event => event.accepted = event.key === Qt.Key_Space

    HoverHandler {
        enabled: button.pointing
        cursorShape: Qt.PointingHandCursor
    }

    FocusRing {
        anchors.fill: parent
        anchors.margins: -button.ringOffset
        radius: button.ringRadius
        visible: button.visualFocus
    }
}
