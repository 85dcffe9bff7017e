import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Triage

// The start of rapid sort: the two modes over the current backlog.
Page {
    id: page

    required property TriageController controller
    readonly property alias levelSheet: levelSheet

    signal closeRequested()

    objectName: "triageStartPage"
    focus: true
    background: Rectangle { color: Theme.surface }

    StackView.onActivated: forceActiveFocus()
    Keys.onEscapePressed: page.closeRequested()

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
                onClicked: page.closeRequested()
            }
            TopBarTitle {
                text: qsTr("Rapid sort")
                Layout.fillWidth: true
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.controller.loading
        running: visible
    }

    AppText {
        objectName: "loadError"
        anchors.fill: parent
        anchors.margins: 24
        visible: !page.controller.loading && page.controller.errorText !== ""
        text: page.controller.errorText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    EmptyState {
        objectName: "emptyState"
        anchors.fill: parent
        visible: !page.controller.loading && page.controller.errorText === ""
                 && page.controller.backlogCount === 0
        title: qsTr("Nothing to sort here.")
    }

    Flickable {
        anchors.fill: parent
        visible: !page.controller.loading && page.controller.backlogCount > 0
        contentHeight: modes.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: modes
            x: 16
            y: 16
            width: Math.min(parent.width - 32, 640)
            spacing: 12

            AppText {
                text: qsTr("Run through your tasks fast — one tap each.")
                color: Theme.onSurfaceVariant
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
                Layout.bottomMargin: 4
            }
            TriageModeCard {
                objectName: "assignCard"
                iconCode: Icons.flag
                title: qsTr("Assign priority")
                subtitle: qsTr("Give each task A, B, C or D")
                Layout.fillWidth: true
                onClicked: page.controller.startAssigning()
            }
            TriageModeCard {
                objectName: "fineSortCard"
                iconCode: Icons.sort
                title: qsTr("Fine-sort")
                subtitle: qsTr("Set the rank within one priority")
                active: page.controller.fineSortAvailable
                Layout.fillWidth: true
                onClicked: levelSheet.open()
            }
        }
    }

    TriageLevelSheet {
        id: levelSheet
        levels: page.controller.levels
        onLevelChosen: level => page.controller.startFineSort(level)
    }
}
