import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Data
import Tavrel.Controls
import Tavrel.Capture

// Writing down new tasks, several in a row: Enter saves and the sheet stays open with an empty title.
// Every task lands in the backlog.
BottomSheet {
    id: sheet

    readonly property alias controller: capture
    // Opened where the backlog is out of sight: each saved task says where it went, with a button
    // that asks to show it there.
    property bool announceSaves: false

    signal showInBacklogRequested(string taskId)

    // The text typed before the sheet opened, which starts its title.
    property string startText

    function show() {
        open()
    }

    // Opens with `text` already typed in the title, the caret after it.
    function openWith(text) {
        startText = text
        open()
    }

    objectName: "quickCaptureSheet"
    onAboutToShow: {
        capture.reset()
        capture.title = startText
        startText = ""
        // The field takes the keys as soon as the sheet has focus, not only once it stands open:
        // the letters typed right after the first one would otherwise go astray.
        titleField.focus = true
    }
    onOpened: {
        titleField.forceActiveFocus()
        titleField.cursorPosition = titleField.length
    }

    QuickCaptureController {
        id: capture
        objectName: "quickCaptureController"
        providers: Providers
        onFailed: message => SnackBar.showFailure(message)
        onSaved: (taskId, title) => {
            if (sheet.announceSaves)
                SnackBar.showWithAction(qsTr("“%1” added to your backlog").arg(title), qsTr("Show"),
                                        () => sheet.showInBacklogRequested(taskId), 6000, "captured")
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheet.opened
        onActivated: sheet.save()
    }

    function save() {
        capture.save()
        titleField.forceActiveFocus()
    }

    RowLayout {
        width: parent.width
        spacing: 12

        CaptureTextField {
            id: titleField
            objectName: "captureTitle"
            Layout.fillWidth: true
            placeholderText: qsTr("What needs doing?")
            text: capture.title
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeyDone
            onTextEdited: capture.title = text
            onAccepted: sheet.save()
        }

        Button {
            id: saveButton
            objectName: "captureSave"
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTr("Save")
            onClicked: sheet.save()

            contentItem: MaterialIcon {
                icon: Icons.arrowUpward
                color: Theme.onPrimary
            }
            background: Rectangle {
                radius: 14
                color: Theme.primary
                border.width: saveButton.visualFocus ? 2 : 0
                border.color: Theme.onSurface
            }
        }
    }

    TitleLimitHint {
        width: parent.width
        leftPadding: 16
        length: titleField.length
    }

    Row {
        spacing: 0

        M3Button {
            objectName: "detailsToggle"
            variant: "text"
            text: qsTr("Details")
            iconCode: capture.detailsExpanded ? Icons.expandLess : Icons.expandMore
            onClicked: capture.toggleDetails()
        }

        Rectangle {
            objectName: "detailsDot"
            visible: capture.detailsDot
            width: 8
            height: 8
            radius: 4
            color: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    CaptureDetails {
        objectName: "captureDetails"
        width: parent.width
        visible: capture.detailsExpanded
        controller: capture
    }
}
