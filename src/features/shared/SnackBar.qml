pragma Singleton
import QtQuick
import Tavrel.Controls

// The window's one snack bar, as the screens reach it: they hand their messages here and the host
// at the top of the window shows them, so a message outlives the page that sent it.
QtObject {
    readonly property SnackBarQueue queue: SnackBarQueue {}
    // How far an open bottom sheet reaches up the window: the bar stands above it, not over its fields.
    property real bottomInset: 0

    function show(text, durationMs) {
        queue.show(text, durationMs === undefined ? 4000 : durationMs)
    }

    // With a button labelled `actionLabel` that runs `action`; see SnackBarQueue for `tag`.
    function showWithAction(text, actionLabel, action, durationMs, tag) {
        queue.showWithAction(text, actionLabel, action, durationMs === undefined ? 4000 : durationMs, tag || "")
    }

    // A failed action: the fixed prefix and the error's own text.
    function showFailure(errorText, durationMs) {
        show(failureText(errorText), durationMs)
    }

    function failureText(errorText) {
        return qsTr("That did not work: ") + errorText
    }
}
