import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// Asks for one text: OK or Enter report it as typed, Cancel or Escape report nothing.
Dialog {
    id: dialog

    property string hint
    property string initialText
    property bool hidden: false
    property int inputHints: Qt.ImhNone

    signal submitted(string text)

    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    onAboutToShow: field.text = initialText
    onOpened: field.forceActiveFocus()
    onAccepted: submitted(field.text)

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surfaceContainerHigh
    }

    header: AppText {
        text: dialog.title
        padding: 24
        bottomPadding: 0
        font.pixelSize: Theme.headlineSmallSize
        font.weight: Theme.fontWeightSemiBold
        wrapMode: Text.Wrap
    }

    footer: DialogButtons {
        standardButtons: Dialog.Ok | Dialog.Cancel
    }

    AppTextField {
        id: field
        objectName: "oneField"
        width: parent.width
        placeholderText: dialog.hint
        echoMode: dialog.hidden ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        inputMethodHints: dialog.inputHints
        Accessible.name: dialog.title
        onAccepted: dialog.accept()
    }
}
