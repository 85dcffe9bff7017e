import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Every shared control once, for a person to look at. `page` picks what is open on top.
ApplicationWindow {
    id: window

    property string page: "controls"
    readonly property date now: new Date(2025, 5, 11, 8, 0)
    readonly property var steps: [
        { id: "a", title: "Angebot lesen", done: true, position: 1 },
        { id: "b", title: "Fragen notieren", done: true, position: 2 },
        { id: "c", title: "Rückruf vereinbaren", done: false, position: 3 }
    ]

    property bool ready: false

    width: 900
    height: 980
    visible: true
    color: Theme.surface
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    font.family: Theme.fontFamily

    component Caption: AppText {
        font.pixelSize: Theme.labelSmallSize
        color: Theme.outline
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 32

        ColumnLayout {
            Layout.preferredWidth: 400
            Layout.alignment: Qt.AlignTop
            spacing: 14

            Caption { text: "PriorityDot 10 / 12 / 14 / 16 / 18, PriorityQuickEdit" }
            Row {
                spacing: 10
                PriorityDot { important: true; urgent: true; diameter: 10 }
                PriorityDot { important: true; diameter: 12 }
                PriorityDot { urgent: true; diameter: 14 }
                PriorityDot { diameter: 16 }
                PriorityDot { important: true; urgent: true; diameter: 18 }
                PriorityQuickEdit { id: quickEdit; important: true; level: 2; dotSize: 12 }
                PriorityQuickEdit { urgent: true; dotSize: 10 }
            }
            Caption { text: "PriorityLegend" }
            PriorityLegend {}
            PriorityLevelPicker { Layout.fillWidth: true; level: 2 }
            DurationPicker { Layout.fillWidth: true; minutes: 60 }
            Caption { text: "DurationChipsRow, DurationLabel" }
            DurationChipsRow { Layout.fillWidth: true; minutes: 30 }
            Row {
                spacing: 16
                DurationLabel { minutes: 45 }
                DurationLabel { minutes: 90 }
                DurationLabel { minutes: 120 }
            }
            Caption { text: "MinutesStepper" }
            MinutesStepper { Layout.fillWidth: true; label: "Mo"; value: 240; upperBound: 960 }
            MinutesStepper { Layout.fillWidth: true; label: "Di"; value: 0; upperBound: 960 }
            RecurrenceField { Layout.fillWidth: true; rule: "custom"; interval: 3 }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 14

            Caption { text: "DueChip" }
            Flow {
                Layout.fillWidth: true
                spacing: 14
                DueChip { now: window.now; dueDate: new Date(2025, 5, 10) }
                DueChip { now: window.now; dueDate: new Date(2025, 5, 6) }
                DueChip { now: window.now; dueDate: new Date(2025, 5, 11) }
                DueChip { now: window.now; dueDate: new Date(2025, 5, 12) }
                DueChip { now: window.now; dueDate: new Date(2025, 5, 14) }
            }
            Caption { text: "StreakChip" }
            Row {
                spacing: 10
                StreakChip { streak: 6; totalPoints: 320 }
                StreakChip { streak: 0; totalPoints: 40 }
                StreakChip { streak: 2; totalPoints: 120; holiday: true }
            }
            Caption { text: "M3Button, Chip" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                M3Button { text: "Filled"; variant: "filled" }
                M3Button { text: "Tonal"; variant: "tonal"; iconCode: Icons.add }
                M3Button { text: "Outlined"; variant: "outlined" }
                M3Button { text: "Text"; variant: "text" }
                M3Button { text: "Off"; enabled: false }
                Chip { text: "Chip" }
                Chip { text: "Selected"; selected: true }
            }
            SubtaskSection { Layout.fillWidth: true; steps: window.steps }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 300
                radius: Theme.cardRadius
                color: Theme.surfaceContainerLow
                EmptyState {
                    anchors.fill: parent
                    title: "Nichts geplant für heute"
                    message: "Hol dir Aufgaben aus dem Backlog oder lege eine neue an."
                    buttonText: "Zum Backlog"
                }
            }
        }
    }

    BottomSheet {
        id: sheet
        maxHeightShare: 0.6
        onOpened: window.ready = true
        AppText {
            text: "BottomSheet"
            font.pixelSize: Theme.titleLargeSize
            font.weight: Theme.fontWeightBold
        }
        MinutesStepper { width: parent.width; label: "Zeit"; value: 480; upperBound: 960 }
        DurationChipsRow { width: parent.width; minutes: 120 }
        RecurrenceField { width: parent.width; rule: "weekly" }
    }

    SnackBarHost {}

    PriorityLegendDialog {
        id: legend
        onOpened: quickEdit.menu.popup(quickEdit, 0, quickEdit.height)
    }

    Connections {
        target: quickEdit.menu
        function onOpened() { window.ready = true }
    }


    Timer {
        interval: 300
        running: true
        onTriggered: {
            if (window.page === "overlays") {
                SnackBar.showFailure("Netzwerk nicht erreichbar", 60000)
                sheet.open()
            } else if (window.page === "menus") {
                legend.show()
            } else {
                window.ready = true
            }
        }
    }
}
