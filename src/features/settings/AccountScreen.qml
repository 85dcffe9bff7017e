import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.Auth

// The signed-in user's account: name, address and password, this and other devices, signing out
// and deleting the account. Back or Escape ask to close the screen, as do a sign-out and a
// completed deletion.
Page {
    id: screen

    readonly property alias controller: account
    readonly property alias otherDevicesDialog: otherDevicesDialog

    signal closeRequested()

    objectName: "accountScreen"
    focus: true
    background: Rectangle { color: Theme.surface }
    Keys.onEscapePressed: closeRequested()

    AccountController {
        id: account
        providers: Providers
        onSucceeded: message => SnackBar.show(message)
        onRefused: message => SnackBar.show(message)
        onFailed: message => SnackBar.showFailure(message)
        onSignedOut: screen.closeRequested()
    }

    header: SettingsTopBar {
        title: qsTr("Account")
        onBackRequested: screen.closeRequested()
    }

    AppText {
        visible: !account.signedIn
        anchors.centerIn: parent
        text: qsTr("You are not signed in.")
        color: Theme.onSurfaceVariant
    }

    Flickable {
        anchors.fill: parent
        visible: account.signedIn
        contentWidth: width
        contentHeight: rows.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: rows
            width: Math.min(parent.width, 720)
            x: (parent.width - width) / 2
            spacing: 0
            enabled: !account.busy

            SectionLabel {
                text: qsTr("You")
                Layout.fillWidth: true
            }
            SettingsTile {
                objectName: "displayNameRow"
                Layout.fillWidth: true
                clickable: true
                opensPage: true
                leadingIcon: Icons.badge
                title: qsTr("Display name")
                subtitle: account.displayName !== "" ? account.displayName : qsTr("Not set")
                onClicked: displayNameDialog.open()
            }
            SettingsTile {
                objectName: "emailRow"
                Layout.fillWidth: true
                clickable: true
                opensPage: true
                leadingIcon: Icons.mail
                title: qsTr("Email address")
                subtitle: account.email !== "" ? account.email : "—"
                onClicked: emailDialog.open()
            }
            SettingsTile {
                objectName: "passwordRow"
                Layout.fillWidth: true
                clickable: true
                opensPage: true
                leadingIcon: Icons.key
                title: qsTr("Change password")
                onClicked: passwordDialog.open()
            }

            SettingsDivider {}

            SectionLabel {
                text: qsTr("Devices")
                Layout.fillWidth: true
            }
            SettingsTile {
                objectName: "thisDeviceRow"
                Layout.fillWidth: true
                title: qsTr("This device")
                subtitle: account.lastSignInText
            }
            SettingsTile {
                objectName: "otherDevicesRow"
                Layout.fillWidth: true
                clickable: true
                title: qsTr("Sign out other devices")
                subtitle: qsTr("This device stays signed in.")
                onClicked: otherDevicesDialog.open()
            }

            SettingsDivider {}

            SectionLabel {
                text: qsTr("Ending")
                Layout.fillWidth: true
            }
            SettingsTile {
                objectName: "signOutRow"
                Layout.fillWidth: true
                clickable: true
                leadingIcon: Icons.logout
                title: qsTr("Sign out")
                onClicked: account.signOut()
            }
            SettingsTile {
                objectName: "deleteAccountRow"
                Layout.fillWidth: true
                clickable: true
                leadingIcon: Icons.deleteIcon
                titleColor: Theme.error
                title: qsTr("Delete account")
                onClicked: deleteDialog.open()
            }
        }
    }

    OneFieldDialog {
        id: displayNameDialog
        title: qsTr("Display name")
        hint: qsTr("What should we call you?")
        initialText: account.displayName
        onSubmitted: text => account.setDisplayName(text)
    }

    OneFieldDialog {
        id: emailDialog
        title: qsTr("Email address")
        hint: qsTr("name@example.com")
        initialText: account.email
        inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        onSubmitted: text => account.changeEmail(text)
    }

    OneFieldDialog {
        id: passwordDialog
        title: qsTr("Change password")
        hint: qsTr("New password")
        hidden: true
        inputHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        onSubmitted: text => account.changePassword(text)
    }

    Dialog {
        id: otherDevicesDialog
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 360, 400)
        padding: 24
        title: qsTr("Sign out other devices")
        onAccepted: account.signOutOtherDevices()

        background: Rectangle {
            radius: Theme.dialogRadius
            color: Theme.surfaceContainerHigh
        }
        header: AppText {
            text: otherDevicesDialog.title
            padding: 24
            bottomPadding: 0
            font.pixelSize: Theme.headlineSmallSize
            font.weight: Theme.fontWeightSemiBold
            wrapMode: Text.Wrap
        }
        footer: Item {
            implicitHeight: confirmButtons.implicitHeight + 32

            Row {
                id: confirmButtons
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                M3Button {
                    anchors.verticalCenter: parent.verticalCenter
                    variant: "text"
                    text: qsTr("Cancel")
                    onClicked: otherDevicesDialog.reject()
                }
                M3Button {
                    objectName: "confirmSignOutOthersButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Sign out")
                    onClicked: otherDevicesDialog.accept()
                }
            }
        }
        AppText {
            width: parent.width
            text: qsTr("All other sessions will end. You stay signed in on this device.")
            wrapMode: Text.Wrap
        }
    }

    DeleteAccountDialog {
        id: deleteDialog
        onFinished: deleted => {
            if (deleted)
                screen.closeRequested()
        }
    }
}
