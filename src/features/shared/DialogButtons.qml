import QtQuick
import QtQuick.Controls

// The button row of our dialogs. The stock box paints the Material 2 dialog colour as a lighter
// band under the body; this one stands on the dialog's own background, with our buttons.
DialogButtonBox {
    alignment: Qt.AlignRight
    padding: 16
    background: null
    delegate: M3Button {
        variant: "text"
    }
}
