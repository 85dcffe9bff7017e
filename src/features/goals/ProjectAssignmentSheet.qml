import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Which projects feed one goal: a checkbox per active project, live while open. A project has at
// most one goal, so ticking one that belongs elsewhere moves it here.
BottomSheet {
    id: sheet

    property string goalName
    // Each {projectId, name, assigned, otherGoal}.
    property var projects: []

    signal assignmentToggled(string projectId, bool assigned)

    objectName: "projectAssignmentSheet"

    AppText {
        id: heading
        objectName: "assignmentHeading"
        width: parent.width
        text: qsTr("Which projects feed into “%1”?").arg(sheet.goalName)
        font.pixelSize: Theme.titleMediumSize
        font.weight: Theme.fontWeightSemiBold
        wrapMode: Text.Wrap
    }

    AppText {
        id: noProjects
        objectName: "noProjects"
        visible: sheet.projects.length === 0
        width: parent.width
        text: qsTr("No projects created yet.")
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    Repeater {
        model: sheet.projects

        CheckDelegate {
            id: projectRow
            required property var modelData
            objectName: "projectRow_" + modelData.name
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            width: noProjects.width // qmllint disable unqualified
            // Shown by the content item; without a text the style would centre the box.
            text: modelData.name
            checked: modelData.assigned
            leftPadding: 0
            onToggled: {
                sheet.assignmentToggled(modelData.projectId, checked) // qmllint disable unqualified
                checked = Qt.binding(() => projectRow.modelData.assigned)
            }
            contentItem: ColumnLayout {
                spacing: 2
                AppText {
                    text: projectRow.modelData.name
                    font.pixelSize: Theme.bodyLargeSize
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.rightMargin: projectRow.indicator.width + 8
                }
                AppText {
                    objectName: "otherGoalNote"
                    visible: projectRow.modelData.otherGoal
                    text: qsTr("Currently belongs to another goal")
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.bodySmallSize
                    Layout.fillWidth: true
                    Layout.rightMargin: projectRow.indicator.width + 8
                }
            }
        }
    }
}
