import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// The time left for tasks on each weekday (up to 16 hours) and the buffer kept free (up to 8 hours).
// A column rather than a layout: the help texts' height follows their width, and a layout can keep
// a wrapped text at the height it had while narrower, drawing the buffer's stepper over what follows.
Column {
    id: section

    // Seven minute values, Monday first, and their one-letter names.
    property var weeklyMinutes: [0, 0, 0, 0, 0, 0, 0]
    property var weekdayNames: []
    property int bufferMinutes: 0

    signal weekdayStepped(int day, int minutes)
    signal bufferStepped(int minutes)

    spacing: 4

    component HelpText: AppText {
        x: 16
        width: parent.width - 32
        color: Theme.onSurfaceVariant
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    component Heading: AppText {
        x: 16
        width: parent.width - 32
        topPadding: 8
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
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            x: 16
            width: section.width - 32 // qmllint disable unqualified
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
        x: 16
        width: section.width - 32
        value: section.bufferMinutes
        upperBound: 480
        onValueStepped: minutes => section.bufferStepped(minutes)
    }
}
