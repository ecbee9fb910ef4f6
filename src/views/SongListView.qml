pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tavro

// The rows of one song list, with the station's scroll bar; one stop of the
// Tab chain, its keyboard place kept by a ListCursor. Return and Enter
// activate the current row as a click does.
ListView {
    id: list

    // The playing song's catalogue index: where the keyboard lands.
    property int songIndex: -1

    // Only the rows in sight exist: the renderer walks every row on each
    // frame the animations draw, and rows are cheap to make when scrolled to.
    cacheBuffer: 0
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: true
    // The arrows are the window's shortcuts.
    keyNavigationEnabled: false
    ScrollBar.vertical: ThinScrollBar {}

    // Swaps the rows for another list's, as far down as before or at the end
    // of a shorter list: a new model would otherwise put the view at the top.
    function swapTo(songs) {
        if (model === songs)
            return;
        const kept = contentY - originY;
        model = songs;
        forceLayout();
        contentY = originY + Math.max(0, Math.min(kept, contentHeight - height));
    }

    // The keyboard lands on the row, or where Tab would for -1.
    function takeKeyboard(row: int) {
        cursor.takeFocus(row);
    }

    ListCursor {
        id: cursor

        view: list
        count: list.count
        currentRow: list.currentIndex
        songs: list.model as SongListModel
        songIndex: list.songIndex
        onPlaceAt: row => {
            list.currentIndex = row;
            list.positionViewAtIndex(row, ListView.Contain);
        }
    }

    CurrentItemRing {
        target: list.currentItem
        shown: cursor.ringShown
    }
}
