import QtQuick
import QtQml.Models
import Tavrel.Theme
import Tavrel.Controls

// The steps in their stored order, dragged after a long press (or moved with Ctrl+Up/Down). A drop
// reports the moved step with the positions of its new neighbours, each null at an end; the order
// on screen follows the store once it has written the move.
ListView {
    id: list

    property var steps: []

    signal toggleRequested(string id, bool done)
    signal renameRequested(string id, string title)
    signal deleteRequested(string id)
    signal moveRequested(string id, var above, var below)

    function requestMove(from, to) {
        if (from === to || from < 0 || from >= steps.length)
            return
        const positions = steps.map(step => step.position)
        const neighbours = ControlRules.neighboursAfterMove(positions, from, to)
        moveRequested(steps[from].id, neighbours.above, neighbours.below)
    }

    implicitHeight: contentHeight
    interactive: false
    spacing: 4

    model: DelegateModel {
        id: visualModel
        model: list.steps

        delegate: MouseArea {
            id: dragArea

            required property var modelData
            required property int index
            property bool held: false

            objectName: "subtask-" + dragArea.modelData.id
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            width: list.width // qmllint disable unqualified
            height: content.implicitHeight
            drag.target: held ? content : undefined
            drag.axis: Drag.YAxis
            activeFocusOnTab: true
            onPressAndHold: held = true
            onReleased: {
                if (!held)
                    return
                held = false
                list.requestMove(dragArea.index, dragArea.DelegateModel.itemsIndex) // qmllint disable unqualified
            }
            onDoubleClicked: content.startEditing()
            Keys.onPressed: event => {
                if (event.modifiers & Qt.ControlModifier && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
                    const to = dragArea.index + (event.key === Qt.Key_Up ? -1 : 1)
                    if (to >= 0 && to < list.steps.length)
                        list.requestMove(dragArea.index, to)
                    event.accepted = true
                } else if (event.key === Qt.Key_F2) {
                    content.startEditing()
                    event.accepted = true
                } else if (event.key === Qt.Key_Delete) {
                    list.deleteRequested(dragArea.modelData.id)
                    event.accepted = true
                }
            }

            SubtaskRow {
                id: content
                width: dragArea.width
                step: dragArea.modelData
                border.width: dragArea.activeFocus ? 2 : 0
                border.color: Theme.primary
                Drag.active: dragArea.held
                Drag.source: dragArea
                Drag.hotSpot.x: width / 2
                Drag.hotSpot.y: height / 2
                onToggled: done => list.toggleRequested(dragArea.modelData.id, done)
                onRenamed: title => list.renameRequested(dragArea.modelData.id, title)
                onDeleted: list.deleteRequested(dragArea.modelData.id) // qmllint disable unqualified

                states: State {
                    when: dragArea.held
                    ParentChange { target: content; parent: list } // qmllint disable unqualified
                    PropertyChanges { target: content; color: Theme.surfaceContainerHigh; z: 2 }
                }
            }

            DropArea {
                anchors.fill: parent
                onEntered: drag => visualModel.items.move(drag.source.DelegateModel.itemsIndex,
                                                          dragArea.DelegateModel.itemsIndex)
            }
        }
    }

    moveDisplaced: Transition {
        NumberAnimation { properties: "y"; duration: 150 }
    }
}
