import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// The time left for tasks on each weekday (up to 16 hours) and the buffer kept free (up to 8 hours).
ColumnLayout {
    id: section

    // Seven minute values, Monday first, and their one-letter names.
    property var weeklyMinutes: [0, 0, 0, 0, 0, 0, 0]
    property var weekdayNames: []
    property int bufferMinutes: 0

    signal weekdayStepped(int day, int minutes)
    signal bufferStepped(int minutes)

    spacing: 4

    component HelpText: AppText {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        color: Theme.onSurfaceVariant
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    component Heading: AppText {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        font.pixelSize: Theme.bodyLargeSize
        wrapMode: Text.Wrap
    }

    Heading { text: qsTr("Time available for tasks per weekday") }
    HelpText {
        text: qsTr("How much time is really left for tasks after meetings and breaks. Optional — with nothing set, nothing is shown.")
    }

    Repeater {
        model: 7
        MinutesStepper {
            required property int index
            objectName: "weekdayStepper" + index
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            label: section.weekdayNames[index] ?? "" // qmllint disable unqualified
            value: section.weeklyMinutes[index] ?? 0 // qmllint disable unqualified
            upperBound: 960
            onValueStepped: minutes => section.weekdayStepped(index, minutes)
        }
    }

    Heading { text: qsTr("Buffer") }
    HelpText {
        text: qsTr("Time you deliberately leave free and do not plan into. Not a task — the room for whatever comes up.")
    }
    MinutesStepper {
        objectName: "bufferStepper"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        value: section.bufferMinutes
        upperBound: 480
        onValueStepped: minutes => section.bufferStepped(minutes)
    }
}
