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
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: 24
    width: Math.max(implicitWidth, 312)
    font.family: Theme.fontFamily

    Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surfaceContainerHigh
    }

    header: Item {
        implicitWidth: heading.implicitWidth + 48
        implicitHeight: heading.implicitHeight + 24

        AppText {
            id: heading
            x: 24
            y: 24
            text: dialog.title
            font.pixelSize: Theme.headlineSmallSize
            font.weight: Theme.fontWeightSemiBold
        }
    }

    footer: DialogButtons {
        standardButtons: Dialog.Ok
    }

    PriorityLegend {}
}
