import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.Triage

// Rapid sort: the start screen and, pushed over it, the card runner. Closing the runner returns to
// the start screen; closing the start screen asks the host to close the whole thing.
FocusScope {
    id: screen

    readonly property alias controller: controller
    readonly property alias stack: stack

    signal closeRequested()

    objectName: "triageScreen"
    focus: true

    // Shown by the host's StackView: hand the keyboard to the page on top of our own stack.
    StackView.onActivated: {
        if (stack.currentItem)
            stack.currentItem.forceActiveFocus()
    }

    TriageController {
        id: controller
        providers: Providers
        onRunnerStarted: stack.push(runnerPage)
        onFailed: message => SnackBar.showFailure(message)
    }

    Connections {
        target: controller.runner
        function onFailed(message) { SnackBar.showFailure(message) }
    }

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
        initialItem: TriageStartPage {
            controller: controller
            onCloseRequested: screen.closeRequested()
        }
    }

    Component {
        id: runnerPage
        TriageRunner {
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            runner: controller.runner // qmllint disable unqualified
            onCloseRequested: stack.pop() // qmllint disable unqualified
        }
    }
}
