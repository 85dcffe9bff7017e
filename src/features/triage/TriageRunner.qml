import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Triage

// The card runner: one task at a time, decided by a tap or a single key. It holds the keyboard focus
// while shown; its buttons never take it, so Space and the letters always reach the runner.
Page {
    id: page

    required property TriageRunnerController runner

    signal closeRequested()

    objectName: "triageRunner"
    focus: true
    background: Rectangle { color: Theme.surface }

    Component.onCompleted: forceActiveFocus()
    StackView.onActivated: forceActiveFocus()

    Keys.onPressed: event => {
        if (page.runner.handleKey(event.key, event.isAutoRepeat)) {
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            event.accepted = true
            page.closeRequested()
        } else if (page.runner.finished && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            page.closeRequested()
        }
    }

    header: ColumnLayout {
        spacing: 0

        ToolBar {
            implicitHeight: Theme.topBarHeight
            background: Rectangle { color: Theme.surface }
            Layout.fillWidth: true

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
                    onClicked: page.closeRequested()
                }
                TopBarTitle {
                    objectName: "runnerTitle"
                    text: page.runner.fineSort ? qsTr("Fine-sort") + " · " + page.runner.levelLetter
                                               : qsTr("Assign priority")
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                AppText {
                    objectName: "counter"
                    visible: !page.runner.finished
                    text: page.runner.index + " / " + page.runner.count
                    color: Theme.onSurfaceVariant
                }
            }
        }

        Rectangle {
            objectName: "progressLine"
            visible: !page.runner.finished
            color: Theme.surfaceContainerHighest
            implicitHeight: 4
            Layout.fillWidth: true

            Rectangle {
                width: parent.width * page.runner.progress
                height: parent.height
                color: Theme.primary
            }
        }
    }

    TriageCard {
        objectName: "triageCard"
        anchors.fill: parent
        visible: !page.runner.finished
        runner: page.runner
    }

    ColumnLayout {
        objectName: "finishedView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: page.runner.finished
        spacing: 12

        Image {
            source: "qrc:/qt/qml/Tavrel/Controls/tavrel_mark_t.png"
            sourceSize.height: 92
            Layout.preferredHeight: 92
            Layout.preferredWidth: 92
            fillMode: Image.PreserveAspectFit
            opacity: 0.85
            smooth: true
            mipmap: true
            Layout.alignment: Qt.AlignHCenter
        }
        AppText {
            text: qsTr("All done!")
            font.pixelSize: Theme.titleMediumSize
            font.weight: Theme.fontWeightBold
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        AppText {
            objectName: "finishedMessage"
            text: qsTr("%1 tasks sorted.").arg(page.runner.count)
            color: Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        M3Button {
            objectName: "finishButton"
            text: qsTr("Done")
            focusPolicy: Qt.NoFocus
            Layout.alignment: Qt.AlignHCenter
            onClicked: page.closeRequested()
        }
    }
}
