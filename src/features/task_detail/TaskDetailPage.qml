import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.TaskDetail

// One task with every property the user can change; each control writes at once, title and note
// when editing ends, on a press outside them and when the page is left (Back, Escape, or closing).
Page {
    id: page

    property string taskId
    // Shown beside the lists rather than over them.
    property bool inPane: false
    readonly property alias controller: detail

    // Asks whoever shows the page to close it.
    signal closeRequested()

    function leave() {
        detail.saveText()
        closeRequested()
    }

    objectName: "taskDetailPage"
    focus: true
    background: Rectangle { color: Theme.surface }
    Keys.onEscapePressed: leave()

    TaskDetailController {
        id: detail
        providers: Providers
        taskId: page.taskId
        onTitleReplaced: text => body.textFields.replaceTitle(text)
        onNoteReplaced: text => body.textFields.replaceNote(text)
        onFailed: message => SnackBar.showFailure(message)
    }

    header: DetailTopBar {
        showActions: detail.state === TaskDetailController.Ready
        inPane: page.inPane
        onBackRequested: page.leave()
        onDeleteRequested: deleteDialog.open()
    }

    BusyIndicator {
        visible: detail.state === TaskDetailController.Loading
        running: visible
        anchors.centerIn: parent
    }

    AppText {
        objectName: "loadError"
        visible: detail.state === TaskDetailController.Error
        text: detail.errorText
        anchors.centerIn: parent
    }

    Flickable {
        id: scroller
        objectName: "detailScroller"
        visible: detail.state === TaskDetailController.Ready
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        // A press outside the fields ends the edit (focus leaves them), which saves title and note.
        TapHandler {
            onTapped: page.forceActiveFocus()
        }

        TaskDetailBody {
            id: body
            controller: detail
            x: 16
            y: 16
            width: Math.min(scroller.width - 32, 720)
        }
    }

    DeleteTaskDialog {
        id: deleteDialog
        onAccepted: {
            detail.deleteTask()
            page.closeRequested()
        }
    }
}
