import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// A calendar and how the due date stands relative to today; nothing while it is quiet (no due
// date, or more than three days away). In the error colour when overdue.
Row {
    id: chip

    property var dueDate: null
    // The moment the state is judged at; screens pass their own clock.
    property date now: new Date()
    readonly property var info: TaskFormat.dueInfo(dueDate, now)
    readonly property bool overdue: info.state === "overdue"
    readonly property string text: {
        switch (info.state) {
        case "overdue":
            return info.days === -1 ? qsTr("Due yesterday") : qsTr("Due %1 days ago").arg(-info.days)
        case "today":
            return qsTr("Due today")
        case "tomorrow":
            return qsTr("Due tomorrow")
        case "soon":
            return qsTr("Due in %1 days").arg(info.days)
        }
        return ""
    }
    readonly property color tint: overdue ? Theme.error : Theme.onSurfaceVariant

    visible: info.state !== "quiet"
    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    MaterialIcon {
        icon: Icons.calendarToday
        size: 13
        color: chip.tint
        anchors.verticalCenter: parent.verticalCenter
    }

    AppText {
        text: chip.text
        font.pixelSize: 12
        color: chip.tint
        anchors.verticalCenter: parent.verticalCenter
    }
}
