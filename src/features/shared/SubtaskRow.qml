import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// What one step shows: its checkbox, its title (struck through and muted when done; F2 or a double
// click edits it) and a small button that deletes it. Reports; it changes nothing itself.
Rectangle {
    id: row

    property var step: ({})
    property bool editing: false

    signal toggled(bool done)
    signal renamed(string title)
    signal deleted()

    function startEditing() {
        editor.text = step.title
        editing = true
        editor.forceActiveFocus()
        editor.selectAll()
    }

    function finishEditing(keep) {
        if (!editing)
            return
        editing = false
        const title = editor.text.trim()
        if (keep && title !== "" && title !== step.title)
            renamed(title)
    }

    implicitHeight: 44 + (limitHint.visible ? limitHint.implicitHeight + 6 : 0)
    radius: 12
    color: Theme.surfaceContainerLow

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        height: 44
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4

        CheckBox {
            objectName: "doneBox"
            checked: !!row.step.done
            focusPolicy: Qt.StrongFocus
            Accessible.name: row.step.title || ""
            onToggled: {
                const done = checked
                checked = Qt.binding(() => !!row.step.done)
                row.toggled(done)
            }
        }

        AppText {
            objectName: "titleText"
            visible: !row.editing
            Layout.fillWidth: true
            text: row.step.title || ""
            elide: Text.ElideRight
            font.strikeout: !!row.step.done
            color: row.step.done ? Theme.onSurfaceVariant : Theme.onSurface
        }

        TextInput {
            id: editor
            objectName: "titleEditor"
            visible: row.editing
            Layout.fillWidth: true
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMediumSize
            font.weight: Theme.fontWeightMedium
            color: Theme.onSurface
            selectionColor: Theme.primaryContainer
            selectedTextColor: Theme.onPrimaryContainer
            clip: true
            maximumLength: ControlRules.maxTitleLength
            onAccepted: row.finishEditing(true)
            onActiveFocusChanged: if (!activeFocus) row.finishEditing(true)
            Keys.onEscapePressed: event => {
                row.finishEditing(false)
                event.accepted = true
            }
        }

        IconButton {
            objectName: "deleteButton"
            implicitWidth: 32
            implicitHeight: 32
            iconCode: Icons.close
            iconSize: 16
            iconColor: Theme.outline
            name: qsTr("Delete step")
            onClicked: row.deleted()
        }
    }

    TitleLimitHint {
        id: limitHint
        anchors.top: layout.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        leftPadding: layout.x + editor.x
        rightPadding: 12
        visible: row.editing && limitHint.reached
        length: editor.length
    }
}
