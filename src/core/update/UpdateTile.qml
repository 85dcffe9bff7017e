import QtQuick
import Tavrel.Controls
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Update

// The settings screen's update row: checks whenever the user asks (the row or its refresh button),
// regardless of the daily schedule and of "Later". A found version is offered for download in the
// system browser. Starts unchecked each time it is created.
T.ItemDelegate {
    id: tile

    // The update machinery in use: the app's own unless a test hands in another.
    property alias updates: controller.updates
    readonly property alias controller: controller

    implicitWidth: 360
    implicitHeight: Math.max(56, row.implicitHeight + 16)
    leftPadding: 16
    rightPadding: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: qsTr("Update")
    Accessible.description: subtitle.text
    onClicked: {
        if (!controller.checking)
            controller.requestCheck()
    }

    UpdateTileController {
        id: controller
        updates: UpdateContext
    }

    // Laid out where the content item would be, but as a child: the items inside have ids, which a
    // content item would have to build at once instead of deferred.
    RowLayout {
        id: row
        x: tile.leftPadding
        y: tile.topPadding
        width: tile.availableWidth
        height: tile.availableHeight
        spacing: 12

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true

            Text {
                text: qsTr("Update")
                color: Theme.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyLargeSize
                font.weight: Theme.fontWeightMedium
                Layout.fillWidth: true
            }
            Text {
                id: subtitle
                objectName: "updateSubtitle"
                text: {
                    if (controller.checking)
                        return qsTr("Checking …")
                    if (controller.updateAvailable)
                        return qsTr("Version %1 is available").arg(controller.version)
                    return controller.checked ? qsTr("tavrel is up to date") : qsTr("Check for updates")
                }
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodyMediumSize
                font.weight: Theme.fontWeightMedium
                Layout.fillWidth: true
            }
        }

        T.AbstractButton {
            id: refresh
            objectName: "refreshButton"
            visible: !controller.updateAvailable
            enabled: !controller.checking
            implicitWidth: 40
            implicitHeight: 40
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Check for updates")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Check for updates")
            ToolTip.delay: 500
            onClicked: controller.requestCheck()

            contentItem: Text {
                text: Icons.refresh
                font.family: Theme.iconFontFamily
                font.pixelSize: Theme.iconSize
                color: Theme.onSurfaceVariant
                opacity: refresh.enabled ? 1 : Theme.disabledContentOpacity
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: width / 2
                color: Theme.onSurfaceVariant
                opacity: !refresh.enabled ? 0 : (refresh.pressed ? Theme.pressedStateOpacity
                                                                 : (refresh.hovered ? Theme.hoverStateOpacity : 0))
            }
        }

        Button {
            id: download
            objectName: "downloadButton"
            visible: controller.updateAvailable
            implicitHeight: 40
            leftPadding: 16
            rightPadding: 16
            text: qsTr("Download")
            onClicked: controller.download()
            contentItem: Text {
                text: download.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelLargeSize
                font.weight: Theme.fontWeightSemiBold
                color: Theme.onPrimary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: Theme.buttonRadius
                color: Theme.primary
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: Theme.onPrimary
                    opacity: download.pressed ? Theme.pressedStateOpacity
                                              : download.hovered ? Theme.hoverStateOpacity : 0
                }
            }
        }
    }

    background: Rectangle {
        color: tile.pressed || tile.hovered ? Theme.onSurface : "transparent"
        opacity: tile.pressed ? Theme.pressedStateOpacity : Theme.hoverStateOpacity
        border.width: tile.visualFocus ? 2 : 0
        border.color: Theme.primary
    }
}
