import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.TaskDetail

// What happened to a task, oldest first; nothing at all (no heading) while there is no event.
ColumnLayout {
    id: history

    property string taskId
    readonly property alias count: events.count

    objectName: "taskHistory"
    visible: events.count > 0
    spacing: 8

    TaskHistoryModel {
        id: events
        providers: Providers
        taskId: history.taskId
    }

    AppText {
        text: qsTr("History")
        font.pixelSize: Theme.titleSmallSize
        font.weight: Theme.fontWeightBold
    }

    Repeater {
        model: events

        RowLayout {
            id: entry

            required property string icon
            required property string caption
            required property string body

            objectName: "historyEntry"
            spacing: 12
            Layout.fillWidth: true

            MaterialIcon {
                icon: parent.icon
                size: 18
                color: Theme.onSurfaceVariant
                Layout.alignment: Qt.AlignTop
            }

            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true

                AppText {
                    text: entry.caption
                    font.pixelSize: Theme.bodySmallSize
                    color: Theme.onSurfaceVariant
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                }
                // A renamed entry holds two titles; a long word in one breaks rather than running off.
                AppText {
                    visible: entry.body !== ""
                    text: entry.body
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
