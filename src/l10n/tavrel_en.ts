<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
    <name>PlanningTexts</name>
    <message numerus="yes">
        <source>Learned from %n similar tasks</source>
        <translation>
            <numerusform>Learned from %n similar task</numerusform>
            <numerusform>Learned from %n similar tasks</numerusform>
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
    <message numerus="yes">
        <source>&quot;%1&quot; has never had a turn – %n waiting there.</source>
        <translation>
            <numerusform>&quot;%1&quot; has never had a turn – %n waiting there.</numerusform>
            <numerusform>&quot;%1&quot; has never had a turn – %n waiting there.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Nothing from &quot;%1&quot; for %2 days – %n still waiting there.</source>
        <translation>
            <numerusform>Nothing from &quot;%1&quot; for %2 days – %n still waiting there.</numerusform>
            <numerusform>Nothing from &quot;%1&quot; for %2 days – %n still waiting there.</numerusform>
        </translation>
    </message>
</context>
</TS>
