import QtQuick
import Tavro

// Placeholder until the row is built: one song of a SongListModel.
Item {
    required property PlayerScreenState screenState
    required property string title
    required property string artist
    required property string file
    required property int catalogueIndex
    required property bool current
    required property bool liked
    required property string marker

    height: 56
}
