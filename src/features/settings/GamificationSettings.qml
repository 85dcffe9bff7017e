import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Streak and points on or off and, while on, the holiday mode that protects the streak up to a day.
ColumnLayout {
    id: section

    property bool enabledSetting: true
    property bool holidayActive: false
    property string pauseEndText
    property date pickerFrom: new Date()
    property date pickerInitial: new Date()
    property date pickerTo: new Date()
    readonly property alias picker: picker

    signal enabledToggled(bool enabled)
    signal holidayChosen(date until)
    signal holidayEnded()

    spacing: 0

    SettingsTile {
        objectName: "gamificationRow"
        Layout.fillWidth: true
        title: qsTr("Streak & points")
        subtitle: qsTr("Show gentle motivation in the header")
        clickable: true
        onClicked: section.enabledToggled(!section.enabledSetting)

        SettingsSwitch {
            id: toggle
            objectName: "gamificationSwitch"
            checked: section.enabledSetting
            Accessible.name: qsTr("Streak & points")
            onToggled: {
                section.enabledToggled(checked)
                checked = Qt.binding(() => section.enabledSetting)
            }
        }
    }

    SettingsTile {
        objectName: "holidayRow"
        visible: section.enabledSetting
        Layout.fillWidth: true
        title: qsTr("Holiday mode")
        subtitle: section.holidayActive ? qsTr("Streak protected until ") + section.pauseEndText
                                        : qsTr("Off – streak runs as usual")
        clickable: true
        onClicked: picker.pick(section.pickerInitial)

        MaterialIcon {
            visible: !section.holidayActive
            icon: Icons.beachAccess
            color: Theme.onSurfaceVariant
            width: 40
            height: 40
        }
        IconButton {
            objectName: "endHolidayButton"
            visible: section.holidayActive
            iconCode: Icons.close
            name: qsTr("End holiday mode")
            showToolTip: true
            onClicked: section.holidayEnded()
        }
    }

    DatePickerDialog {
        id: picker
        objectName: "holidayDatePicker"
        from: section.pickerFrom
        to: section.pickerTo
        onDateChosen: day => section.holidayChosen(day)
    }
}
