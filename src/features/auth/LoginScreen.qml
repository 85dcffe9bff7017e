import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Auth
import Tavrel.Data

// Sign in with e-mail and password, create an account, or continue with Apple or Google. The gate
// replaces this screen as soon as someone is signed in.
Item {
    id: screen

    readonly property alias controller: controller
    readonly property alias emailField: emailField
    readonly property alias passwordField: passwordField

    LoginController {
        id: controller
        providers: Providers
        onFailed: message => SnackBar.show(message, 6000)
        onConfirmationSent: SnackBar.show(qsTr("Almost there: confirm your email address with the link we sent you, then sign in."), 10000)
    }

    function submit() {
        controller.submit(emailField.text, passwordField.text)
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(screen.width - 48, 400)
            x: (screen.width - width) / 2
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            spacing: 0
            enabled: !controller.busy

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 28
                implicitWidth: logo.width + 40
                implicitHeight: logo.height + 32
                radius: 16
                color: "#FAF6F3"

                Image {
                    id: logo
                    anchors.centerIn: parent
                    width: 72
                    height: 72
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/qt/qml/Tavrel/Controls/tavrel_mark_t.png"
                }
            }

            FieldLabel {
                text: qsTr("Email")
                Layout.bottomMargin: 6
            }
            AppTextField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                focus: true
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                Accessible.name: qsTr("Email")
                KeyNavigation.tab: passwordField
                onAccepted: passwordField.forceActiveFocus()
            }

            FieldLabel {
                text: qsTr("Password")
                Layout.topMargin: 16
                Layout.bottomMargin: 6
            }
            AppTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                Accessible.name: qsTr("Password")
                onAccepted: screen.submit()
            }

            M3Button {
                id: submitButton
                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: controller.busy ? "" : (controller.creatingAccount ? qsTr("Create account") : qsTr("Sign in"))
                Accessible.name: controller.creatingAccount ? qsTr("Create account") : qsTr("Sign in")
                onClicked: screen.submit()

                BusyIndicator {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    padding: 0
                    visible: controller.busy
                    running: controller.busy
                }
            }

            M3Button {
                objectName: "modeButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                variant: "text"
                text: controller.creatingAccount ? qsTr("Already have an account? Sign in")
                                                 : qsTr("No account yet? Create one")
                onClicked: controller.switchMode()
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                implicitHeight: 1
                color: Theme.outlineVariant
            }

            M3Button {
                objectName: "appleButton"
                Layout.fillWidth: true
                variant: "outlined"
                text: qsTr("Continue with Apple")
                onClicked: controller.continueWithApple()
            }

            M3Button {
                objectName: "googleButton"
                Layout.fillWidth: true
                Layout.topMargin: 12
                variant: "outlined"
                iconCode: Icons.login
                text: qsTr("Continue with Google")
                onClicked: controller.continueWithGoogle()
            }
        }
    }
}
