import QtQuick

// Opens a fresh delete-account dialog each time, so a second attempt starts from the question.
Item {
    id: offer

    signal deleted()

    function open() {
        loader.active = true
        loader.item.open() // qmllint disable property
    }

    Loader {
        id: loader
        active: false
        sourceComponent: DeleteAccountDialog {
            onFinished: deleted => {
                // Not from inside the dialog's own signal: the dialog goes with the loader.
                Qt.callLater(() => loader.active = false)
                if (deleted)
                    offer.deleted()
            }
        }
    }
}
