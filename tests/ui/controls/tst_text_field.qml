import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls

Item {
    id: root

    property string title: "Neu: "

    width: 400
    height: 300

    // Holds a copied paragraph; the clipboard is the only way text with line breaks is pasted.
    TextArea {
        id: source
    }

    AppTextField {
        id: field
        y: 100
        width: 300
        text: root.title
        onTextEdited: root.title = text
    }

    TestCase {
        name: "AppTextField"
        when: windowShown

        function pasteInto(text) {
            source.text = text
            source.selectAll()
            source.copy()
            field.forceActiveFocus()
            field.cursorPosition = field.length
            field.paste()
        }

        function test_pastedLineBreaksBecomeSpaces_data() {
            return [
                { tag: "LF", pasted: "Erste Zeile\nZweite Zeile", shown: "Neu: Erste Zeile Zweite Zeile" },
                { tag: "CR LF", pasted: "Erste\r\nZweite\r\nDritte", shown: "Neu: Erste Zweite Dritte" },
                { tag: "one line", pasted: "Einfach", shown: "Neu: Einfach" }
            ]
        }

        function test_pastedLineBreaksBecomeSpaces(data) {
            root.title = "Neu: "
            pasteInto(data.pasted)
            compare(field.text, data.shown)
            compare(root.title, data.shown)
            compare(field.cursorPosition, field.length)
            // The binding on the field's text still holds.
            root.title = "Leer"
            compare(field.text, "Leer")
        }
    }
}
