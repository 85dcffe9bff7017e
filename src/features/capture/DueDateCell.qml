import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// One day of the due-date calendar; the selected day is a filled circle.
Rectangle {
    id: cell

    required property var model
    required property date date
    property date selectedDate
    property int shownMonth
    property bool selectable: true
    readonly property bool isSelected: date.getFullYear() === selectedDate.getFullYear()
                                       && date.getMonth() === selectedDate.getMonth()
                                       && date.getDate() === selectedDate.getDate()

    signal chosen()

    implicitWidth: 40
    implicitHeight: 40
    radius: width / 2
    color: isSelected ? Theme.primary : "transparent"
    opacity: selectable ? 1 : Theme.disabledContentOpacity

    AppText {
        anchors.centerIn: parent
        text: cell.date.getDate()
        color: cell.isSelected ? Theme.onPrimary
                               : (cell.date.getMonth() === cell.shownMonth ? Theme.onSurface : Theme.outline)
        font.weight: cell.model.today ? Theme.fontWeightBold : Theme.fontWeightMedium
    }

    MouseArea {
        anchors.fill: parent
        enabled: cell.selectable
        onClicked: cell.chosen()
    }
}
