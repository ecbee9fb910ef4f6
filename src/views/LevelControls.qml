pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// The player bar's right group: the time, the volume, the bass bars and the
// queue button. It shows what of itself fits in the width it is given.
Row {
    id: group

    // The width the group may take, before the gap kept from the transport.
    required property real available
    required property string timeText
    required property real volume
    required property int bass
    required property bool queueShown

    // Kept clear between the group and the transport.
    readonly property int gap: 12

    signal volumeMoved(real value)
    signal bassPicked(int bar)
    signal bassStepped(int level)
    signal queueClicked

    spacing: 10

    PlayerBarFit {
        id: fit

        available: group.available - group.gap
        spacing: group.spacing
        timeWidth: time.width
        volumeLabelWidth: volumeLabel.implicitWidth
        // Hidden, the row would measure nothing: its parts are measured.
        bassWidth: bassLabel.implicitWidth + group.spacing + bassBars.stripWidth
        queueWidth: queue.implicitWidth
    }

    // Room for times up to 99:59, so that nothing moves as the time grows.
    TextMetrics {
        id: longestTime

        font: time.font
        text: "00:00 / 00:00"
    }

    Caption {
        id: time

        objectName: "timeLabel"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.ceil(Math.max(implicitWidth, longestTime.advanceWidth))
        horizontalAlignment: Text.AlignRight
        text: group.timeText
        font: Theme.detailLabel
        color: Theme.muted
    }

    Caption {
        id: volumeLabel

        anchors.verticalCenter: parent.verticalCenter
        visible: fit.showVolume
        text: "VOL"
        font: Theme.plainLabel
        color: Theme.muted
    }

    ThinSlider {
        objectName: "volumeSlider"
        Accessible.name: "Volume"
        anchors.verticalCenter: parent.verticalCenter
        visible: fit.showVolume
        width: fit.volumeWidth
        height: 16
        thumbRadius: 4
        // In percent.
        spokenMaximum: 100
        level: group.volume
        fillColor: Theme.muted
        restColor: Theme.unlit
        thumbColor: Theme.text
        onStarted: value => group.volumeMoved(value)
        onMovedTo: value => group.volumeMoved(value)
    }

    Caption {
        id: bassLabel

        anchors.verticalCenter: parent.verticalCenter
        visible: fit.showBass
        text: "BASS"
        font: Theme.plainLabel
        color: Theme.muted
    }

    // Where the bars do not fit it keeps its place in the Tab chain and its
    // keys: no width, so the row leaves it out, and nothing drawn.
    BassBars {
        id: bassBars

        objectName: "bassBars"
        anchors.verticalCenter: parent.verticalCenter
        width: fit.showBass ? implicitWidth : 0
        shown: fit.showBass
        level: group.bass
        onChanged: n => group.bassPicked(n)
        onStepped: level => group.bassStepped(level)
    }

    CtrlBtn {
        id: queue

        objectName: "queueButton"
        text: "Queue"
        anchors.verticalCenter: parent.verticalCenter
        glyph: "≡"
        toggle: true
        active: group.queueShown
        onClicked: group.queueClicked()
    }
}
