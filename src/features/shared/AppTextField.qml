import QtQuick
import QtQuick.Templates as T
import Tavrel.Theme

// A one-line text field in the theme's field style, whose hint stays visible while it is empty (the
// stock 6.4 Material field hides it behind an underline).
T.TextField {
    id: field

    implicitWidth: 200
    implicitHeight: 56
    leftPadding: 16
    rightPadding: 16
    verticalAlignment: TextInput.AlignVCenter
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyLargeSize
    font.weight: Theme.fontWeightMedium
    color: Theme.onSurface
    selectionColor: Theme.primaryContainer
    selectedTextColor: Theme.onPrimaryContainer
    placeholderTextColor: Theme.onSurfaceVariant

    // A field holds one line: a pasted line break would show run together yet stay in the text,
    // so each becomes a space as it arrives. Edited in place, so a binding on `text` survives.
    onTextChanged: {
        const lineBreak = /\r\n|[\r\n\u0085\u2028\u2029]/
        for (let found = text.match(lineBreak); found; found = text.match(lineBreak)) {
            remove(found.index, found.index + found[0].length)
            insert(found.index, " ")
        }
    }

    AppText {
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: field.length === 0 && !field.preeditText
        text: field.placeholderText
        color: field.placeholderTextColor
        font: field.font
        elide: Text.ElideRight
    }

    background: FieldBackground {
        objectName: "fieldBackground"
        focused: field.activeFocus
    }
}
