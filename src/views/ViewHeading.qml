import QtQuick
import Tavro

// The head of a main-area view over its hairline rule. Every view's head is
// the same height, so the rule stays put when the view changes.
Item {
    default property alias content: holder.data

    implicitHeight: 88 + 1

    Item {
        id: holder

        width: parent.width
        height: 88
    }

    Rule {
        objectName: "headingRule"
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
