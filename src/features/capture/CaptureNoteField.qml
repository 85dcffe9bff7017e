import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// The note of a new task: a labelled, outlined area of one to three lines that scrolls beyond them.
Column {
    id: field

    property string label
    property string text

    signal edited(string value)

    spacing: 4

    FieldLabel {
        text: field.label
    }

    ScrollView {
        width: parent.width
        height: Math.min(Math.max(area.implicitHeight, 44), 3 * area.font.pixelSize * 1.5 + 20)

        TextArea {
            id: area
            objectName: "noteArea"
            text: field.text
            wrapMode: TextEdit.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLargeSize
            color: Theme.onSurface
            topPadding: 10
            bottomPadding: 10
            leftPadding: 12
            rightPadding: 12
            inputMethodHints: Qt.ImhPreferUppercase
            Accessible.name: field.label
            // Tab moves on rather than typing a tab into the note.
            Keys.onTabPressed: event => { nextItemInFocusChain().forceActiveFocus(); event.accepted = true }
            onTextChanged: if (text !== field.text) field.edited(text)

            background: FieldBackground {
                focused: area.activeFocus
            }
        }
    }
}
