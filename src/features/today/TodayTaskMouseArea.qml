import QtQuick

// The gestures of a task row on `target` (the row's moving content): a tap, a long press that lifts
// the row so it follows the pointer vertically, and a horizontal swipe towards the start edge that
// sends it away once it passes 40 % of the width. A lifted row reports the pointer in the window's
// coordinates, for carrying it to the other list.
MouseArea {
    id: area

    required property Item target
    property bool held: false
    property bool swiping: false
    property point start

    signal tapped()
    signal releasedHeld()
    signal heldMoved(point scenePosition)
    signal swipedAway()

    preventStealing: held || swiping
    pressAndHoldInterval: 450

    // In the coordinates of the target's parent, which stays put while the target moves.
    function still(event) {
        return area.mapToItem(target.parent, event.x, event.y)
    }

    onPressed: event => {
        start = still(event)
        swiping = false
    }
    onPressAndHold: {
        if (swiping)
            return
        held = true
    }
    onPositionChanged: event => {
        const point = still(event)
        const dx = point.x - start.x
        const dy = point.y - start.y
        if (held) {
            target.y = dy
            heldMoved(area.mapToItem(null, event.x, event.y))
            return
        }
        if (!swiping && dx < -12 && Math.abs(dx) > Math.abs(dy))
            swiping = true
        if (swiping)
            target.x = Math.min(0, dx)
    }
    onReleased: {
        if (held) {
            releasedHeld()
        } else if (swiping && -target.x > target.width * 0.4) {
            target.x = -target.width
            swipedAway()
            return
        }
        reset()
    }
    onCanceled: reset()
    onClicked: {
        if (!held && !swiping)
            tapped()
    }

    function reset() {
        held = false
        swiping = false
        target.x = 0
        target.y = 0
    }
}
