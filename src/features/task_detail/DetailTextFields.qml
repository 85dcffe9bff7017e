import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// The title and the note. Every edit is reported as it happens; `editingEnded` comes when a field
// loses focus or the title is confirmed with Enter. A stored change replaces a field's text only
// through replaceTitle/replaceNote.
ColumnLayout {
    id: fields

    signal titleEdited(string text)
    signal noteEdited(string text)
    signal editingEnded()

    function replaceTitle(text) {
        titleField.text = text
        titleField.cursorPosition = text.length
    }

    function replaceNote(text) {
        noteField.text = text
        noteField.cursorPosition = text.length
    }

    function focusTitle() {
        titleField.forceActiveFocus()
    }

    spacing: 12

    FieldLabel { text: qsTr("Task") }

    AppTextField {
        id: titleField
        objectName: "titleField"
        Layout.fillWidth: true
        Accessible.name: qsTr("Task")
        maximumLength: ControlRules.maxTitleLength
        onTextEdited: fields.titleEdited(text)
        onAccepted: fields.editingEnded()
        onActiveFocusChanged: {
            if (!activeFocus)
                fields.editingEnded()
        }
    }

    TitleLimitHint {
        Layout.fillWidth: true
        Layout.topMargin: -8
        leftPadding: 16
        length: titleField.length
    }

    FieldLabel { text: qsTr("Note") }

    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(Math.max(noteField.implicitHeight, 2 * noteField.lineHeight + 24),
                                         5 * noteField.lineHeight + 24)

        TextArea {
            id: noteField
            objectName: "noteField"

            readonly property real lineHeight: font.pixelSize * 1.4

            wrapMode: TextEdit.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLargeSize
            font.weight: Theme.fontWeightMedium
            color: Theme.onSurface
            selectionColor: Theme.primaryContainer
            selectedTextColor: Theme.onPrimaryContainer
            topPadding: 12
            bottomPadding: 12
            leftPadding: 16
            rightPadding: 16
            Accessible.name: qsTr("Note")
            // Tab leaves the note rather than typing a tab character.
            Keys.onTabPressed: event => {
                nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
                event.accepted = true
            }
            onTextChanged: {
                if (activeFocus)
                    fields.noteEdited(text)
            }
            onActiveFocusChanged: {
                if (!activeFocus)
                    fields.editingEnded()
            }

            background: FieldBackground {
                objectName: "fieldBackground"
                focused: noteField.activeFocus
            }
        }
    }
}
