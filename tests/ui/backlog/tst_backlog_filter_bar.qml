import QtQuick
import QtTest
import Tavrel.Backlog

// The project chips run past a narrow window; a desktop user reaches them with the wheel and Tab.
Item {
    id: root
    width: 320
    height: 120

    BacklogFilterBar {
        id: bar
        width: root.width
        projects: [
            { id: "p1", name: "Umzug nach Leipzig" },
            { id: "p2", name: "Steuererklärung" },
            { id: "p3", name: "Gartenhaus" },
            { id: "p4", name: "Fotobuch für Oma" }
        ]
    }

    TestCase {
        name: "BacklogFilterBar"
        when: windowShown

        function init() {
            bar.contentX = 0
        }

        function test_wheelMovesTheChipsSideways() {
            verify(bar.contentWidth > bar.width)
            mouseWheel(bar, bar.width / 2, bar.height / 2, 0, -240)
            tryVerify(() => bar.contentX > 0)
            mouseWheel(bar, bar.width / 2, bar.height / 2, 0, 10000)
            tryCompare(bar, "contentX", 0)
        }

        function test_tabRevealsTheFocusedChip() {
            const last = findChild(bar, "priorityOrderChip")
            verify(last)
            last.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => last.x + last.width <= bar.contentX + bar.width)
            const first = findChild(bar, "allChip")
            first.forceActiveFocus(Qt.TabFocusReason)
            tryCompare(bar, "contentX", 0)
        }
    }
}
