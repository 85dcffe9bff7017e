import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.Duel

// "Where to start?": today's most pressing tasks, two at a time, until one is left to start with.
// focusRequested comes after the winner has been moved to the top of the day.
Page {
    id: screen

    readonly property alias controller: controller

    signal closeRequested()
    signal focusRequested()

    objectName: "duelScreen"
    focus: true
    background: Rectangle { color: Theme.surface }

    Component.onCompleted: forceActiveFocus()
    StackView.onActivated: forceActiveFocus()

    Keys.onPressed: event => {
        if (event.isAutoRepeat)
            return
        if (controller.handleKey(event.key)) {
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            event.accepted = true
            screen.closeRequested()
        }
    }

    DuelController {
        id: controller
        providers: Providers
        onFocusReady: screen.focusRequested()
        onFailed: message => SnackBar.showFailure(message)
    }

    header: ToolBar {
        implicitHeight: Theme.topBarHeight
        background: Rectangle { color: Theme.surface }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4

            IconButton {
                objectName: "backButton"
                iconCode: Icons.arrowBack
                iconColor: Theme.onSurface
                name: qsTr("Back")
                focusPolicy: Qt.NoFocus
                onClicked: screen.closeRequested()
            }
            TopBarTitle {
                text: qsTr("Where to start?")
                Layout.fillWidth: true
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: controller.view === DuelController.Loading
        running: visible
    }

    AppText {
        objectName: "loadError"
        anchors.fill: parent
        anchors.margins: 24
        visible: controller.view === DuelController.Error
        text: controller.errorText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    EmptyState {
        objectName: "emptyState"
        anchors.fill: parent
        visible: controller.view === DuelController.Empty
        title: qsTr("Ready to focus")
        message: qsTr("Nothing in focus yet — pull tasks into your day first.")
    }

    ColumnLayout {
        objectName: "duelView"
        anchors.fill: parent
        anchors.margins: 16
        visible: controller.view === DuelController.Duel
        spacing: 12

        AppText {
            text: qsTr("Which matters more?")
            font.pixelSize: Theme.titleMediumSize
            font.weight: Theme.fontWeightBold
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        DuelCard {
            objectName: "upperCard"
            task: controller.upper
            Layout.fillWidth: true
            Layout.fillHeight: true
            onClicked: controller.pickUpper()
        }
        AppText {
            text: "•••"
            color: Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        DuelCard {
            objectName: "lowerCard"
            task: controller.lower
            Layout.fillWidth: true
            Layout.fillHeight: true
            onClicked: controller.pickLower()
        }
    }

    DuelResult {
        objectName: "resultView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: controller.view === DuelController.Result
        task: controller.upper
        busy: controller.busy
        onFocusClicked: controller.startFocus()
        onCloseClicked: screen.closeRequested()
    }
}
