import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Triage

// The current card of the runner: what the task is, the question, and the one-tap answers.
Item {
    id: card

    required property TriageRunnerController runner
    readonly property var task: runner.card

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(card.width - 48, 560)
        spacing: 16

        RowLayout {
            spacing: 8
            Layout.alignment: Qt.AlignHCenter

            PriorityDot {
                diameter: 12
                important: card.task.important ?? false
                urgent: card.task.urgent ?? false
            }
            AppText {
                visible: text !== ""
                text: card.task.levelLetter ?? ""
                font.weight: Theme.fontWeightBold
            }
            AppText {
                visible: text !== ""
                text: card.task.projectName ?? ""
                font.weight: Theme.fontWeightSemiBold
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
                Layout.maximumWidth: 280
            }
        }
        AppText {
            objectName: "cardTitle"
            text: card.task.title ?? ""
            font.pixelSize: Theme.headlineSmallSize
            font.weight: Theme.fontWeightBold
            horizontalAlignment: Text.AlignHCenter
            // A few lines at most, so a long title leaves the answers in view.
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        AppText {
            visible: text !== ""
            text: card.task.note ?? ""
            color: Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        AppText {
            objectName: "question"
            text: card.runner.fineSort ? qsTr("How high within %1?").arg(card.runner.levelLetter)
                                       : qsTr("Which priority?")
            color: Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Layout.topMargin: 8
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            Repeater {
                model: card.runner.fineSort
                       ? [{ label: "1", caption: qsTr("High") }, { label: "2", caption: qsTr("Mid") },
                          { label: "3", caption: qsTr("Low") }]
                       : [{ label: "A", caption: "" }, { label: "B", caption: "" },
                          { label: "C", caption: "" }, { label: "D", caption: "" }]

                delegate: TriageChoiceButton {
                    required property var modelData
                    required property int index

                    objectName: "choice-" + modelData.label
                    text: modelData.label
                    caption: modelData.caption
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
                    // unqualified (6.5 brings ComponentBehavior).
                    onClicked: card.runner.fineSort ? card.runner.chooseBucket(index) // qmllint disable unqualified
                                                    : card.runner.chooseLevel(index + 1)
                }
            }
        }
        Flow {
            spacing: 4
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width

            M3Button {
                objectName: "backAction"
                variant: "text"
                iconCode: Icons.undo
                text: qsTr("Back")
                enabled: card.runner.canGoBack
                focusPolicy: Qt.NoFocus
                onClicked: card.runner.back()
            }
            M3Button {
                objectName: "noneAction"
                visible: !card.runner.fineSort
                variant: "text"
                text: qsTr("none")
                focusPolicy: Qt.NoFocus
                onClicked: card.runner.chooseLevel(null)
            }
            M3Button {
                objectName: "doneAction"
                variant: "text"
                iconCode: Icons.check
                text: qsTr("Done")
                focusPolicy: Qt.NoFocus
                onClicked: card.runner.markDone()
            }
            M3Button {
                objectName: "skipAction"
                variant: "text"
                iconCode: Icons.skipNext
                text: qsTr("Skip")
                focusPolicy: Qt.NoFocus
                onClicked: card.runner.skip()
            }
        }
    }
}
