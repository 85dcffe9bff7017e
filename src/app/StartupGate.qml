import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.App
import Tavrel.Onboarding
import Tavrel.Auth
import Tavrel.Controls

// Shows sign-in, a loading or error page, onboarding, or the planner, as the gate decides.
Item {
    id: gate

    // What the user should hear whichever page shows: a sign-in that ended, a keychain missing.
    Connections {
        target: Gate
        function onNoticeChanged() {
            SnackBar.show(Gate.notice, 10000)
        }
    }

    Loader {
        anchors.fill: parent
        // A focus scope: the page it shows can take the keyboard (the sign-in screen's first field).
        focus: true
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
        LoginScreen {}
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
