import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// One backlog task: tick box, priority quick edit, title, the subtitle (project · duration · due),
// and the Today button. Writes nothing itself: every action goes out as a signal, a right click too.
Rectangle {
    id: row

    property string taskId
    property string title
    property bool important: false
    property bool urgent: false
    property var priorityLevel: null
    property var dueDate: null
    property date now: new Date()
    property var estimatedMinutes: null
    property string projectName
    property bool current: false
    readonly property bool hasEstimate: estimatedMinutes !== null && estimatedMinutes !== undefined

    signal completeRequested()
    signal todayRequested()
    signal importantToggled(bool important)
    signal urgentToggled(bool urgent)
    signal levelChosen(var level)
    // A right click at `at`, in the row's coordinates.
    signal menuRequested(point at)

    implicitHeight: Math.max(56, content.implicitHeight + 2 * Theme.listRowPaddingVertical)
    radius: Theme.listRowRadius
    color: Theme.surface
    border.width: current ? 2 : 0
    border.color: Theme.primary

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => row.menuRequested(eventPoint.position)
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 8
        spacing: 4

        CheckBox {
            objectName: "doneBox"
            checked: false
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("Mark as done")
            onToggled: {
                checked = false
                row.completeRequested()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            RowLayout {
                spacing: 4
                Layout.fillWidth: true

                PriorityQuickEdit {
                    objectName: "rowPriority"
                    important: row.important
                    urgent: row.urgent
                    level: row.priorityLevel
                    dotSize: 10
                    focusPolicy: Qt.NoFocus
                    onImportantToggled: value => row.importantToggled(value)
                    onUrgentToggled: value => row.urgentToggled(value)
                    onLevelChosen: value => row.levelChosen(value)
                }
                AppText {
                    objectName: "rowTitle"
                    text: row.title
                    font.pixelSize: Theme.bodyLargeSize
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }

            Row {
                id: subtitle
                objectName: "rowSubtitle"
                visible: row.projectName !== "" || row.hasEstimate || due.visible
                spacing: 0
                leftPadding: 8
                Layout.fillWidth: true

                AppText {
                    visible: row.projectName !== ""
                    text: row.projectName
                    width: Math.min(implicitWidth, row.width / 3)
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Theme.onSurfaceVariant
                }
                Separator { visible: row.projectName !== "" && (row.hasEstimate || due.visible) }
                DurationLabel {
                    visible: row.hasEstimate
                    minutes: row.hasEstimate ? row.estimatedMinutes : 0
                }
                Separator { visible: row.hasEstimate && due.visible }
                DueChip {
                    id: due
                    dueDate: row.dueDate
                    now: row.now
                }
            }
        }

        // A filled pill with the sun, so it reads as an action and not as one more label beside
        // the due date ("Due today").
        M3Button {
            objectName: "todayButton"
            variant: "tonal"
            compact: true
            iconCode: Icons.wbSunny
            text: qsTr("Today")
            toolTip: qsTr("Move to today")
            focusPolicy: Qt.NoFocus
            onClicked: row.todayRequested()
        }
    }

    component Separator: AppText {
        text: "  ·  "
        font.pixelSize: 12
        color: Theme.onSurfaceVariant
    }
}
