import QtQuick
import Tavro

// A view's head: its title over how many it shows.
ViewHeading {
    id: heading

    required property string title
    required property string countText
    property alias titleLabel: titleLabel
    property alias countLabel: countLabel

    Column {
        x: 24
        y: 22
        spacing: 2

        Caption {
            id: titleLabel

            text: heading.title
            font.family: Theme.bodyFace
            font.pixelSize: 28
            font.weight: Font.Bold
            font.letterSpacing: 2
            color: Theme.text
        }

        Caption {
            id: countLabel

            text: heading.countText
            font.family: Theme.pixelFace
            font.pixelSize: 14
            font.letterSpacing: 2
            color: Theme.muted
        }
    }
}
