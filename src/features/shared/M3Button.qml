import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrel.Theme

// A Material 3 button: variant "filled", "tonal", "outlined" or "text". Colours come from Theme;
// the stock 6.4 Material button is the older design with a fixed radius and a shadow.
T.Button {
    id: button

    property string variant: "filled"
    property string iconCode
    // The label's colour where the button has no container (a destructive action takes the error
    // colour).
    property color accent: Theme.primary
    // Shown on hover, and told to screen readers beside the label.
    property string toolTip
    // A small button inside a list row: 32 high, with the smaller label.
    property bool compact: false

    readonly property bool hasContainer: variant === "filled" || variant === "tonal"
    readonly property bool large: (variant === "filled" || variant === "tonal") && !compact
    readonly property color labelColor: {
        if (!enabled)
            return Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, Theme.disabledContentOpacity)
        if (variant === "filled")
            return Theme.onPrimary
        return variant === "tonal" ? Theme.onSecondaryContainer : button.accent
    }

    implicitHeight: compact ? 32 : (variant === "text" ? 40 : Theme.buttonHeight)
    implicitWidth: Math.max(compact ? 48 : 64, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: variant === "text" || compact ? 12 : 24
    rightPadding: compact && iconCode !== "" ? 16 : leftPadding
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.description: toolTip
    ToolTip.visible: toolTip !== "" && hovered
    ToolTip.text: toolTip
    ToolTip.delay: 500

    // Centred, so that a button stretched across a column keeps its label in the middle.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: 8

            MaterialIcon {
                visible: button.iconCode !== ""
                icon: button.iconCode
                size: 18
                color: button.labelColor
                anchors.verticalCenter: parent.verticalCenter
            }

            AppText {
                text: button.text
                color: button.labelColor
                font.pixelSize: button.large ? Theme.filledButtonLabelSize : Theme.outlinedButtonLabelSize
                font.weight: button.large ? Theme.filledButtonLabelWeight : Theme.outlinedButtonLabelWeight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        radius: Theme.buttonRadius
        color: {
            if (!button.hasContainer)
                return "transparent"
            if (!button.enabled)
                return Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b,
                               Theme.disabledContainerOpacity)
            return button.variant === "filled" ? Theme.primary : Theme.secondaryContainer
        }
        border.width: button.visualFocus ? 2 : (button.variant === "outlined" ? Theme.outlinedButtonBorderWidth : 0)
        border.color: button.visualFocus ? Theme.primary : Theme.outlineVariant

        // State layer in the label's colour.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.labelColor
            opacity: !button.enabled ? 0 : (button.pressed ? Theme.pressedStateOpacity
                                                            : (button.hovered ? Theme.hoverStateOpacity : 0))
        }
    }
}
