import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrel.Theme
import Tavrel.Controls

ApplicationWindow {
    id: window

    width: 480
    height: 860
    minimumWidth: 360
    minimumHeight: 560
    // Shown once it stands where the user left it, so that it does not jump there.
    visible: false
    title: "tavrel"
    color: Theme.surface

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    font.family: Theme.fontFamily

    StartupGate {
        anchors.fill: parent
    }

    SnackBarHost {}
}
