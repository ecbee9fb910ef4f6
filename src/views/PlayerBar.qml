import QtQuick
import QtQuick.Controls
import Tavro

// Placeholder until the region is built: the play control alone.
Rectangle {
    id: bar

    required property PlayerScreenState screenState

    color: Theme.playerBarSurface

    Button {
        anchors.centerIn: parent
        text: bar.screenState.playing ? "⏸" : "▶"
        onClicked: bar.screenState.togglePlay()
    }
}
