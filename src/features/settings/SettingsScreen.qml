import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.Update
import Tavrel.Settings
import Tavrel.Auth

// How the day is planned, the time per weekday, the end of the day, streak and holiday mode,
// language and appearance, updates and the legal pages. Every control writes at once; what is
// shown is always what the store holds. Back or Escape ask to close the screen.
Page {
    id: screen

    readonly property alias controller: settings
    readonly property alias scroller: scroller

    // Asks whoever shows the screen to close it, or to show the account screen.
    signal closeRequested()
    signal accountRequested()

    objectName: "settingsScreen"
    focus: true
    background: Rectangle { color: Theme.surface }
    // Switches and radio buttons in the appearance's colour, also where no window sets it.
    Material.accent: Theme.primary
    Keys.onEscapePressed: closeRequested()

    SettingsController {
        id: settings
        providers: Providers
    }

    AccountController {
        id: account
        providers: Providers
        onFailed: message => SnackBar.showFailure(message)
        onSignedOut: screen.closeRequested()
    }

    header: SettingsTopBar {
        onBackRequested: screen.closeRequested()
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            width: Math.min(scroller.width, 720)
            x: (scroller.width - width) / 2
            spacing: 0

            SectionLabel {
                text: qsTr("Plan the day by")
                Layout.fillWidth: true
            }
            PlanningModeChoice {
                objectName: "planningModeChoice"
                mode: settings.planningMode
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 4
                onModeChosen: mode => settings.choosePlanningMode(mode)
            }

            SettingsTile {
                objectName: "dailyLimitRow"
                visible: settings.planningMode === "count"
                Layout.fillWidth: true
                title: qsTr("Daily limit")

                IconButton {
                    objectName: "dailyLimitMinus"
                    iconCode: Icons.remove
                    name: qsTr("Fewer")
                    enabled: settings.canDecreaseDailyLimit
                    onClicked: settings.decreaseDailyLimit()
                }
                AppText {
                    objectName: "dailyLimitValue"
                    text: settings.dailyLimit
                    width: 32
                    height: 40
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.titleMediumSize
                    font.weight: Theme.fontWeightSemiBold
                }
                IconButton {
                    objectName: "dailyLimitPlus"
                    iconCode: Icons.add
                    name: qsTr("More")
                    onClicked: settings.increaseDailyLimit()
                }
            }

            SettingsTile {
                objectName: "dailyBudgetRow"
                visible: settings.planningMode === "time"
                Layout.fillWidth: true
                title: qsTr("Daily time budget")

                ComboBox {
                    objectName: "budgetBox"
                    implicitContentWidthPolicy: ComboBox.WidestText
                    model: settings.budgetChoices
                    textRole: "label"
                    valueRole: "value"
                    currentIndex: settings.budgetIndex
                    font.family: Theme.fontFamily
                    Accessible.name: qsTr("Daily time budget")
                    onActivated: index => settings.chooseDailyBudget(valueAt(index))
                }
            }

            SettingsDivider {}

            AvailableTimeSection {
                objectName: "availableTime"
                Layout.fillWidth: true
                weeklyMinutes: settings.weeklyMinutes
                weekdayNames: settings.weekdayNames
                bufferMinutes: settings.bufferMinutes
                onWeekdayStepped: (day, minutes) => settings.setWeekdayMinutes(day, minutes)
                onBufferStepped: minutes => settings.setBufferMinutes(minutes)
            }

            SettingsDivider {}

            SectionLabel {
                text: qsTr("At the end of the day")
                Layout.fillWidth: true
            }
            ButtonGroup { id: carryOverGroup }
            Repeater {
                model: [
                    { value: "manual", text: qsTr("Pull them fresh") },
                    { value: "auto", text: qsTr("Carry over automatically") }
                ]
                RadioButton {
                    id: carryOverButton
                    required property var modelData
                    objectName: "carryOver_" + modelData.value
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    text: modelData.text
                    font.family: Theme.fontFamily
                    // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
                    // unqualified (6.5 brings ComponentBehavior).
                    ButtonGroup.group: carryOverGroup // qmllint disable unqualified
                    checked: settings.carryOverMode === modelData.value // qmllint disable unqualified
                    onToggled: {
                        settings.chooseCarryOverMode(modelData.value) // qmllint disable unqualified
                        checked = Qt.binding(() => settings.carryOverMode === carryOverButton.modelData.value)
                    }
                }
            }

            SettingsDivider {}

            GamificationSettings {
                objectName: "gamificationSettings"
                Layout.fillWidth: true
                enabledSetting: settings.gamificationEnabled
                holidayActive: settings.holidayModeActive
                pauseEndText: settings.pauseEndText
                pickerFrom: settings.holidayFirstDate
                pickerInitial: settings.holidayInitialDate
                pickerTo: settings.holidayLastDate
                onEnabledToggled: enabled => settings.setGamificationEnabled(enabled)
                onHolidayChosen: until => settings.startHolidayMode(until)
                onHolidayEnded: settings.endHolidayMode()
            }

            SettingsDivider {}

            SettingsTile {
                objectName: "languageRow"
                Layout.fillWidth: true
                title: qsTr("Language")

                ComboBox {
                    id: languageBox

                    readonly property var choices: [
                        { value: "", text: qsTr("System default") },
                        { value: "de", text: "Deutsch" },
                        { value: "en", text: "English" }
                    ]

                    objectName: "languageBox"
                    implicitContentWidthPolicy: ComboBox.WidestText
                    model: choices
                    textRole: "text"
                    valueRole: "value"
                    // Looked up in the list itself: indexOfValue() does not re-run once the
                    // entries are in, so it could miss a value that was there from the start.
                    currentIndex: Math.max(0, choices.findIndex(choice => choice.value === settings.locale))
                    font.family: Theme.fontFamily
                    Accessible.name: qsTr("Language")
                    onActivated: index => settings.chooseLocale(valueAt(index))
                }
            }

            SettingsDivider {}

            SectionLabel {
                text: qsTr("Appearance")
                Layout.fillWidth: true
            }
            Flickable {
                objectName: "appearanceStrip"
                Layout.fillWidth: true
                Layout.preferredHeight: 132
                contentWidth: cards.implicitWidth + 32
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: cards
                    x: 16
                    y: 8
                    spacing: 12

                    Repeater {
                        model: [
                            { appearance: "warm", label: qsTr("Warm") },
                            { appearance: "frisch", label: qsTr("Fresh") },
                            { appearance: "edel", label: qsTr("Refined") }
                        ]
                        AppearanceCard {
                            required property var modelData
                            objectName: "appearanceCard_" + modelData.appearance
                            appearance: modelData.appearance
                            label: modelData.label
                            selected: settings.appearance === modelData.appearance // qmllint disable unqualified
                            onClicked: settings.chooseAppearance(modelData.appearance) // qmllint disable unqualified
                        }
                    }
                }
            }

            SettingsDivider {}

            ColumnLayout {
                objectName: "accountBlock"
                visible: account.signedIn
                enabled: !account.busy
                spacing: 0
                Layout.fillWidth: true

                SectionLabel {
                    text: qsTr("Account")
                    Layout.fillWidth: true
                }
                SettingsTile {
                    objectName: "accountRow"
                    Layout.fillWidth: true
                    clickable: true
                    opensPage: true
                    leadingIcon: Icons.accountCircle
                    title: qsTr("Account")
                    subtitle: account.email
                    onClicked: screen.accountRequested()
                }
                SettingsTile {
                    objectName: "signOutRow"
                    Layout.fillWidth: true
                    clickable: true
                    leadingIcon: Icons.logout
                    title: qsTr("Sign out")
                    onClicked: account.signOut()
                }
                SettingsTile {
                    objectName: "deleteAccountRow"
                    Layout.fillWidth: true
                    clickable: true
                    leadingIcon: Icons.deleteIcon
                    titleColor: Theme.error
                    title: qsTr("Delete account")
                    onClicked: deleteDialog.open()
                }
                SettingsDivider {}
            }

            UpdateTile {
                objectName: "updateTile"
                Layout.fillWidth: true
            }
            LinkTile {
                objectName: "privacyRow"
                Layout.fillWidth: true
                title: qsTr("Privacy policy")
                url: settings.privacyUrl
            }
            LinkTile {
                objectName: "legalNoticeRow"
                Layout.fillWidth: true
                title: qsTr("Legal notice")
                url: settings.legalNoticeUrl
            }
            AppText {
                objectName: "buildLine"
                Layout.fillWidth: true
                leftPadding: 16
                rightPadding: 16
                topPadding: 16
                text: settings.buildLine
                color: Theme.outline
                font.pixelSize: Theme.bodySmallSize
            }
        }
    }

    DeleteAccountDialog {
        id: deleteDialog
        onFinished: deleted => {
            if (deleted)
                screen.closeRequested()
        }
    }
}
