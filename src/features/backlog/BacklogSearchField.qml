import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// The search field: a search icon in front and, while there is text, a clear button behind it.
// Every change of the text is reported at once.
Rectangle {
    id: field

    property alias text: input.text

    signal edited(string text)

    // Takes the keyboard with what is there selected, so typing replaces it.
    function focusInput() {
        input.forceActiveFocus()
        input.selectAll()
    }

    implicitHeight: 48
    radius: height / 2
    color: Theme.surfaceContainerHigh
    border.width: input.activeFocus ? Theme.textFieldFocusedBorderWidth : 0
    border.color: Theme.primary

    MaterialIcon {
        id: searchIcon
        icon: Icons.search
        size: 22
        color: Theme.onSurfaceVariant
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
    }

    TextInput {
        id: input
        objectName: "searchInput"
        anchors.left: searchIcon.right
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLargeSize
        font.weight: Theme.fontWeightMedium
        color: Theme.onSurface
        clip: true
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: qsTr("Search tasks")
        onTextChanged: field.edited(text)
        Keys.onEscapePressed: event => {
            event.accepted = text !== ""
            text = ""
        }

        AppText {
            visible: input.text === ""
            text: qsTr("Search tasks")
            font.pixelSize: Theme.bodyLargeSize
            color: Theme.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    IconButton {
        id: clearButton
        objectName: "clearSearchButton"
        visible: input.text !== ""
        iconCode: Icons.clear
        name: qsTr("Clear search")
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        onClicked: {
            input.text = ""
            input.forceActiveFocus()
        }
    }
}
