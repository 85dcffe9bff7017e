import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// The floating snack bar of a window, showing the window's queue (SnackBar) unless given another.
// Messages show one at a time, in order, each for its duration; a click ends the current one early,
// and a message's action button runs its action.
Popup {
    id: host

    property SnackBarQueue queue: SnackBar.queue
    readonly property string text: queue.current

    function show(text, durationMs) {
        queue.show(text, durationMs === undefined ? 4000 : durationMs)
    }

    function showFailure(errorText, durationMs) {
        show(SnackBar.failureText(errorText), durationMs)
    }

    function showWithAction(text, actionLabel, action, durationMs, tag) {
        queue.showWithAction(text, actionLabel, action, durationMs === undefined ? 4000 : durationMs, tag || "")
    }

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 344, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 - SnackBar.bottomInset : 0
    z: 100
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 14
    leftPadding: 16
    rightPadding: 16
    visible: queue.showing

    Connections {
        target: host.queue
        function onCurrentChanged() {
            if (host.queue.showing)
                timer.restart()
            else
                timer.stop()
        }
    }

    Timer {
        id: timer
        interval: host.queue.currentDuration
        onTriggered: host.queue.dismiss()
    }

    background: Rectangle {
        radius: Theme.snackBarRadius
        color: Theme.inverseSurface
    }

    contentItem: RowLayout {
        spacing: 8

        AppText {
            objectName: "snackBarText"
            Layout.fillWidth: true
            text: host.queue.current
            color: Theme.inverseOnSurface
            // A message that quotes a long title stays a few lines high and within the bar.
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text

            TapHandler {
                onTapped: host.queue.dismiss()
            }
        }

        M3Button {
            objectName: "snackBarAction"
            visible: host.queue.actionLabel !== ""
            variant: "text"
            text: host.queue.actionLabel
            // The primary colour of the inverse surface, as Material's snack bar action.
            accent: Theme.inversePrimary
            focusPolicy: Qt.NoFocus
            onClicked: host.queue.triggerAction()
        }
    }
}
