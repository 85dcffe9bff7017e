import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// "Delete this task?" with the platform's Cancel and a filled Delete; Enter deletes, Escape cancels.
Dialog {
    id: dialog

    objectName: "deleteTaskDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surfaceContainerHigh
    }

    contentItem: AppText {
        text: qsTr("Delete this task?")
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.bodyLargeSize
        color: Theme.onSurfaceVariant
        focus: true
        Keys.onReturnPressed: dialog.accept()
        Keys.onEnterPressed: dialog.accept()
    }

    footer: DialogButtons {
        standardButtons: Dialog.Cancel

        M3Button {
            objectName: "confirmDeleteButton"
            variant: "filled"
            text: qsTr("Delete")
            // The button roles are Qt's own enumeration, which Qt 6.4's qmllint does not find.
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
}
