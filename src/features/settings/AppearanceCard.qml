import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// One appearance as a small preview drawn in its own colours, with its name; the one in force is
// framed in the primary colour and ticked.
T.AbstractButton {
    id: card

    required property string appearance
    property string label
    property bool selected: false

    readonly property var spec: Theme.specOf(appearance)
    readonly property color previewSurface: spec.dark ? spec.darkSurface : spec.lightSurface
    readonly property color previewInk: spec.onSurface

    implicitWidth: 116
    implicitHeight: implicitContentHeight
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checked: selected

    component SampleLine: Row {
        property color stripe
        spacing: 6
        Rectangle {
            width: 3
            height: 10
            radius: 1.5
            color: parent.stripe
        }
        Rectangle {
            width: 56
            height: 6
            radius: 3
            anchors.verticalCenter: parent.verticalCenter
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            color: card.previewInk // qmllint disable unqualified
            opacity: 0.35
        }
    }

    contentItem: ColumnLayout {
        spacing: 8

        Rectangle {
            objectName: "preview"
            Layout.preferredWidth: 116
            Layout.preferredHeight: 78
            radius: 12
            color: card.previewSurface
            border.width: card.selected ? 2.5 : 1
            border.color: card.selected ? Theme.primary : Theme.outlineVariant

            Column {
                x: 12
                y: 12
                spacing: 8

                Row {
                    spacing: 8
                    Rectangle {
                        width: 40
                        height: 8
                        radius: 4
                        color: card.previewInk
                        opacity: 0.6
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Rectangle {
                        objectName: "accent"
                        width: 14
                        height: 14
                        radius: 4
                        color: card.spec.primary
                    }
                }
                SampleLine { stripe: "#C0392B" }
                SampleLine { stripe: "#E08C00" }
            }
        }

        RowLayout {
            spacing: 4
            Layout.alignment: Qt.AlignHCenter

            MaterialIcon {
                visible: card.selected
                icon: Icons.checkCircle
                size: 16
                color: Theme.primary
            }
            AppText {
                text: card.label
                color: card.selected ? Theme.primary : Theme.onSurface
                font.weight: card.selected ? Theme.fontWeightSemiBold : Theme.fontWeightMedium
            }
        }
    }

    background: Rectangle {
        color: "transparent"
        radius: 12
        border.width: card.visualFocus ? 2 : 0
        border.color: Theme.primary
    }
}
