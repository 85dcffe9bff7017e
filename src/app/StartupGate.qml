import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.App
import Tavrel.Onboarding

// Shows sign-in, a loading or error page, onboarding, or the planner, as the gate decides.
Item {
    id: gate

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (Gate.page) {
            case Gate.Login: return loginPage
            case Gate.Loading: return loadingPage
            case Gate.Error: return errorPage
            case Gate.Onboarding: return onboardingPage
            default: return shellPage
            }
        }
    }

    Component {
        id: loginPage
        PlaceholderPage { title: qsTr("Sign in") }
    }

    Component {
        id: loadingPage
        Item {
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: errorPage
        Item {
            Label {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Gate.errorText
                color: Theme.error
                font.pixelSize: Theme.bodyLargeSize
            }
        }
    }

    Component {
        id: onboardingPage
        OnboardingScreen {}
    }

    Component {
        id: shellPage
        HomeShell {}
    }
}
