import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// The pause/play button, the elapsed time and, when the task has an estimate, "/ " and the estimate.
Row {
    id: row

    property bool running: false
    property string elapsedText
    property string estimateText

    signal toggled()

    spacing: 12

    Rectangle {
        width: 48
        height: 48
        radius: 24
        color: Theme.secondaryContainer
        anchors.verticalCenter: parent.verticalCenter

        IconButton {
            objectName: "pauseButton"
            anchors.fill: parent
            iconCode: row.running ? Icons.pause : Icons.playArrow
            iconSize: 24
            iconColor: Theme.onSecondaryContainer
            name: row.running ? qsTr("Pause") : qsTr("Continue")
            showToolTip: true
            focusPolicy: Qt.TabFocus
            onClicked: row.toggled()
        }
    }

    AppText {
        objectName: "elapsedText"
        text: row.elapsedText
        font.pixelSize: Theme.headlineMediumSize
        font.weight: Theme.fontWeightSemiBold
        anchors.verticalCenter: parent.verticalCenter
    }

    AppText {
        objectName: "estimateText"
        visible: row.estimateText !== ""
        text: row.estimateText
        font.pixelSize: Theme.titleMediumSize
        color: Theme.onSurfaceVariant
        anchors.verticalCenter: parent.verticalCenter
    }
}
