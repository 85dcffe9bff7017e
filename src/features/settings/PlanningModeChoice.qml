import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// Two segments: plan the day by the number of tasks or by a time budget.
RowLayout {
    id: choice

    property string mode: "count"

    signal modeChosen(string mode)

    spacing: 0

    component Segment: T.Button {
        id: segment

        required property string value
        property string iconCode
        property bool first: false
        // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
        // unqualified (6.5 brings ComponentBehavior).
        readonly property bool selected: choice.mode === value // qmllint disable unqualified

        Layout.fillWidth: true
        implicitHeight: 40
        implicitWidth: content.implicitWidth + 24
        checkable: true
        checked: selected
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        onClicked: {
            if (!selected)
                choice.modeChosen(value) // qmllint disable unqualified
            checked = Qt.binding(() => segment.selected)
        }

        // The label as a child rather than the content item (the segment has no padding): it has an id,
        // which a content item would have to build at once instead of deferred.
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            MaterialIcon {
                icon: segment.selected ? Icons.check : segment.iconCode
                size: 18
                color: segment.selected ? Theme.onSecondaryContainer : Theme.onSurface
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                text: segment.text
                color: segment.selected ? Theme.onSecondaryContainer : Theme.onSurface
                font.pixelSize: Theme.labelLargeSize
                font.weight: Theme.fontWeightSemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        background: Rectangle {
            radius: height / 2
            color: segment.selected ? Theme.secondaryContainer : "transparent"
            border.width: segment.visualFocus ? 2 : 1
            border.color: segment.visualFocus ? Theme.primary : Theme.outline
            // Square inner corners: the two segments form one pill.
            Rectangle {
                width: parent.radius
                height: parent.height
                x: segment.first ? parent.width - width : 0
                color: parent.color
                border.width: 0
            }
            Rectangle {
                width: 1
                height: parent.height
                x: segment.first ? parent.width - 1 : 0
                color: Theme.outline
            }
            Rectangle {
                width: parent.radius
                height: 1
                x: segment.first ? parent.width - width : 0
                color: Theme.outline
            }
            Rectangle {
                width: parent.radius
                height: 1
                y: parent.height - 1
                x: segment.first ? parent.width - width : 0
                color: Theme.outline
            }
        }
    }

    Segment {
        objectName: "countSegment"
        first: true
        value: "count"
        iconCode: Icons.formatListNumbered
        text: qsTr("Number of tasks")
    }
    Segment {
        objectName: "timeSegment"
        value: "time"
        iconCode: Icons.schedule
        text: qsTr("Time budget")
    }
}
