import QtQuick
import QtQuick.Layouts
import Tavrel.Theme

Rectangle {
    Layout.fillWidth: true
    Layout.topMargin: 8
    Layout.bottomMargin: 8
    implicitHeight: Theme.dividerThickness
    color: Theme.divider
}
