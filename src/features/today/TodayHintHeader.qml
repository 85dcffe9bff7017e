import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Today

// The first item of today's list: at most one hint card, or nothing.
Item {
    id: header

    required property TodayController controller
    readonly property int kind: controller.hintKind
    readonly property bool shown: kind !== TodayHint.None

    signal showBacklog()

    implicitHeight: shown ? card.implicitHeight + 12 : 0
    visible: shown

    Rectangle {
        id: card
        objectName: "hintCard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 4
        implicitHeight: column.implicitHeight + 24
        radius: 14
        color: Theme.surfaceContainerLow
        border.width: 1
        border.color: Theme.outlineVariant

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 12
            spacing: 4

            RowLayout {
                spacing: 10
                Layout.fillWidth: true

                MaterialIcon {
                    Layout.alignment: Qt.AlignTop
                    icon: {
                        switch (header.kind) {
                        case TodayHint.LoadTooMuch:
                            return Icons.trendingDown
                        case TodayHint.LoadSpareTime:
                            return Icons.spa
                        case TodayHint.DominantProject:
                            return Icons.donutSmall
                        case TodayHint.NeglectedGoal:
                            return Icons.flag
                        case TodayHint.NeglectedProject:
                            return Icons.schedule
                        }
                        return ""
                    }
                    size: 18
                    color: Theme.onSurfaceVariant
                }

                AppText {
                    objectName: "hintText"
                    Layout.fillWidth: true
                    text: header.controller.hintText
                    wrapMode: Text.Wrap
                    lineHeight: 1.3
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                M3Button {
                    objectName: "hintDismiss"
                    variant: "text"
                    text: qsTr("It's fine")
                    onClicked: header.controller.dismissHint()
                }

                M3Button {
                    objectName: "hintApply"
                    visible: header.kind === TodayHint.LoadTooMuch
                    variant: "tonal"
                    implicitHeight: 40
                    text: qsTr("Apply")
                    onClicked: header.controller.applyHint()
                }

                M3Button {
                    objectName: "hintShow"
                    visible: header.kind === TodayHint.NeglectedGoal || header.kind === TodayHint.NeglectedProject
                    variant: "tonal"
                    implicitHeight: 40
                    text: qsTr("Show")
                    onClicked: header.showBacklog()
                }
            }
        }
    }
}
