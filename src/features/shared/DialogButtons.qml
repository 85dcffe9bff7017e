import QtQuick
import QtQuick.Controls

// The button row of our dialogs. The stock box paints the Material 2 dialog colour as a lighter
// band under the body; this one stands on the dialog's own background, with our buttons.
DialogButtonBox {
    id: box

    // Qt 6.4 names the standard buttons once, when it makes them; made again after a language
    // switch, they take the new language's words.
    readonly property string language: Qt.uiLanguage

    alignment: Qt.AlignRight
    padding: 16
    background: null
    delegate: M3Button {
        variant: "text"
    }

    onLanguageChanged: {
        const buttons = box.standardButtons
        box.standardButtons = DialogButtonBox.NoButton
        box.standardButtons = buttons
    }
}
