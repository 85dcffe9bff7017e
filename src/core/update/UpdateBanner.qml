import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Update

// The strip at the bottom of the home shell that offers a newer version. Hidden until the
// automatic check, run after the first frame, announces one.
Rectangle {
    id: banner

    // The update machinery in use: the app's own unless a test hands in another.
    property alias updates: controller.updates

    implicitHeight: content.implicitHeight + 16
    visible: controller.visible
    color: Theme.secondaryContainer

    component BannerButton: Button {
        id: button

        property bool filled: false

        implicitHeight: 40
        leftPadding: 16
        rightPadding: 16
        contentItem: Text {
            text: button.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.labelLargeSize
            font.weight: Theme.fontWeightSemiBold
            color: button.filled ? Theme.onPrimary : Theme.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: Theme.buttonRadius
            color: button.filled ? Theme.primary : "transparent"

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: button.filled ? Theme.onPrimary : Theme.primary
                opacity: button.pressed ? Theme.pressedStateOpacity
                                        : button.hovered ? Theme.hoverStateOpacity : 0
            }
        }
    }

    UpdateBannerController {
        id: controller
        updates: UpdateContext
    }

    Component.onCompleted: controller.checkAfterFirstFrame(Window.window)

    RowLayout {
        id: content

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        // The home shell's floating add button sits here.
        anchors.rightMargin: 84
        spacing: 12

        Text {
            text: "system_update"
            font.family: Theme.iconFontFamily
            font.pixelSize: Theme.iconSize
            color: Theme.onSecondaryContainer
        }

        Text {
            objectName: "message"
            Layout.fillWidth: true
            text: qsTr("Version %1 is available").arg(controller.version)
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            color: Theme.onSecondaryContainer
        }

        BannerButton {
            objectName: "laterButton"
            text: qsTr("Later")
            onClicked: controller.snooze()
        }

        BannerButton {
            objectName: "downloadButton"
            filled: true
            text: qsTr("Download")
            onClicked: controller.download()
        }
    }
}
