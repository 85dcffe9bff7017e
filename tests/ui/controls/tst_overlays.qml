import QtQuick
import QtTest
import Tavrel.Controls

Item {
    id: root
    width: 400
    height: 600

    Component {
        id: snackBar
        SnackBarHost {
            queue: SnackBarQueue {}
        }
    }

    Component {
        id: windowSnackBar
        SnackBarHost {}
    }

    Component {
        id: sheet
        BottomSheet {
            property alias block: block
            Rectangle {
                id: block
                width: parent.width
                height: 100
                color: "gray"
            }
        }
    }

    TestCase {
        name: "Overlays"
        when: windowShown

        function test_snackBarShowsOneAtATimeInOrder() {
            const host = createTemporaryObject(snackBar, root)
            const seen = []
            host.queue.currentChanged.connect(() => seen.push(host.text))
            host.show("eins", 80)
            host.show("zwei", 80)
            host.show("drei", 80)
            compare(host.text, "eins")
            verify(host.visible)
            compare(host.queue.waiting, 2)
            tryCompare(host, "text", "", 2000)
            compare(seen, ["eins", "zwei", "drei", ""])
            tryCompare(host, "visible", false)
        }

        function test_snackBarFailurePrefixAndClick() {
            const host = createTemporaryObject(snackBar, root)
            host.showFailure("disk full", 60000)
            host.show("next", 60000)
            compare(host.text, "That did not work: disk full")
            tryCompare(host, "opened", true)
            mouseClick(findChild(host.contentItem, "snackBarText") || host.contentItem)
            compare(host.text, "next")
            verify(host.visible)
        }

        // Screens send to the window's queue; the one host of the window shows it.
        function test_screensReachTheWindowsSnackBar() {
            const host = createTemporaryObject(windowSnackBar, root)
            SnackBar.showFailure("disk full", 60000)
            compare(host.text, "That did not work: disk full")
            tryCompare(host, "opened", true)
            SnackBar.queue.clear()
            tryCompare(host, "visible", false)
        }

        function test_sheetClosesOnEscape() {
            const shown = createTemporaryObject(sheet, root)
            shown.open()
            tryCompare(shown, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(shown, "visible", false)
        }

        function test_sheetHeightIsCappedAndScrolls() {
            const shown = createTemporaryObject(sheet, root, { maxHeightShare: 0.5 })
            shown.open()
            tryCompare(shown, "opened", true)
            const scroller = findChild(shown.contentItem, "sheetScroller")
            verify(shown.height < 300, "a short sheet keeps its own height: " + shown.height)
            verify(scroller.contentHeight <= scroller.height)

            shown.block.height = 1000
            tryCompare(shown, "height", 300)
            verify(scroller.contentHeight > scroller.height)
            shown.close()
            tryCompare(shown, "visible", false)
        }

        function test_sheetDragHandle() {
            const shown = createTemporaryObject(sheet, root)
            shown.open()
            tryCompare(shown, "opened", true)
            const handle = findChild(shown.contentItem, "dragHandle")
            compare(handle.width, 32)
            compare(handle.height, 4)
            shown.close()
        }
    }
}
