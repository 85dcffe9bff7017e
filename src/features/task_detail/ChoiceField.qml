import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// A labelled drop-down over `choices` ({id, name}); the entry whose id equals `currentId` is shown.
// Choosing reports the entry's id.
ColumnLayout {
    id: field

    property string label
    property var choices: []
    property string currentId

    signal chosen(string id)

    spacing: 4

    FieldLabel { text: field.label }

    ComboBox {
        id: box
        objectName: field.objectName + "Box"
        Layout.fillWidth: true
        model: field.choices
        textRole: "name"
        valueRole: "id"
        font.family: Theme.fontFamily
        Accessible.name: field.label
        currentIndex: Math.max(0, field.choices.findIndex(choice => choice.id === field.currentId))
        onActivated: index => {
            field.chosen(field.choices[index].id)
            currentIndex = Qt.binding(() => Math.max(0, field.choices.findIndex(c => c.id === field.currentId)))
        }
    }
}
