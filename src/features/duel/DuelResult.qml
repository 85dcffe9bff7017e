import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// The duel's outcome: the task to start with, and the way into focus.
ColumnLayout {
    id: result

    // {taskId, title, important, urgent}
    property var task: ({})
    property bool busy: false

    signal focusClicked()
    signal closeClicked()

    spacing: 12

    AppText {
        text: qsTr("Start with this")
        font.pixelSize: Theme.labelLargeSize
        color: Theme.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        Layout.fillWidth: true
    }
    PriorityDot {
        diameter: 16
        important: result.task.important ?? false
        urgent: result.task.urgent ?? false
        Layout.alignment: Qt.AlignHCenter
    }
    AppText {
        objectName: "winnerTitle"
        text: result.task.title ?? ""
        font.pixelSize: Theme.headlineSmallSize
        font.weight: Theme.fontWeightBold
        horizontalAlignment: Text.AlignHCenter
        // A few lines at most, so a long title leaves the buttons below in view.
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    M3Button {
        objectName: "focusButton"
        text: qsTr("Start in focus")
        iconCode: Icons.playArrow
        enabled: !result.busy
        focusPolicy: Qt.NoFocus
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        onClicked: result.focusClicked()
    }
    M3Button {
        objectName: "closeButton"
        variant: "text"
        // The platform's own label, from Qt's translations.
        text: qsTranslate("QPlatformTheme", "Close")
        focusPolicy: Qt.NoFocus
        Layout.alignment: Qt.AlignHCenter
        onClicked: result.closeClicked()
    }
}
