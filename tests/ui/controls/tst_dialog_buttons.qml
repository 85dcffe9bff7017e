import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls
import Tavrel.Testing

Item {
    width: 400
    height: 400

    Dialog {
        footer: DialogButtons {
            id: buttons
            standardButtons: Dialog.Ok | Dialog.Cancel
        }
    }

    TestCase {
        name: "DialogButtons"
        when: windowShown

        function cleanup() {
            TestLanguage.apply("en")
        }

        function test_standardButtonsFollowTheLanguage() {
            const cancelText = () => buttons.standardButton(DialogButtonBox.Cancel).text
            compare(cancelText(), "Cancel")
            TestLanguage.apply("de")
            compare(cancelText(), "Abbrechen")
            verify(buttons.standardButton(DialogButtonBox.Ok) !== null)
            TestLanguage.apply("en")
            compare(cancelText(), "Cancel")
        }
    }
}
