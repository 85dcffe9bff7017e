import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// One of today's tasks. Tap opens it; a long press lifts it for reordering; a swipe towards the start
// edge sends it back to the backlog; a right click asks for its context menu. In a wide window the
// lifted row can be carried over to the backlog beside the list.
Item {
    id: row

    required property int index
    required property string taskId
    required property string title
    required property bool done
    required property bool important
    required property bool urgent
    required property var priorityLevel
    required property int estimatedMinutes
    required property bool isStart
    required property string reorderKey

    // The row is being lifted; `dragCentre` is where its middle is, in the row's own coordinates.
    readonly property bool held: mouse.held
    readonly property real dragCentre: content.y + content.height / 2
    property bool current: false

    signal doneToggled(bool done)
    signal opened()
    signal dropped(real centreY)
    signal swipedAway()
    signal carriedAcross()
    signal importantToggled(bool important)
    signal urgentToggled(bool urgent)
    signal levelChosen(var level)
    // A right click at `at`, in the row's coordinates.
    signal menuRequested(point at)

    objectName: reorderKey
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: content.implicitHeight
    z: held ? 10 : 0
    onHeldChanged: {
        if (held && TaskDrag.enabled)
            TaskDrag.start(taskId, title, "today", mouse.mapToItem(null, mouse.mouseX, mouse.mouseY))
        else if (!held && TaskDrag.taskId === taskId)
            TaskDrag.finish()
    }

    // What shows while the row is swiped away.
    Rectangle {
        anchors.fill: parent
        radius: Theme.listRowRadius
        color: Theme.secondaryContainer
        visible: content.x < 0

        MaterialIcon {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            icon: Icons.inbox
            color: Theme.onSecondaryContainer
        }
    }

    Rectangle {
        id: content
        width: row.width
        implicitHeight: Math.max(56, layout.implicitHeight + 16)
        height: implicitHeight
        radius: Theme.listRowRadius
        color: row.held ? Theme.surfaceContainerHigh : Theme.surface
        border.width: row.current && row.ListView.view && row.ListView.view.activeFocus ? 2 : 0
        border.color: Theme.primary

        Behavior on x {
            enabled: !mouse.pressed
            NumberAnimation { duration: 150 }
        }

        // Start marker tint.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.primary
            opacity: 0.05
            visible: row.isStart
        }

        // Quadrant border.
        Rectangle {
            objectName: "quadrantBorder"
            width: 4
            height: parent.height - 16
            radius: 2
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            color: TaskFormat.quadrantColor(row.important, row.urgent)
            opacity: row.done ? 0.25 : 1
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => row.menuRequested(content.mapToItem(row, eventPoint.position))
        }

        TodayTaskMouseArea {
            id: mouse
            anchors.fill: parent
            target: content
            onTapped: row.opened()
            onReleasedHeld: {
                if (TaskDrag.taskId === row.taskId && TaskDrag.finish())
                    row.carriedAcross()
                else
                    row.dropped(row.dragCentre)
            }
            onHeldMoved: position => TaskDrag.moveTo(position)
            onSwipedAway: row.swipedAway()
        }

        RowLayout {
            id: layout
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 8
            spacing: 4

            CheckBox {
                objectName: "doneBox"
                checked: row.done
                focusPolicy: Qt.NoFocus
                Accessible.name: row.title
                onToggled: row.doneToggled(checkState === Qt.Checked)
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 2

                AppText {
                    objectName: "startMarker"
                    visible: row.isStart
                    text: qsTr("Start here").toUpperCase()
                    color: Theme.primary
                    font.weight: 800
                    font.pixelSize: 10
                    font.letterSpacing: 1.2
                }

                AppText {
                    objectName: "taskTitle"
                    Layout.fillWidth: true
                    text: row.title
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Theme.fontWeightSemiBold
                    font.strikeout: row.done
                    lineHeight: 1.3
                    color: row.done ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b,
                                              Theme.disabledContentOpacity)
                                    : Theme.onSurface
                }

                DurationLabel {
                    visible: row.estimatedMinutes > 0
                    minutes: row.estimatedMinutes
                }
            }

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
        }
    }
}
