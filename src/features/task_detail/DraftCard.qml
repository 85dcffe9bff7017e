import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// An AI draft waiting on the task: selectable text, Discard, and Into the note.
Rectangle {
    id: card

    property string draft

    signal discardRequested()
    signal intoNoteRequested()

    implicitHeight: column.implicitHeight + 32
    radius: Theme.cardRadius
    color: Theme.surfaceContainerHighest

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8

        RowLayout {
            spacing: 8
            MaterialIcon {
                icon: Icons.drafts
                size: 20
                color: Theme.primary
            }
            AppText {
                text: qsTr("AI draft")
                font.weight: Theme.fontWeightBold
            }
        }

        TextEdit {
            objectName: "draftText"
            text: card.draft
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            color: Theme.onSurface
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            M3Button {
                objectName: "discardDraftButton"
                variant: "text"
                text: qsTr("Discard")
                onClicked: card.discardRequested()
            }
            M3Button {
                objectName: "draftIntoNoteButton"
                variant: "text"
                text: qsTr("Into the note")
                onClicked: card.intoNoteRequested()
            }
        }
    }
}
