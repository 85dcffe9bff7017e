import QtQuick
import QtQuick.Shapes
import Tavrel.Theme

// The inbox in outline, for the unselected Backlog destination: the icon font has the filled
// glyph only. Drawn on the icon font's 24-unit grid.
Shape {
    id: icon

    property color color: Theme.onSurfaceVariant

    implicitWidth: Theme.iconSize
    implicitHeight: Theme.iconSize
    antialiasing: true

    ShapePath {
        scale: Qt.size(icon.width / 24, icon.height / 24)
        strokeColor: icon.color
        strokeWidth: 2
        fillColor: "transparent"
        joinStyle: ShapePath.RoundJoin
        capStyle: ShapePath.RoundCap
        PathSvg {
            path: "M6 4 H18 A2 2 0 0 1 20 6 V18 A2 2 0 0 1 18 20 H6 A2 2 0 0 1 4 18 V6 A2 2 0 0 1 6 4 Z"
                  + " M4 14 H9 A3 3 0 0 0 15 14 H20"
        }
    }
}
