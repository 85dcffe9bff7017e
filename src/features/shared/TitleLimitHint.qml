import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// Under a title field: why it takes no more characters, shown while `length` is at the limit.
AppText {
    property int length: 0
    readonly property bool reached: length >= ControlRules.maxTitleLength

    objectName: "titleLimitHint"
    visible: reached
    text: qsTr("Titles are limited to %1 characters").arg(ControlRules.maxTitleLength)
    font.pixelSize: Theme.bodySmallSize
    color: Theme.onSurfaceVariant
    wrapMode: Text.Wrap
}
