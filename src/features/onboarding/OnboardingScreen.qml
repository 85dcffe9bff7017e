import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Onboarding
import Tavrel.Data

// The single onboarding question. Choosing an answer creates the settings row.
Item {
    id: screen

    OnboardingController {
        id: controller
        providers: Providers
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 0

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("How many tasks do you want to take on each day?")
            color: Theme.onSurface
            font.pixelSize: Theme.headlineSmallSize
            font.weight: Theme.fontWeightSemiBold
        }

        Item { Layout.preferredHeight: 32 }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16

            Repeater {
                model: controller.answers

                delegate: AnswerButton {
                    required property int modelData
                    value: modelData
                    // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
                    // unqualified (6.5 brings ComponentBehavior).
                    suggested: modelData === controller.suggestedAnswer // qmllint disable unqualified
                    focus: suggested
                    onClicked: controller.choose(modelData) // qmllint disable unqualified
                }
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: controller.errorText.length > 0
            text: controller.errorText
            color: Theme.error
        }
    }
}
