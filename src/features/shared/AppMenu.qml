import QtQuick
import QtQuick.Controls

// A menu as wide as its widest entry: the stock one keeps to 200 px and cuts longer entries off
// ("Eigene Reihenfol…").
Menu {
    id: menu

    width: {
        let widest = implicitWidth
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry)
                widest = Math.max(widest, entry.implicitWidth + leftPadding + rightPadding)
        }
        return widest
    }
}
