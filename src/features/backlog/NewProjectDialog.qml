import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// Asks for a project's name. OK or Enter reports the trimmed name; Cancel or Escape report nothing.
Dialog {
    id: dialog

    signal nameChosen(string name)

    objectName: "newProjectDialog"
    title: qsTr("New project")
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    padding: 24
    onAboutToShow: nameField.text = ""
    onOpened: nameField.forceActiveFocus()
    onAccepted: nameChosen(nameField.text.trim())

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surfaceContainerHigh
    }

    footer: DialogButtons {
        standardButtons: Dialog.Ok | Dialog.Cancel
    }

    header: AppText {
        text: dialog.title
        padding: 24
        bottomPadding: 0
        font.pixelSize: Theme.headlineSmallSize
        font.weight: Theme.fontWeightSemiBold
    }

    AppTextField {
        id: nameField
        objectName: "projectNameField"
        width: parent.width
        placeholderText: qsTr("Project name")
        Accessible.name: qsTr("Project name")
        onAccepted: dialog.accept()
    }
}
