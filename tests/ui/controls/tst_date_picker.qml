import QtQuick
import QtTest
import Tavrel.Controls

Item {
    id: root
    width: 480
    height: 720

    Component {
        id: pickerComponent
        DatePickerDialog {}
    }

    TestCase {
        name: "DatePicker"
        when: windowShown

        function openPicker(properties, day) {
            const picker = createTemporaryObject(pickerComponent, root, properties)
            picker.pick(day)
            tryCompare(picker, "opened", true)
            return picker
        }

        function sameDay(actual, expected) {
            return actual.getFullYear() === expected.getFullYear() && actual.getMonth() === expected.getMonth()
                && actual.getDate() === expected.getDate()
        }

        // The day cell of the shown grid for a day, found by its date.
        function cell(picker, day) {
            const grid = findChild(picker.contentItem, "monthGrid")
            const cells = grid.contentItem.children
            for (let i = 0; i < cells.length; ++i) {
                if (cells[i].date !== undefined && sameDay(cells[i].date, day))
                    return cells[i]
            }
            return null
        }

        function test_keys_data() {
            const from = new Date(2026, 0, 10)
            const to = new Date(2026, 3, 10)
            return [
                { tag: "right moves a day", pages: false, start: new Date(2026, 2, 17), keys: [Qt.Key_Right],
                  selected: new Date(2026, 2, 18), month: 2 },
                { tag: "down moves a week", pages: false, start: new Date(2026, 2, 17), keys: [Qt.Key_Down],
                  selected: new Date(2026, 2, 24), month: 2 },
                { tag: "left stops at the first day", pages: false, start: from, keys: [Qt.Key_Left],
                  selected: from, month: 0 },
                { tag: "down across the month shows the next", pages: true, start: new Date(2026, 2, 28),
                  keys: [Qt.Key_Down], selected: new Date(2026, 3, 4), month: 3 },
                { tag: "page down carries the day to a shorter month", pages: false, start: new Date(2026, 0, 31),
                  keys: [Qt.Key_PageDown], selected: new Date(2026, 1, 28), month: 1 },
                { tag: "page down past the last day does nothing", pages: false, start: new Date(2026, 2, 17),
                  keys: [Qt.Key_PageDown], selected: new Date(2026, 2, 17), month: 2 },
                { tag: "paging months keeps the day", pages: true, start: new Date(2026, 2, 17),
                  keys: [Qt.Key_PageDown, Qt.Key_PageDown], selected: new Date(2026, 2, 17), month: 4 },
                { tag: "paging back keeps the day", pages: true, start: new Date(2026, 2, 17),
                  keys: [Qt.Key_PageUp], selected: new Date(2026, 2, 17), month: 1 },
            ].map(row => Object.assign(row, { from: from, to: to }))
        }

        function test_keys(data) {
            const picker = openPicker({ from: data.from, to: data.to, pagesMonths: data.pages }, data.start)
            for (const key of data.keys)
                keyClick(key)
            verify(sameDay(picker.selected, data.selected), picker.selected.toDateString())
            compare(picker.month, data.month)
            compare(picker.year, 2026)
        }

        // OK reports the day alone, whatever time of day it was opened with.
        function test_enterReportsTheDay() {
            const picker = openPicker({}, new Date(2026, 2, 17, 15, 30))
            const chosen = []
            picker.dateChosen.connect(day => chosen.push(day))
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            tryCompare(picker, "visible", false)
            compare(chosen.length, 1)
            compare(chosen[0].getTime(), new Date(2026, 2, 18).getTime())
        }

        function test_escapeReportsNothing() {
            const picker = openPicker({}, new Date(2026, 2, 17))
            const chosen = []
            picker.dateChosen.connect(day => chosen.push(day))
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Escape)
            tryCompare(picker, "visible", false)
            compare(chosen.length, 0)
        }

        function test_opensOnTodayWithoutADay() {
            const picker = openPicker({}, null)
            verify(sameDay(picker.selected, new Date()))
            compare(picker.month, new Date().getMonth())
        }

        function test_clicks_data() {
            return [
                { tag: "a day in range is chosen", pages: false, day: new Date(2026, 2, 20),
                  selected: new Date(2026, 2, 20), month: 2 },
                { tag: "a day before the range is not", pages: false, day: new Date(2026, 2, 9),
                  selected: new Date(2026, 2, 17), month: 2 },
                { tag: "the next month's day turns the page", pages: false, day: new Date(2026, 3, 2),
                  selected: new Date(2026, 3, 2), month: 3 },
                { tag: "paging months: the page stays", pages: true, day: new Date(2026, 3, 2),
                  selected: new Date(2026, 3, 2), month: 2 },
            ]
        }

        function test_clicks(data) {
            const picker = openPicker({ from: new Date(2026, 2, 10), to: new Date(2026, 5, 10), pagesMonths: data.pages },
                                      new Date(2026, 2, 17))
            const target = cell(picker, data.day)
            verify(target, "no cell for " + data.day.toDateString())
            mouseClick(target)
            verify(sameDay(picker.selected, data.selected), picker.selected.toDateString())
            compare(picker.month, data.month)
        }

        // Paging months, the arrows stop at the range's ends; moving the day, they stay usable.
        function test_monthArrows_data() {
            return [
                { tag: "paging, first month", pages: true, start: new Date(2026, 2, 17), previous: false, next: true },
                { tag: "paging, last month", pages: true, start: new Date(2026, 4, 17), previous: true, next: false },
                { tag: "moving the day, first month", pages: false, start: new Date(2026, 2, 17), previous: true,
                  next: true },
            ]
        }

        function test_monthArrows(data) {
            const picker = openPicker({ from: new Date(2026, 2, 10), to: new Date(2026, 4, 20), pagesMonths: data.pages },
                                      data.start)
            compare(findChild(picker.contentItem, "previousMonth").enabled, data.previous)
            compare(findChild(picker.contentItem, "nextMonth").enabled, data.next)
        }

        function test_titleFollowsTheShownMonth() {
            const picker = openPicker({}, new Date(2026, 2, 17))
            const title = findChild(picker.contentItem, "monthTitle")
            compare(title.text, "March 2026")
            mouseClick(findChild(picker.contentItem, "nextMonth"))
            compare(title.text, "April 2026")
            verify(sameDay(picker.selected, new Date(2026, 3, 17)))
        }
    }
}
