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
</TS>
