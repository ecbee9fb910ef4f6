import QtQuick
import QtQuick.Controls
import Tavro

ApplicationWindow {
    id: window

    required property PlayerScreenState screenState

    width: 1200
    height: 760
    visible: true
    title: "TAVRO FM"
    color: Theme.base

    Button {
        anchors.centerIn: parent
        text: window.screenState.playing ? "⏸" : "▶"
        onClicked: window.screenState.togglePlay()
    }
}
