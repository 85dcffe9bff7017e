import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Data
import Tavrel.Controls
import Tavrel.Trash

// Deleted tasks, most recently deleted first, each with when it went and "Restore". Escape closes.
FocusScope {
    id: screen

    signal closeRequested()

    readonly property alias controller: controller

    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: event => {
        screen.closeRequested()
        event.accepted = true
    }

    TrashController {
        id: controller
        objectName: "trashController"
        providers: Providers
        onRestored: message => SnackBar.show(message)
        onFailed: message => SnackBar.showFailure(message)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            implicitHeight: Theme.topBarHeight
            background: Rectangle { color: Theme.surface }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 4

                IconButton {
                    objectName: "trashCloseButton"
                    iconCode: Icons.arrowBack
                    iconColor: Theme.onSurface
                    name: qsTr("Back")
                    onClicked: screen.closeRequested()
                }
                TopBarTitle {
                    text: qsTr("Trash")
                    Layout.fillWidth: true
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: controller.loading
                running: visible
            }

            AppText {
                objectName: "trashError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: controller.errorText !== ""
                text: controller.errorText
                color: Theme.error
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            EmptyState {
                objectName: "trashEmpty"
                anchors.fill: parent
                visible: controller.loaded && controller.rows.length === 0
                title: qsTr("The trash is empty")
                message: qsTr("Deleted tasks collect here. Restore brings one back where it was.")
            }

            ListView {
                id: list
                objectName: "trashList"
                anchors.fill: parent
                visible: controller.loaded && controller.rows.length > 0
                clip: true
                topMargin: 8
                bottomMargin: 8
                model: controller.rows
                ScrollBar.vertical: ScrollBar {}

                delegate: Item {
                    id: row

                    required property var modelData

                    width: ListView.view.width
                    implicitHeight: Math.max(56, texts.implicitHeight + 16)

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 24
                        anchors.rightMargin: 16
                        spacing: 12

                        ColumnLayout {
                            id: texts
                            Layout.fillWidth: true
                            spacing: 2

                            AppText {
                                objectName: "trashTitle"
                                Layout.fillWidth: true
                                text: row.modelData.title
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            AppText {
                                Layout.fillWidth: true
                                text: row.modelData.deleted
                                color: Theme.onSurfaceVariant
                                font.pixelSize: Theme.bodySmallSize
                                elide: Text.ElideRight
                            }
                        }
                        M3Button {
                            objectName: "restoreButton"
                            variant: "text"
                            text: qsTr("Restore")
                            onClicked: screen.controller.restore(row.modelData.id) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
