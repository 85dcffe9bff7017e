import QtQuick
import Tavrel.Controls

// A filled circle in the colour of the quadrant of the two flags. Diameters in use: 10 on list rows,
// 12 in triage, 14 and 16 in the duel, 18 in focus.
Rectangle {
    property bool important: false
    property bool urgent: false
    property real diameter: 10

    implicitWidth: diameter
    implicitHeight: diameter
    radius: diameter / 2
    color: TaskFormat.quadrantColor(important, urgent)
}
