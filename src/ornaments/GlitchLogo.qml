import QtQuick
import Tavro

// The station's word mark: "TAVRO" lit with a pulsing glow over two
// colour-shifted copies that jump apart now and then, and a glowing "fm".
// Every layer is a texture drawn once: the pulse only changes opacities, and
// redrawing the letters as text on each pulse took about a quarter of the
// GUI thread's time while playing.
Item {
    id: logo

    Accessible.role: Accessible.StaticText
    Accessible.name: "TAVRO fm"

    implicitWidth: stack.width + 3 + fmBox.width
    implicitHeight: stack.height
    baselineOffset: stack.baselineOffset

    GlitchLogoState {
        id: logoState
    }

    Item {
        id: stack

        width: word.implicitWidth
        height: word.implicitHeight
        baselineOffset: word.baselineOffset

        GlowText {
            x: logoState.signalDx
            y: logoState.signalDy
            text: "TAVRO"
            font: Theme.logoWord
            color: Theme.signal
            opacity: logoState.signalOpacity
        }
        GlowText {
            x: logoState.alertDx
            y: logoState.alertDy
            text: "TAVRO"
            font: Theme.logoWord
            color: Theme.alert
            opacity: logoState.alertOpacity
        }
        GlowText {
            x: -padding
            y: -padding
            text: "TAVRO"
            font: Theme.logoWord
            color: Theme.accent
            blurRadius: 42
            opacity: logoState.farGlowOpacity
        }
        GlowText {
            x: -padding
            y: -padding
            text: "TAVRO"
            font: Theme.logoWord
            color: Theme.accent
            blurRadius: 18
            opacity: logoState.midGlowOpacity
        }
        GlowText {
            x: -padding
            y: -padding
            text: "TAVRO"
            font: Theme.logoWord
            color: Theme.accent
            blurRadius: 6
            opacity: logoState.nearGlowOpacity
        }
        GlowText {
            id: word

            text: "TAVRO"
            font: Theme.logoWord
            color: Theme.accent
        }
    }

    Item {
        id: fmBox

        x: stack.width + 3
        width: fm.implicitWidth
        height: fm.implicitHeight
        baselineOffset: fm.baselineOffset
        anchors.baseline: stack.baseline

        GlowText {
            x: -padding
            y: -padding
            text: fm.text
            font: fm.font
            color: Theme.muted
            blurRadius: 8
            opacity: logoState.fmGlowOpacity
        }
        GlowText {
            id: fm

            text: "fm"
            font: Theme.logoTag
            color: Theme.muted
        }
    }
}
