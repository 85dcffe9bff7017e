import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// Which level to fine-sort: one row per level present in the backlog, with its task count.
BottomSheet {
    id: sheet

    // {level, letter, count}, ascending.
    property var levels: []

    signal levelChosen(int level)

    objectName: "levelSheet"

    AppText {
        text: qsTr("Which priority to fine-sort?")
        font.pixelSize: Theme.titleMediumSize
        font.weight: Theme.fontWeightBold
        width: parent.width
        wrapMode: Text.WordWrap
    }

    Repeater {
        model: sheet.levels

        delegate: T.AbstractButton {
            id: levelRow

            required property var modelData

            objectName: "level-" + modelData.letter
            width: parent ? parent.width : implicitWidth
            implicitHeight: 56
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: modelData.letter

            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
                // unqualified (6.5 brings ComponentBehavior).
                sheet.close() // qmllint disable unqualified
                sheet.levelChosen(modelData.level)
            }

            background: Rectangle {
                radius: Theme.listRowRadius
                color: Theme.onSurface
                opacity: levelRow.pressed ? Theme.pressedStateOpacity
                                          : (levelRow.hovered || levelRow.visualFocus ? Theme.hoverStateOpacity : 0)
            }

            contentItem: RowLayout {
                spacing: 16

                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 18
                    color: Theme.secondaryContainer
                    Layout.leftMargin: 8

                    AppText {
                        anchors.centerIn: parent
                        text: levelRow.modelData.letter
                        font.weight: Theme.fontWeightBold
                        color: Theme.onSecondaryContainer
                    }
                }
                AppText {
                    text: levelRow.modelData.letter
                    font.weight: Theme.fontWeightSemiBold
                    Layout.fillWidth: true
                }
                AppText {
                    text: levelRow.modelData.count
                    color: Theme.onSurfaceVariant
                    Layout.rightMargin: 8
                }
            }
        }
    }
}
