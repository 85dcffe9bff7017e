import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.Auth

// Deleting the account: what goes with it, then the deletion itself, then this device signed out
// and emptied. `finished` tells whether the account was deleted; each opening asks afresh.
Dialog {
    id: dialog

    readonly property alias controller: deletion
    readonly property int state: deletion.state

    signal finished(bool deleted)

    objectName: "deleteAccountDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 440)
    padding: 24
    title: state === AccountDeletionController.Failed ? qsTr("Not deleted") : qsTr("Delete your account for good?")
    closePolicy: state === AccountDeletionController.Deleting || state === AccountDeletionController.Deleted
                 ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: deletion.ask()
    onClosed: finished(state === AccountDeletionController.Deleted)

    AccountDeletionController {
        id: deletion
        providers: Providers
        onStateChanged: if (state === AccountDeletionController.Deleted) dialog.close()
    }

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

    footer: Item {
        implicitHeight: buttons.visible ? buttons.implicitHeight + 32 : 24

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            visible: dialog.state === AccountDeletionController.Idle || dialog.state === AccountDeletionController.Failed

            M3Button {
                objectName: "keepAccountButton"
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.state === AccountDeletionController.Failed ? qsTr("OK") : qsTr("Cancel")
                onClicked: dialog.close()
            }
            M3Button {
                objectName: "deleteForGoodButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: dialog.state === AccountDeletionController.Idle
                variant: "text"
                accent: Theme.error
                text: qsTr("Delete for good")
                onClicked: deletion.start()
            }
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 8

        AppText {
            visible: dialog.state === AccountDeletionController.Idle
            text: qsTr("Everything belonging to your account will be gone:")
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Repeater {
            model: dialog.state === AccountDeletionController.Idle
                   ? [qsTr("all tasks, steps and projects"),
                      qsTr("the history of every task and the measured times"),
                      qsTr("your settings, streak and points"),
                      qsTr("the account itself — on every device")]
                   : []
            RowLayout {
                required property string modelData
                spacing: 10
                Layout.fillWidth: true
                Layout.leftMargin: 4

                Rectangle {
                    implicitWidth: 6
                    implicitHeight: 6
                    radius: 3
                    color: Theme.outline
                    Layout.alignment: Qt.AlignVCenter
                }
                AppText {
                    text: parent.modelData
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
        AppText {
            visible: dialog.state === AccountDeletionController.Idle
            text: qsTr("This cannot be undone.")
            color: Theme.error
            font.weight: Theme.fontWeightSemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.topMargin: 8
        }
        RowLayout {
            visible: dialog.state === AccountDeletionController.Deleting
            spacing: 16

            BusyIndicator {
                implicitWidth: 20
                implicitHeight: 20
                padding: 0
                running: parent.visible
            }
            AppText {
                text: qsTr("Deleting your account …")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        AppText {
            objectName: "deletionFailure"
            visible: dialog.state === AccountDeletionController.Failed
            text: deletion.failureText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
