import QtQuick
import QtQuick.Controls
import Tavrel.Theme

// The priority legend as a dialog with the platform's OK button, which closes it.
Dialog {
    id: dialog

    function show() {
        open()
    }

    title: qsTr("Priority colors")
    modal: true
    standardButtons: Dialog.Ok
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: 24
    font.family: Theme.fontFamily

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
    }

    PriorityLegend {}
}
