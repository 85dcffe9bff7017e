import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// The one floating snack bar of a window. Messages queue and show one at a time, in order, each for
// its duration; a click ends the current one early.
Popup {
    id: host

    readonly property alias queue: messages
    readonly property string text: messages.current

    function show(text, durationMs) {
        messages.show(text, durationMs === undefined ? 4000 : durationMs)
    }

    // A failed action: the fixed prefix and the error's own text.
    function showFailure(errorText, durationMs) {
        show(qsTr("That did not work: ") + errorText, durationMs)
    }

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 344, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    z: 100
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 14
    leftPadding: 16
    rightPadding: 16
    visible: messages.showing

    SnackBarQueue {
        id: messages
        onCurrentChanged: {
            if (showing)
                timer.restart()
            else
                timer.stop()
        }
    }

    Timer {
        id: timer
        interval: messages.currentDuration
        onTriggered: messages.dismiss()
    }

    background: Rectangle {
        radius: Theme.snackBarRadius
        color: Theme.inverseSurface
    }

    contentItem: AppText {
        objectName: "snackBarText"
        text: messages.current
        color: Theme.inverseOnSurface
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text

        TapHandler {
            onTapped: messages.dismiss()
        }
    }
}
