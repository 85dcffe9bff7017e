pragma Singleton
import QtQuick

// A task row carried from one list to the other in a wide window. The lifted row reports the pointer;
// the frame, which knows where the lists stand, says which list the pointer is over; on release the
// row's own list moves the task across.
QtObject {
    // Whether a row may leave its list at all: only while both lists are in sight.
    property bool enabled: false
    readonly property bool active: taskId !== ""
    property string taskId
    property string title
    // "today" or "backlog": where the row came from, and the list under the pointer ("" for none).
    property string from
    property string over
    // The pointer, in the window's coordinates.
    property point scenePosition
    readonly property bool crossing: active && over !== "" && over !== from

    function start(id, text, list, position) {
        title = text
        from = list
        scenePosition = position
        taskId = id
    }

    function moveTo(position) {
        scenePosition = position
    }

    // True when the row was let go over the other list; its list then moves the task there.
    function finish() {
        const across = crossing
        taskId = ""
        over = ""
        return across
    }
}
