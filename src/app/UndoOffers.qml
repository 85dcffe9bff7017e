import QtQuick
import Tavrel.Data
import Tavrel.Controls

// Every step the user can take back says so, with the button that does it, and Ctrl+Z / Ctrl+Shift+Z
// take it back and redo it; a text field with the keyboard keeps those keys for its own text.
Item {
    id: offers

    function offerUndo(label) {
        SnackBar.showWithAction(label, qsTr("Undo"), () => undoController.undo(), 5000, "undo")
    }

    UndoController {
        id: undoController
        objectName: "undoController"
        providers: Providers
        onRecorded: label => offers.offerUndo(label)
        onRedone: label => offers.offerUndo(label)
        onUndone: label => SnackBar.showWithAction(qsTr("Undone: %1").arg(label), qsTr("Redo"),
                                                   () => undoController.redo(), 5000, "undo")
        onFailed: message => SnackBar.showFailure(message)
    }

    // Qt 6.4's lint does not know QKeySequence's standard keys.
    Shortcut {
        sequences: [StandardKey.Undo] // qmllint disable unqualified
        enabled: undoController.canUndo
        onActivated: undoController.undo()
    }

    Shortcut {
        sequences: [StandardKey.Redo] // qmllint disable unqualified
        enabled: undoController.canRedo
        onActivated: undoController.redo()
    }
}
