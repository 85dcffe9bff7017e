<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>StartupGate</name>
    <message>
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
</context>
<context>
    <name>HomeShell</name>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
</context>
<context>
    <name>AddButton</name>
    <message>
        <source>Add task</source>
        <translation>Add task</translation>
    </message>
</context>
<context>
    <name>CapturePlaceholder</name>
    <message>
        <source>Quick capture</source>
        <translation>Quick capture</translation>
    </message>
</context>
<context>
    <name>OnboardingScreen</name>
    <message>
        <source>How many tasks do you want to take on each day?</source>
        <translation>How many tasks do you want to take on each day?</translation>
    </message>
</context>
<context>
    <name>OnboardingController</name>
    <message>
        <source>That did not work: </source>
        <translation>That did not work: </translation>
    </message>
</context>
<context>
    <name>DueBar</name>
    <message numerus="yes">
        <source>%n task(s) due today or overdue</source>
        <translation>
            <numerusform>%n task is due today or overdue</numerusform>
            <numerusform>%n tasks are due today or overdue</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TodayController</name>
    <message numerus="yes">
        <source>Nothing for “%1” has ever been in a day — %n tasks are waiting there.</source>
        <translation>
            <numerusform>Nothing for “%1” has ever been in a day — %n task is waiting there.</numerusform>
            <numerusform>Nothing for “%1” has ever been in a day — %n tasks are waiting there.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Nothing for “%1” has been in a day for %2 days — %n tasks are still waiting there.</source>
        <translation>
            <numerusform>Nothing for “%1” has been in a day for %2 days — %n task is still waiting there.</numerusform>
            <numerusform>Nothing for “%1” has been in a day for %2 days — %n tasks are still waiting there.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>Version %1 is available</source>
        <translation>Version %1 is available</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>DueChip</name>
    <message>
        <source>Due yesterday</source>
        <translation>Due yesterday</translation>
    </message>
    <message>
        <source>Due %1 days ago</source>
        <translation>Due %1 days ago</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Due today</translation>
    </message>
    <message>
        <source>Due tomorrow</source>
        <translation>Due tomorrow</translation>
    </message>
    <message>
        <source>Due in %1 days</source>
        <translation>Due in %1 days</translation>
    </message>
</context>
<context>
    <name>DurationPicker</name>
    <message>
        <source>Duration (estimate)</source>
        <translation>Duration (estimate)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>IntervalStepper</name>
    <message>
        <source>Fewer days</source>
        <translation>Fewer days</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Every day</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Every %1 days</translation>
    </message>
    <message>
        <source>More days</source>
        <translation>More days</translation>
    </message>
</context>
<context>
    <name>MinutesStepper</name>
    <message>
        <source>Less</source>
        <translation>Less</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>PriorityLegendDialog</name>
    <message>
        <source>Priority colors</source>
        <translation>Priority colors</translation>
    </message>
</context>
<context>
    <name>PriorityLevelPicker</name>
    <message>
        <source>Priority (A/B/C/D)</source>
        <translation>Priority (A/B/C/D)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>PriorityQuickEdit</name>
    <message>
        <source>Change priority</source>
        <translation>Change priority</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Important</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Urgent</translation>
    </message>
</context>
<context>
    <name>RecurrenceField</name>
    <message>
        <source>Repeats</source>
        <translation>Repeats</translation>
    </message>
    <message>
        <source>Ticking it off starts the next round as a new task. This one stays, with its history and its measured time.</source>
        <translation>Ticking it off starts the next round as a new task. This one stays, with its history and its measured time.</translation>
    </message>
</context>
<context>
    <name>SnackBarHost</name>
    <message>
        <source>That did not work: </source>
        <translation>That did not work: </translation>
    </message>
</context>
<context>
    <name>StreakChip</name>
    <message>
        <source>Your progress</source>
        <translation>Your progress</translation>
    </message>
</context>
<context>
    <name>SubtaskRow</name>
    <message>
        <source>Delete step</source>
        <translation>Delete step</translation>
    </message>
</context>
<context>
    <name>SubtaskSection</name>
    <message>
        <source>Steps</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>Add a step</source>
        <translation>Add a step</translation>
    </message>
</context>
<context>
    <name>GoalRowText</name>
    <message numerus="yes">
        <source>last considered %n day(s) ago</source>
        <translation>
            <numerusform>last considered yesterday</numerusform>
            <numerusform>last considered %n days ago</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProgressTexts</name>
    <message numerus="yes">
        <source>%n days in a row</source>
        <translation>
            <numerusform>%n day in a row</numerusform>
            <numerusform>%n days in a row</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n day goals reached</source>
        <translation>
            <numerusform>%n day goal reached</numerusform>
            <numerusform>%n day goals reached</numerusform>
        </translation>
    </message>
</context>
</TS>
