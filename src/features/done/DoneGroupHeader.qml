import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// A day's label on the left, the number of its tasks on the right.
Item {
    id: header

    property string label
    property int count

    implicitHeight: 44

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12

        AppText {
            objectName: "dayLabel"
            Layout.fillWidth: true
            text: header.label
            elide: Text.ElideRight
            font.pixelSize: Theme.titleSmallSize
            font.weight: Theme.fontWeightBold
        }
        AppText {
            objectName: "dayCount"
            text: header.count
            color: Theme.outline
        }
    }
}
