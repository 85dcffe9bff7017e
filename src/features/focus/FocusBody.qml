import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Data
import Tavrel.Controls
import Tavrel.Focus

// The current task, large and alone: the day's progress, the task with its steps, the timer, and at
// the bottom Later (only with another open task) and Done.
Item {
    id: body

    required property FocusController controller

    SubtasksWatcher {
        id: steps
        providers: Providers
        taskId: body.controller.currentTaskId
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "dayProgressTrack"
            Layout.fillWidth: true
            implicitHeight: 4
            color: Theme.surfaceContainerHighest

            Rectangle {
                objectName: "dayProgressFill"
                width: body.controller.totalCount > 0
                       ? parent.width * body.controller.doneCount / body.controller.totalCount : 0
                height: parent.height
                color: Theme.primary
            }
        }

        AppText {
            objectName: "dayProgressText"
            Layout.fillWidth: true
            Layout.topMargin: 6
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("%1 of %2 done").arg(body.controller.doneCount).arg(body.controller.totalCount)
            font.pixelSize: Theme.bodySmallSize
            color: Theme.onSurfaceVariant
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: Math.max(height, content.implicitHeight + 48)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ColumnLayout {
                id: content
                width: Math.min(scroller.width - 48, 560)
                anchors.centerIn: parent
                spacing: 16

                PriorityQuickEdit {
                    objectName: "focusPriority"
                    Layout.alignment: Qt.AlignHCenter
                    dotSize: 18
                    important: body.controller.important
                    urgent: body.controller.urgent
                    level: body.controller.priorityLevel
                    focusPolicy: Qt.TabFocus
                    onImportantToggled: value => body.controller.setImportant(value)
                    onUrgentToggled: value => body.controller.setUrgent(value)
                    onLevelChosen: value => body.controller.setPriorityLevel(value)
                }

                // A few lines at most, so a long title leaves the steps and the timer in view; a
                // word wider than the column breaks rather than running off it.
                AppText {
                    objectName: "focusTitle"
                    Layout.fillWidth: true
                    text: body.controller.title
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    font.pixelSize: Theme.headlineMediumSize
                    font.weight: Theme.fontWeightBold
                }

                AppText {
                    objectName: "focusNote"
                    Layout.fillWidth: true
                    visible: body.controller.note !== ""
                    text: body.controller.note
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: Theme.outline
                }

                // The step suggestions and the AI assist button belong here; both stay hidden
                // while nobody is signed in.
                SubtaskSection {
                    objectName: "focusSteps"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.maximumWidth: 420
                    steps: steps.subtasks
                    onAddRequested: title => body.controller.addStep(title)
                    onToggleRequested: (id, done) => body.controller.setStepDone(id, done)
                    onRenameRequested: (id, title) => body.controller.renameStep(id, title)
                    onDeleteRequested: id => body.controller.deleteStep(id)
                    onMoveRequested: (id, above, below) => body.controller.moveStep(id, above, below)
                }

                FocusTimerRow {
                    objectName: "focusTimer"
                    Layout.alignment: Qt.AlignHCenter
                    running: body.controller.running
                    elapsedText: body.controller.elapsedText
                    estimateText: body.controller.estimateText
                    onToggled: body.controller.togglePause()
                }
            }
        }

        Row {
            id: actions
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12

            readonly property real laterWidth: body.controller.postponeOffered ? (width - spacing) / 3 : 0

            M3Button {
                objectName: "laterButton"
                visible: body.controller.postponeOffered
                variant: "outlined"
                iconCode: Icons.schedule
                text: qsTr("Later")
                width: actions.laterWidth
                height: 52
                enabled: !body.controller.busy
                focusPolicy: Qt.TabFocus
                onClicked: body.controller.later()
            }

            M3Button {
                objectName: "doneButton"
                variant: "filled"
                iconCode: Icons.check
                text: qsTr("Done")
                width: body.controller.postponeOffered ? actions.laterWidth * 2 : actions.width
                height: 52
                enabled: !body.controller.busy
                focusPolicy: Qt.TabFocus
                onClicked: body.controller.done()
            }
        }
    }
}
