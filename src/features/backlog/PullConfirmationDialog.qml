import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// Asks whether to pull a task into today although the day's limit is reached. Only OK (or Enter)
// answers yes; Cancel, Escape or a press outside leave the task where it is.
Dialog {
    id: dialog

    property string taskId
    property string question

    signal confirmed(string taskId)

    function ask(id, text) {
        taskId = id
        question = text
        open()
    }

    objectName: "pullConfirmationDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAccepted: confirmed(taskId)

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surfaceContainerHigh
    }

    contentItem: AppText {
        objectName: "pullQuestion"
        text: dialog.question
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.bodyLargeSize
        color: Theme.onSurfaceVariant
        focus: true
        Keys.onReturnPressed: dialog.accept()
        Keys.onEnterPressed: dialog.accept()
    }

    footer: DialogButtons {
        standardButtons: Dialog.Ok | Dialog.Cancel
        delegate: M3Button {
            // The button roles are Qt's own enumeration, which Qt 6.4's qmllint does not find.
            variant: DialogButtonBox.buttonRole === DialogButtonBox.AcceptRole ? "filled" : "text" // qmllint disable type
        }
    }
}
