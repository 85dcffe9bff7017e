import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// A task's steps: the header with the done count, a place for the step suggestion, the progress bar,
// the reorderable list and the field that adds a step. `steps` holds {id, title, done, position} in
// the stored order; every change goes out through a signal for the repository to write.
ColumnLayout {
    id: section

    property var steps: []
    // The step suggestion button, shown left-aligned under the header when given.
    property Component suggestion: null
    readonly property int doneCount: steps.filter(step => step.done).length

    signal addRequested(string title)
    signal toggleRequested(string id, bool done)
    signal renameRequested(string id, string title)
    signal deleteRequested(string id)
    signal moveRequested(string id, var above, var below)

    spacing: 8

    RowLayout {
        Layout.fillWidth: true

        AppText {
            text: qsTr("Steps")
            font.pixelSize: Theme.titleSmallSize
            font.weight: Theme.fontWeightBold
            Layout.fillWidth: true
        }

        AppText {
            objectName: "countText"
            visible: section.steps.length > 0
            text: section.doneCount + " / " + section.steps.length
            color: Theme.onSurfaceVariant
        }
    }

    Loader {
        active: section.suggestion !== null
        visible: active
        sourceComponent: section.suggestion
        Layout.alignment: Qt.AlignLeft
    }

    Rectangle {
        objectName: "progressTrack"
        visible: section.steps.length > 0
        Layout.fillWidth: true
        implicitHeight: 6
        radius: 3
        color: Theme.surfaceContainerHighest

        Rectangle {
            objectName: "progressFill"
            width: section.steps.length > 0 ? parent.width * section.doneCount / section.steps.length : 0
            height: parent.height
            radius: 3
            color: Theme.primary
        }
    }

    SubtaskList {
        objectName: "subtaskList"
        visible: section.steps.length > 0
        Layout.fillWidth: true
        steps: section.steps
        onToggleRequested: (id, done) => section.toggleRequested(id, done)
        onRenameRequested: (id, title) => section.renameRequested(id, title)
        onDeleteRequested: id => section.deleteRequested(id)
        onMoveRequested: (id, above, below) => section.moveRequested(id, above, below)
    }

    FieldBackground {
        Layout.fillWidth: true
        implicitHeight: 40
        focused: input.activeFocus

        MaterialIcon {
            id: plus
            icon: Icons.add
            size: 20
            color: Theme.onSurfaceVariant
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
        }

        TextInput {
            id: input
            objectName: "addStepInput"
            anchors.left: plus.right
            anchors.right: parent.right
            anchors.leftMargin: 8
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            font.weight: Theme.fontWeightMedium
            color: Theme.onSurface
            clip: true
            maximumLength: ControlRules.maxTitleLength
            Accessible.name: qsTr("Add a step")
            onAccepted: {
                const title = text.trim()
                if (title === "")
                    return
                section.addRequested(title)
                text = ""
            }

            AppText {
                visible: input.text === ""
                text: qsTr("Add a step")
                color: Theme.onSurfaceVariant
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    TitleLimitHint {
        objectName: "addStepLimitHint"
        Layout.fillWidth: true
        Layout.topMargin: -4
        leftPadding: 12
        length: input.length
    }
}
