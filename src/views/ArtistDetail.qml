import QtQuick
import Tavro

// Placeholder until the region is built.
Rectangle {
    required property PlayerScreenState screenState

    color: Theme.mainSurface
}
