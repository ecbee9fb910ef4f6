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
            font: Theme.viewTitle
            color: Theme.text
        }

        Caption {
            id: countLabel

            text: heading.countText
            font: Theme.tagLabel
            color: Theme.muted
        }
    }
}
