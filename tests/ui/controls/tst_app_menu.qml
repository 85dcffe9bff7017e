import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls

Item {
    width: 600
    height: 400

    AppMenu {
        id: menu

        MenuItem {
            id: longEntry
            checkable: true
            text: "Eigene Reihenfolge, wie zuletzt gezogen"
        }
        MenuItem {
            text: "Neueste"
        }
    }

    TestCase {
        name: "AppMenu"
        when: windowShown

        function test_entriesAreNotCutOff() {
            menu.open()
            tryCompare(menu, "opened", true)
            verify(longEntry.implicitWidth > 200)
            verify(longEntry.width >= longEntry.implicitWidth)
            menu.close()
        }
    }
}
