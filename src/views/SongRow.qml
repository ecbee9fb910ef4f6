pragma ComponentBehavior: Bound
import QtQuick
import Tavro

// One song of a list: the number cell ("▶" for the playing song), title over
// artist and, where shown, the like toggle. Its look is the track lists'
// unless the list sets the properties below; a click or the assistive press
// reports activated(), the like toggle likeToggled(), and the list's holder
// decides what they do.
Item {
    id: row

    required property string title
    required property string artist
    required property string file
    required property int catalogueIndex
    required property bool current
    required property bool liked
    required property string marker

    // The number cell, from the row's left edge; framed, it is a square.
    property real numberX: 24
    property real numberWidth: 32
    property int numberAlignment: Text.AlignHCenter
    property bool numberFramed: false
    // From the number cell to the titles, and from the titles to the like toggle.
    property real textGap: 12
    property real rightInset: 24
    property real lineSpacing: 2
    property font markerFont: Theme.trackMarker
    property font titleFont: Theme.trackTitle
    property font artistFont: Theme.trackArtist
    // The current row's ground, faded in and out or switched, with an
    // accent edge at its left if asked.
    property color currentFill: Theme.tint(Theme.accent, 0.04)
    property bool fillFades: true
    property bool currentEdge: false
    property color lineColor: Theme.trackRowLine
    property bool likeShown: true
    // A cell centred across the row that would sit on a half pixel goes the
    // half pixel lower, as in the track lists, or higher, as in the library.
    property bool halfPixelLower: true
    property int cursorShape: Qt.PointingHandCursor

    signal activated
    signal likeToggled

    Accessible.role: Accessible.ListItem
    Accessible.name: SpokenText.rowNameOf(row.title, row.artist, row.likeShown && row.liked)
    Accessible.onPressAction: row.activated()
    implicitHeight: 54

    // With the row's heart out of the Tab chain, its key likes the song from
    // the row; the row's name then says so.
    Keys.onPressed: event => {
        event.accepted = row.likeShown && KeyMap.likesRowOf(event.key);
        if (event.accepted)
            row.likeToggled();
    }

    function centred(cellHeight: real): real {
        return row.halfPixelLower ? Math.round((row.height - cellHeight) / 2)
                                  : row.height / 2 - Math.round(cellHeight / 2);
    }

    FadingShape {
        anchors.fill: parent
        fades: row.fillFades
        color: Theme.tint(row.currentFill, row.current ? row.currentFill.a : 0)
    }

    Rectangle {
        width: 2
        height: parent.height
        visible: row.currentEdge && row.current
        color: Theme.accent
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        visible: row.lineColor.a > 0
        color: row.lineColor
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: row.cursorShape
        onClicked: row.activated()
    }

    Rectangle {
        id: frame

        x: row.numberX
        width: row.numberWidth
        height: row.numberWidth
        y: row.centred(height)
        visible: row.numberFramed
        color: Theme.well
        border.width: 1
        border.color: row.current ? Theme.accent : Theme.rule
    }

    Glyph {
        objectName: "marker"
        // In its frame the number is centred by its own width.
        anchors.centerIn: row.numberFramed ? frame : undefined
        x: row.numberX
        y: row.centred(height)
        width: row.numberFramed ? implicitWidth : row.numberWidth
        horizontalAlignment: row.numberAlignment
        text: row.marker
        color: row.current ? Theme.accent : Theme.muted
        font: row.markerFont
    }

    Column {
        x: row.numberX + row.numberWidth + row.textGap
        width: (like.visible ? like.x - row.textGap : row.width - row.rightInset) - x
        y: row.centred(height)
        spacing: row.lineSpacing

        Caption {
            width: parent.width
            text: row.title
            elide: Text.ElideRight
            color: row.current ? Theme.accent : Theme.text
            font: row.titleFont
        }

        Caption {
            width: parent.width
            text: row.artist
            elide: Text.ElideRight
            color: Theme.muted
            font: row.artistFont
        }
    }

    // A row's heart is a mark that answers presses, not a control: a row is
    // made each time one scrolls into sight or the list changes, and a control
    // would make it half as dear again, for focus and keys the row's heart
    // never takes (the list is the one stop of the Tab order). A screen
    // reader hears it as the bar's heart, a check box.
    component Heart: Caption {
        id: heart

        required property bool liked
        // The song's title.
        required property string song
        readonly property string glyph: heart.liked ? "♥" : "♡"

        signal toggled

        objectName: "likeToggle"
        Accessible.role: Accessible.CheckBox
        Accessible.name: SpokenText.likeNameOf(heart.song)
        Accessible.checkable: true
        Accessible.checked: heart.liked

        // Named so that Qt finds them: handlers would list each action twice.
        function accessiblePressAction() {
            heart.toggled();
        }
        function accessibleToggleAction() {
            heart.toggled();
        }
        text: heart.glyph
        font: Theme.controlGlyph
        color: heart.liked ? Theme.alert : Theme.muted

        // A small mark: it takes presses up to 6 pixels beyond its edges.
        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            cursorShape: Qt.PointingHandCursor
            onClicked: heart.toggled()
        }
    }

    Heart {
        id: like

        // At the right inset, on a whole pixel as a laid-out row has it.
        x: Math.round(row.width - row.rightInset - width)
        y: row.centred(height)
        visible: row.likeShown
        // Out of sight is not enough for a screen reader: a list without
        // hearts must not offer one.
        Accessible.ignored: !row.likeShown
        liked: row.liked
        song: row.title
        onToggled: row.likeToggled()
    }
}
