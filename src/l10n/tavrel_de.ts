<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AccountController</name>
    <message>
        <source>Signed in.</source>
        <translation>Angemeldet.</translation>
    </message>
    <message>
        <source>Signed in since %1 %2</source>
        <translation>Angemeldet seit %1 %2</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Gespeichert.</translation>
    </message>
    <message>
        <source>Check your inbox – the change only takes effect once confirmed.</source>
        <translation>Schau in dein Postfach – die Änderung gilt erst nach der Bestätigung.</translation>
    </message>
    <message>
        <source>At least 8 characters.</source>
        <translation>Mindestens 8 Zeichen.</translation>
    </message>
    <message>
        <source>Password changed.</source>
        <translation>Passwort geändert.</translation>
    </message>
    <message>
        <source>Other devices signed out.</source>
        <translation>Andere Geräte abgemeldet.</translation>
    </message>
</context>
<context>
    <name>AccountDeletionController</name>
    <message>
        <source>No connection to the server. Nothing was deleted — please try again later.</source>
        <translation>Keine Verbindung zum Server. Es wurde nichts gelöscht — versuch es später noch einmal.</translation>
    </message>
    <message>
        <source>Your sign-in is no longer valid. Sign in again and retry.</source>
        <translation>Deine Anmeldung gilt nicht mehr. Melde dich neu an und versuch es erneut.</translation>
    </message>
    <message>
        <source>Account deletion is not set up on the server yet. Write to %1 and we will delete your account by hand.</source>
        <translation>Die Löschfunktion ist auf dem Server noch nicht eingerichtet. Schreib uns an %1, dann löschen wir dein Konto von Hand.</translation>
    </message>
    <message>
        <source>Something went wrong while deleting. Nothing was deleted. Write to %1 and we will sort it out.</source>
        <translation>Beim Löschen ist etwas schiefgegangen. Es wurde nichts gelöscht. Schreib uns an %1, dann kümmern wir uns darum.</translation>
    </message>
</context>
<context>
    <name>AccountScreen</name>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>You are not signed in.</source>
        <translation>Du bist nicht angemeldet.</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Du</translation>
    </message>
    <message>
        <source>Display name</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>Not set</source>
        <translation>Nicht gesetzt</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Dieses Gerät</translation>
    </message>
    <message>
        <source>Sign out other devices</source>
        <translation>Auf anderen Geräten abmelden</translation>
    </message>
    <message>
        <source>This device stays signed in.</source>
        <translation>Dieses Gerät bleibt angemeldet.</translation>
    </message>
    <message>
        <source>Ending</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Konto löschen</translation>
    </message>
    <message>
        <source>What should we call you?</source>
        <translation>Wie sollen wir dich nennen?</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation>name@beispiel.de</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>All other sessions will end. You stay signed in on this device.</source>
        <translation>Alle anderen Anmeldungen werden beendet. Auf diesem Gerät bleibst du angemeldet.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>AddButton</name>
    <message>
        <source>Add task</source>
        <translation>Aufgabe hinzufügen</translation>
    </message>
</context>
<context>
    <name>AuthError</name>
    <message>
        <source>Wrong email address or password.</source>
        <translation>E-Mail-Adresse oder Passwort stimmt nicht.</translation>
    </message>
    <message>
        <source>Please confirm your email address first: the link is in the mail we sent you.</source>
        <translation>Bitte bestätige zuerst deine E-Mail-Adresse: Der Link steht in der Mail, die wir dir geschickt haben.</translation>
    </message>
    <message>
        <source>This password is too weak. Choose a longer one.</source>
        <translation>Dieses Passwort ist zu schwach. Wähle ein längeres.</translation>
    </message>
    <message>
        <source>An account with this email address already exists.</source>
        <translation>Mit dieser E-Mail-Adresse gibt es schon ein Konto.</translation>
    </message>
    <message>
        <source>The new password is the same as the old one.</source>
        <translation>Das neue Passwort ist dasselbe wie das alte.</translation>
    </message>
    <message>
        <source>Too many attempts. Wait a few minutes, then try again.</source>
        <translation>Zu viele Versuche. Warte ein paar Minuten und versuch es dann noch einmal.</translation>
    </message>
    <message>
        <source>This server does not accept new accounts.</source>
        <translation>Dieser Server nimmt keine neuen Konten an.</translation>
    </message>
    <message>
        <source>Please check the email address and the password.</source>
        <translation>Bitte prüfe E-Mail-Adresse und Passwort.</translation>
    </message>
    <message>
        <source>No connection to the server.</source>
        <translation>Keine Verbindung zum Server.</translation>
    </message>
    <message>
        <source>The server is not answering. Try again in a moment.</source>
        <translation>Der Server antwortet nicht. Versuch es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>The server&apos;s answer could not be read.</source>
        <translation>Die Antwort des Servers war nicht lesbar.</translation>
    </message>
    <message>
        <source>You are not signed in.</source>
        <translation>Du bist nicht angemeldet.</translation>
    </message>
    <message>
        <source>This sign-in link is not valid or was used before. Start the sign-in again.</source>
        <translation>Dieser Anmeldelink ist ungültig oder wurde schon benutzt. Starte die Anmeldung noch einmal.</translation>
    </message>
    <message>
        <source>The browser could not be opened for the sign-in.</source>
        <translation>Der Browser für die Anmeldung ließ sich nicht öffnen.</translation>
    </message>
    <message>
        <source>The server refused the request (HTTP %1).</source>
        <translation>Der Server hat die Anfrage abgelehnt (HTTP %1).</translation>
    </message>
</context>
<context>
    <name>AvailableTimeSection</name>
    <message>
        <source>Time available for tasks per weekday</source>
        <translation>Für Aufgaben verfügbare Zeit je Wochentag</translation>
    </message>
    <message>
        <source>How much time is really left for tasks after meetings and breaks. Optional — with nothing set, nothing is shown.</source>
        <translation>Wie viel Zeit nach Terminen und Pausen wirklich für Aufgaben bleibt. Freiwillig – ohne Angabe wird nichts angezeigt.</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>Puffer</translation>
    </message>
    <message>
        <source>Time you deliberately leave free and do not plan into. Not a task — the room for whatever comes up.</source>
        <translation>Zeit, die du bewusst frei lässt und nicht verplanst. Kein Aufgabenposten – der Raum für das, was dazwischenkommt.</translation>
    </message>
</context>
<context>
    <name>BacklogFilterBar</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppieren</translation>
    </message>
    <message>
        <source>Sort by priority</source>
        <translation>Nach Priorität ordnen</translation>
    </message>
</context>
<context>
    <name>BacklogRow</name>
    <message>
        <source>Mark as done</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Move to today</source>
        <translation>Auf heute legen</translation>
    </message>
</context>
<context>
    <name>BacklogRowMenu</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Mark as done</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Move to today</source>
        <translation>Auf heute legen</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>BacklogScreen</name>
    <message>
        <source>A clear head</source>
        <translation>Kopf frei</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message>
        <source>Your backlog is empty — capture what&apos;s on your mind.</source>
        <translation>Dein Backlog ist leer — erfass, was dir im Kopf herumgeht.</translation>
    </message>
    <message>
        <source>No tasks match your search.</source>
        <translation>Keine Aufgabe passt zur Suche.</translation>
    </message>
</context>
<context>
    <name>BacklogSearchField</name>
    <message>
        <source>Search tasks</source>
        <translation>Aufgaben suchen</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
</context>
<context>
    <name>BacklogTopBar</name>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Rapid sort</source>
        <translation>Blitz-Sortierung</translation>
    </message>
    <message>
        <source>Priority colors</source>
        <translation>Prioritätsfarben</translation>
    </message>
    <message>
        <source>Goals</source>
        <translation>Ziele</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>My order</source>
        <translation>Eigene Reihenfolge</translation>
    </message>
    <message>
        <source>Priority (A/B/C/D)</source>
        <translation>Priorität (A/B/C/D)</translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Neueste zuerst</translation>
    </message>
</context>
<context>
    <name>CaptureDetails</name>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Due date</source>
        <translation>Frist</translation>
    </message>
</context>
<context>
    <name>DatePickerDialog</name>
    <message>
        <source>Previous month</source>
        <translation>Vorheriger Monat</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Nächster Monat</translation>
    </message>
</context>
<context>
    <name>DeleteAccountDialog</name>
    <message>
        <source>Not deleted</source>
        <translation>Nicht gelöscht</translation>
    </message>
    <message>
        <source>Delete your account for good?</source>
        <translation>Konto endgültig löschen?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete for good</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Everything belonging to your account will be gone:</source>
        <translation>Damit verschwindet alles, was zu deinem Konto gehört:</translation>
    </message>
    <message>
        <source>all tasks, steps and projects</source>
        <translation>alle Aufgaben, Unteraufgaben und Projekte</translation>
    </message>
    <message>
        <source>the history of every task and the measured times</source>
        <translation>der Verlauf jeder Aufgabe und die gemessenen Zeiten</translation>
    </message>
    <message>
        <source>your settings, streak and points</source>
        <translation>deine Einstellungen, Serie und Punkte</translation>
    </message>
    <message>
        <source>the account itself — on every device</source>
        <translation>das Konto selbst — auf allen Geräten</translation>
    </message>
    <message>
        <source>This cannot be undone.</source>
        <translation>Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Deleting your account …</source>
        <translation>Konto wird gelöscht …</translation>
    </message>
</context>
<context>
    <name>DeleteTaskDialog</name>
    <message>
        <source>Delete this task?</source>
        <translation>Diese Aufgabe löschen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>DetailTextFields</name>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
</context>
<context>
    <name>DetailTopBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>DoneDays</name>
    <message>
        <source>No date</source>
        <translation>Ohne Datum</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is back in your backlog</source>
        <translation>„%1&quot; liegt wieder im Backlog</translation>
    </message>
</context>
<context>
    <name>DoneList</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Bring back</source>
        <translation>Zurückholen</translation>
    </message>
</context>
<context>
    <name>DoneScreen</name>
    <message>
        <source>Nothing ticked off yet</source>
        <translation>Noch nichts abgehakt</translation>
    </message>
    <message>
        <source>What you finish collects here — with the date, and you can bring it back.</source>
        <translation>Was du erledigst, sammelt sich hier — mit Datum, und du kannst es zurückholen.</translation>
    </message>
</context>
<context>
    <name>DoneTaskRow</name>
    <message>
        <source>Bring back</source>
        <translation>Zurückholen</translation>
    </message>
</context>
<context>
    <name>DoneTopBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
</context>
<context>
    <name>DraftCard</name>
    <message>
        <source>AI draft</source>
        <translation>KI-Entwurf</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Into the note</source>
        <translation>In die Notiz</translation>
    </message>
</context>
<context>
    <name>DueBar</name>
    <message numerus="yes">
        <source>%n task(s) due today or overdue</source>
        <translation>
            <numerusform>%n Aufgabe ist heute fällig oder überfällig</numerusform>
            <numerusform>%n Aufgaben sind heute fällig oder überfällig</numerusform>
        </translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Alle zeigen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
</context>
<context>
    <name>DueChip</name>
    <message>
        <source>Due yesterday</source>
        <translation>Frist gestern</translation>
    </message>
    <message>
        <source>Due %1 days ago</source>
        <translation>Frist vor %1 Tagen</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Heute fällig</translation>
    </message>
    <message>
        <source>Due tomorrow</source>
        <translation>Morgen fällig</translation>
    </message>
    <message>
        <source>Due in %1 days</source>
        <translation>Frist in %1 Tagen</translation>
    </message>
</context>
<context>
    <name>DueDateField</name>
    <message>
        <source>Due date</source>
        <translation>Frist</translation>
    </message>
    <message>
        <source>Remove due date</source>
        <translation>Frist entfernen</translation>
    </message>
</context>
<context>
    <name>DuelResult</name>
    <message>
        <source>Start with this</source>
        <translation>Fang mit dieser an</translation>
    </message>
    <message>
        <source>Start in focus</source>
        <translation>In den Fokus</translation>
    </message>
</context>
<context>
    <name>DuelScreen</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Where to start?</source>
        <translation>Womit anfangen?</translation>
    </message>
    <message>
        <source>Ready to focus</source>
        <translation>Bereit für den Fokus</translation>
    </message>
    <message>
        <source>Nothing in focus yet — pull tasks into your day first.</source>
        <translation>Noch nichts im Fokus — zieh dir erst Aufgaben in den Tag.</translation>
    </message>
    <message>
        <source>Which matters more?</source>
        <translation>Was ist dir wichtiger?</translation>
    </message>
</context>
<context>
    <name>DurationPicker</name>
    <message>
        <source>Duration (estimate)</source>
        <translation>Dauer (Schätzung)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>The entry was incomplete or invalid, so it was not saved. Your data is unchanged; check the entry and try again.</source>
        <translation>Die Eingabe war unvollständig oder ungültig und wurde nicht gespeichert. Deine Daten sind unverändert; prüf die Eingabe und versuch es noch einmal.</translation>
    </message>
    <message>
        <source>Your change could not be saved. Everything saved before is still there; try again, and restart the app if it keeps happening.</source>
        <translation>Deine Änderung wurde nicht gespeichert. Alles bisher Gespeicherte ist noch da; versuch es noch einmal und starte die App neu, wenn es wieder passiert.</translation>
    </message>
    <message>
        <source>Something went wrong. Nothing you saved is lost; please try again.</source>
        <translation>Etwas ist schiefgegangen. Nichts Gespeichertes ist verloren; versuch es bitte noch einmal.</translation>
    </message>
    <message>
        <source>Your data could not be read. Nothing is lost; restart the app to try again.</source>
        <translation>Deine Daten konnten nicht gelesen werden. Es ist nichts verloren; starte die App neu und versuch es noch einmal.</translation>
    </message>
    <message>
        <source>The server could not be reached. Everything stays saved on this device and is sent when the connection is back.</source>
        <translation>Der Server war nicht erreichbar. Alles bleibt auf diesem Gerät gespeichert und wird übertragen, sobald die Verbindung wieder da ist.</translation>
    </message>
    <message>
        <source>The server did not let this device in. Sign out and in again; nothing on this device is lost.</source>
        <translation>Der Server hat dieses Gerät nicht hereingelassen. Melde dich ab und wieder an; auf diesem Gerät geht nichts verloren.</translation>
    </message>
    <message>
        <source>The server did not take the data. Everything stays saved on this device and is sent again with the next sync.</source>
        <translation>Der Server hat die Daten nicht angenommen. Alles bleibt auf diesem Gerät gespeichert und wird bei der nächsten Synchronisierung erneut gesendet.</translation>
    </message>
    <message>
        <source>The server sent data this version of the app cannot read. Nothing on this device was changed; an update of the app may help.</source>
        <translation>Der Server hat Daten geschickt, die diese Version der App nicht lesen kann. Auf diesem Gerät wurde nichts geändert; ein Update der App kann helfen.</translation>
    </message>
    <message>
        <source>The disk is full, so your change was not saved. Free up some space and try again; everything saved before is still there.</source>
        <translation>Der Speicher ist voll, deshalb wurde deine Änderung nicht gespeichert. Gib etwas Platz frei und versuch es noch einmal; alles bisher Gespeicherte ist noch da.</translation>
    </message>
    <message>
        <source>Tavrel cannot write to its data folder, so your change was not saved. Make sure the folder can be written to and try again; everything saved before is still there.</source>
        <translation>Tavrel kann nicht in seinen Datenordner schreiben, deshalb wurde deine Änderung nicht gespeichert. Sorg dafür, dass der Ordner beschreibbar ist, und versuch es noch einmal; alles bisher Gespeicherte ist noch da.</translation>
    </message>
</context>
<context>
    <name>FocusBody</name>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 von %2 erledigt</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
</context>
<context>
    <name>FocusDayComplete</name>
    <message>
        <source>Day complete!</source>
        <translation>Tag geschafft!</translation>
    </message>
</context>
<context>
    <name>FocusScreen</name>
    <message>
        <source>Ready to focus</source>
        <translation>Bereit für den Fokus</translation>
    </message>
    <message>
        <source>Nothing in focus yet — pull tasks into your day first.</source>
        <translation>Noch nichts im Fokus — zieh dir erst Aufgaben in den Tag.</translation>
    </message>
</context>
<context>
    <name>FocusTimerRow</name>
    <message>
        <source>Pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>FocusTopBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Fokus</translation>
    </message>
</context>
<context>
    <name>GamificationSettings</name>
    <message>
        <source>Streak &amp; points</source>
        <translation>Serie &amp; Punkte</translation>
    </message>
    <message>
        <source>Show gentle motivation in the header</source>
        <translation>Sanfte Motivation im Kopfbereich anzeigen</translation>
    </message>
    <message>
        <source>Holiday mode</source>
        <translation>Urlaubsmodus</translation>
    </message>
    <message>
        <source>Streak protected until </source>
        <translation>Serie geschützt bis </translation>
    </message>
    <message>
        <source>Off – streak runs as usual</source>
        <translation>Aus – Serie läuft normal</translation>
    </message>
    <message>
        <source>End holiday mode</source>
        <translation>Urlaubsmodus beenden</translation>
    </message>
</context>
<context>
    <name>GoalRow</name>
    <message>
        <source>Goal actions</source>
        <translation>Aktionen zum Ziel</translation>
    </message>
    <message>
        <source>Assign projects</source>
        <translation>Projekte zuordnen</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Achieved</source>
        <translation>Erreicht</translation>
    </message>
    <message>
        <source>Delete goal</source>
        <translation>Ziel löschen</translation>
    </message>
</context>
<context>
    <name>GoalRowText</name>
    <message>
        <source>%1 planned in the last %2 days</source>
        <translation>%1 in den letzten %2 Tagen eingeplant</translation>
    </message>
    <message>
        <source>of that, %1 actually measured</source>
        <translation>davon %1 tatsächlich gemessen</translation>
    </message>
    <message numerus="yes">
        <source>last considered %n day(s) ago</source>
        <translation>
            <numerusform>zuletzt gestern berücksichtigt</numerusform>
            <numerusform>zuletzt vor %n Tagen berücksichtigt</numerusform>
        </translation>
    </message>
    <message>
        <source>has not been in a day in the last 30 days</source>
        <translation>in den letzten 30 Tagen nicht im Tag vorgekommen</translation>
    </message>
</context>
<context>
    <name>GoalsScreen</name>
    <message>
        <source>No goals yet</source>
        <translation>Noch keine Ziele</translation>
    </message>
    <message>
        <source>A goal says what the work is for. Entirely optional — tavrel works without one.</source>
        <translation>Ein Ziel sagt, wofür die Arbeit da ist. Ganz freiwillig – tavrel funktioniert auch ohne.</translation>
    </message>
    <message>
        <source>Goals give context. They change no priority and pull nothing into your day — that stays your decision.</source>
        <translation>Ziele geben Zusammenhang. Sie ändern keine Priorität und holen nichts in den Tag – das entscheidest du.</translation>
    </message>
</context>
<context>
    <name>GoalsTopBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Goals</source>
        <translation>Ziele</translation>
    </message>
    <message>
        <source>New goal</source>
        <translation>Neues Ziel</translation>
    </message>
</context>
<context>
    <name>HomeShell</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
</context>
<context>
    <name>IntervalStepper</name>
    <message>
        <source>Fewer days</source>
        <translation>Einen Tag weniger</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Jeden Tag</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Alle %1 Tage</translation>
    </message>
    <message>
        <source>More days</source>
        <translation>Einen Tag mehr</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Almost there: confirm your email address with the link we sent you, then sign in.</source>
        <translation>Fast geschafft: Bestätige deine E-Mail-Adresse mit dem Link, den wir dir geschickt haben, und melde dich dann an.</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Create account</source>
        <translation>Konto erstellen</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Already have an account? Sign in</source>
        <translation>Schon ein Konto? Anmelden</translation>
    </message>
    <message>
        <source>No account yet? Create one</source>
        <translation>Noch kein Konto? Jetzt erstellen</translation>
    </message>
    <message>
        <source>Continue with Apple</source>
        <translation>Weiter mit Apple</translation>
    </message>
    <message>
        <source>Continue with Google</source>
        <translation>Weiter mit Google</translation>
    </message>
</context>
<context>
    <name>MinutesStepper</name>
    <message>
        <source>Less</source>
        <translation>Weniger</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nicht gesetzt</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
</context>
<context>
    <name>NavigationDestinations</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
</context>
<context>
    <name>NewGoalDialog</name>
    <message>
        <source>New goal</source>
        <translation>Neues Ziel</translation>
    </message>
    <message>
        <source>What are you working towards?</source>
        <translation>Wofür arbeitest du?</translation>
    </message>
</context>
<context>
    <name>NewProjectDialog</name>
    <message>
        <source>New project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Project name</source>
        <translation>Projektname</translation>
    </message>
</context>
<context>
    <name>OnboardingController</name>
    <message>
        <source>That did not work: </source>
        <translation>Hat nicht geklappt: </translation>
    </message>
</context>
<context>
    <name>OnboardingScreen</name>
    <message>
        <source>How many tasks do you want to take on each day?</source>
        <translation>Wie viele Aufgaben willst du dir pro Tag vornehmen?</translation>
    </message>
</context>
<context>
    <name>PageStack</name>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Rapid sort</source>
        <translation>Blitz-Sortierung</translation>
    </message>
    <message>
        <source>Duel</source>
        <translation>Duell</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Fokus</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Goals</source>
        <translation>Ziele</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
</context>
<context>
    <name>PlanningModeChoice</name>
    <message>
        <source>Number of tasks</source>
        <translation>Anzahl Aufgaben</translation>
    </message>
    <message>
        <source>Time budget</source>
        <translation>Zeitbudget</translation>
    </message>
</context>
<context>
    <name>PlanningTexts</name>
    <message>
        <source>Important &amp; urgent</source>
        <translation>Wichtig &amp; dringend</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Neither</source>
        <translation>Weder noch</translation>
    </message>
    <message>
        <source>One-off</source>
        <translation>Einmalig</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Weekly</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Yearly</source>
        <translation>Jährlich</translation>
    </message>
    <message>
        <source>Every N days</source>
        <translation>Alle N Tage</translation>
    </message>
    <message>
        <source>You&apos;ve hit your time budget — add anyway?</source>
        <translation>Dein Zeitbudget ist erreicht — trotzdem hinzufügen?</translation>
    </message>
    <message>
        <source>Your limit is reached — add it anyway?</source>
        <translation>Dein Limit ist erreicht — trotzdem hinzufügen?</translation>
    </message>
    <message>
        <source>Estimated, with no measured times of your own yet</source>
        <translation>Geschätzt, noch ohne eigene Messwerte</translation>
    </message>
    <message numerus="yes">
        <source>Learned from %n similar tasks</source>
        <translation>
            <numerusform>Aus %n ähnlichen Aufgabe gelernt</numerusform>
            <numerusform>Aus %n ähnlichen Aufgaben gelernt</numerusform>
        </translation>
    </message>
    <message>
        <source>A few similar tasks took you about this long</source>
        <translation>Bei einigen ähnlichen Aufgaben hast du das gebraucht</translation>
    </message>
    <message>
        <source>Estimated %1 — adjusted by your measured times</source>
        <extracomment>%1 is the AI&apos;s estimate before the correction, e.g. &quot;1 h 20&quot;.</extracomment>
        <translation>Geschätzt %1 – nach deinen bisherigen Messungen angepasst</translation>
    </message>
    <message>
        <source>You usually need nearer %1</source>
        <translation>Bei dir meist eher %1</translation>
    </message>
    <message>
        <source>Your estimate: %1 · you usually need nearer %2</source>
        <extracomment>%1 is the task&apos;s own estimate, %2 the suggested duration.</extracomment>
        <translation>Deine Schätzung: %1 · Bei dir meist eher %2</translation>
    </message>
    <message>
        <source>Some</source>
        <translation>Etwas</translation>
    </message>
    <message>
        <source>A lot</source>
        <translation>Viel</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>PriorityLegendDialog</name>
    <message>
        <source>Priority colors</source>
        <translation>Prioritätsfarben</translation>
    </message>
</context>
<context>
    <name>PriorityLevelPicker</name>
    <message>
        <source>Priority (A/B/C/D)</source>
        <translation>Priorität (A/B/C/D)</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>PriorityMenu</name>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
</context>
<context>
    <name>PriorityQuickEdit</name>
    <message>
        <source>Change priority</source>
        <translation>Priorität ändern</translation>
    </message>
</context>
<context>
    <name>ProgressSheet</name>
    <message>
        <source>Your progress</source>
        <translation>Dein Fortschritt</translation>
    </message>
    <message>
        <source>Finish today to keep the streak going.</source>
        <translation>Heute abschließen, dann läuft die Serie weiter.</translation>
    </message>
    <message>
        <source>Once you finish your first day, your progress shows up here.</source>
        <translation>Sobald du deinen ersten Tag abschließt, siehst du hier deinen Fortschritt.</translation>
    </message>
    <message>
        <source>What earns points</source>
        <translation>Wofür es Punkte gibt</translation>
    </message>
    <message>
        <source>Finish the start task first: +10</source>
        <translation>Die Startaufgabe zuerst erledigen: +10</translation>
    </message>
    <message>
        <source>Complete the day you set yourself: +20</source>
        <translation>Den ganzen Tag schaffen, den du dir vorgenommen hast: +20</translation>
    </message>
    <message>
        <source>Important tasks count more than small ones</source>
        <translation>Wichtige Aufgaben zählen mehr als kleine</translation>
    </message>
    <message>
        <source>Nothing is ever deducted.</source>
        <translation>Abgezogen wird nie etwas.</translation>
    </message>
</context>
<context>
    <name>ProgressTexts</name>
    <message>
        <source>No streak yet</source>
        <translation>Noch keine Serie</translation>
    </message>
    <message numerus="yes">
        <source>%n days in a row</source>
        <translation>
            <numerusform>%n Tag in Folge</numerusform>
            <numerusform>%n Tage in Folge</numerusform>
        </translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Stufe %1</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 Punkte</translation>
    </message>
    <message>
        <source>%1 to go until level %2</source>
        <translation>Noch %1 bis Stufe %2</translation>
    </message>
    <message numerus="yes">
        <source>%n day goals reached</source>
        <translation>
            <numerusform>%n Tagesziel erreicht</numerusform>
            <numerusform>%n Tagesziele erreicht</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectAssignmentSheet</name>
    <message>
        <source>Which projects feed into “%1”?</source>
        <translation>Welche Projekte zahlen auf „%1“ ein?</translation>
    </message>
    <message>
        <source>No projects created yet.</source>
        <translation>Noch keine Projekte angelegt.</translation>
    </message>
    <message>
        <source>Currently belongs to another goal</source>
        <translation>Gehört bisher zu einem anderen Ziel</translation>
    </message>
</context>
<context>
    <name>ProjectChoiceModel</name>
    <message>
        <source>No project</source>
        <translation>Kein Projekt</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QuickCaptureSheet</name>
    <message>
        <source>What needs doing?</source>
        <translation>Was steht an?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>“%1” added to your backlog</source>
        <translation>„%1“ liegt jetzt im Backlog</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
</context>
<context>
    <name>RecurrenceField</name>
    <message>
        <source>Repeats</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Ticking it off starts the next round as a new task. This one stays, with its history and its measured time.</source>
        <translation>Beim Abhaken entsteht die nächste Runde als neue Aufgabe. Diese hier bleibt mit ihrem Verlauf und ihrer gemessenen Zeit stehen.</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Plan the day by</source>
        <translation>Tag planen nach</translation>
    </message>
    <message>
        <source>Daily limit</source>
        <translation>Tageslimit</translation>
    </message>
    <message>
        <source>Fewer</source>
        <translation>Weniger</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Daily time budget</source>
        <translation>Zeitbudget pro Tag</translation>
    </message>
    <message>
        <source>At the end of the day</source>
        <translation>Am Tagesende</translation>
    </message>
    <message>
        <source>Pull them fresh</source>
        <translation>Bewusst neu ziehen</translation>
    </message>
    <message>
        <source>Carry over automatically</source>
        <translation>Automatisch übertragen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Systemsprache</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Warm</translation>
    </message>
    <message>
        <source>Fresh</source>
        <translation>Frisch</translation>
    </message>
    <message>
        <source>Refined</source>
        <translation>Edel</translation>
    </message>
    <message>
        <source>Privacy policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Legal notice</source>
        <translation>Impressum</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Delete account</source>
        <translation>Konto löschen</translation>
    </message>
</context>
<context>
    <name>SettingsTopBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>ShortcutListModel</name>
    <message>
        <source>New task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>Any letter</source>
        <translation>Ein Buchstabe</translation>
    </message>
    <message>
        <source>New task starting with that letter</source>
        <translation>Neue Aufgabe, die mit diesem Buchstaben beginnt</translation>
    </message>
    <message>
        <source>Search the backlog</source>
        <translation>Im Backlog suchen</translation>
    </message>
    <message>
        <source>Show Today</source>
        <translation>Heute anzeigen</translation>
    </message>
    <message>
        <source>Show the backlog</source>
        <translation>Backlog anzeigen</translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Go back, close or clear the search</source>
        <translation>Zurück, schließen oder Suche leeren</translation>
    </message>
    <message>
        <source>Show keyboard shortcuts</source>
        <translation>Tastenkürzel anzeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Choose a task</source>
        <translation>Aufgabe wählen</translation>
    </message>
    <message>
        <source>Open the task</source>
        <translation>Aufgabe öffnen</translation>
    </message>
    <message>
        <source>Mark as done or not done</source>
        <translation>Als erledigt oder unerledigt markieren</translation>
    </message>
    <message>
        <source>Mark as done</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Move to today</source>
        <translation>Auf heute legen</translation>
    </message>
    <message>
        <source>Delete the task</source>
        <translation>Aufgabe löschen</translation>
    </message>
    <message>
        <source>Move the task up or down</source>
        <translation>Aufgabe nach oben oder unten verschieben</translation>
    </message>
    <message>
        <source>Open the task&apos;s menu</source>
        <translation>Menü der Aufgabe öffnen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Task list</source>
        <translation>Aufgabenliste</translation>
    </message>
</context>
<context>
    <name>ShortcutSheet</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>SnackBar</name>
    <message>
        <source>That did not work: </source>
        <translation>Hat nicht geklappt: </translation>
    </message>
</context>
<context>
    <name>StreakChip</name>
    <message>
        <source>Your progress</source>
        <translation>Dein Fortschritt</translation>
    </message>
</context>
<context>
    <name>SubtaskRow</name>
    <message>
        <source>Delete step</source>
        <translation>Schritt löschen</translation>
    </message>
</context>
<context>
    <name>SubtaskSection</name>
    <message>
        <source>Steps</source>
        <translation>Schritte</translation>
    </message>
    <message>
        <source>Add a step</source>
        <translation>Schritt hinzufügen</translation>
    </message>
</context>
<context>
    <name>TaskDetailBody</name>
    <message>
        <source>Important</source>
        <translation>Wichtig</translation>
    </message>
    <message>
        <source>Urgent</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Goal</source>
        <translation>Ziel</translation>
    </message>
</context>
<context>
    <name>TaskDetailController</name>
    <message>
        <source>No project</source>
        <translation>Kein Projekt</translation>
    </message>
    <message>
        <source>No goal</source>
        <translation>Kein Ziel</translation>
    </message>
    <message>
        <source>%1 — via project %2</source>
        <translation>%1 – über Projekt %2</translation>
    </message>
</context>
<context>
    <name>TaskHistory</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Captured</source>
        <translation>Angelegt</translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation>Umbenannt</translation>
    </message>
    <message>
        <source>Detail added</source>
        <translation>Ergänzt</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Brought back</source>
        <translation>Wiederhergestellt</translation>
    </message>
    <message>
        <source>Reopened</source>
        <translation>Wieder geöffnet</translation>
    </message>
    <message>
        <source>Carried over</source>
        <translation>Übertragen</translation>
    </message>
    <message>
        <source>Pulled into the day</source>
        <translation>In den Tag geholt</translation>
    </message>
    <message>
        <source>Back to the collection</source>
        <translation>Zurück in die Sammlung</translation>
    </message>
    <message>
        <source>Postponed</source>
        <translation>Zurückgestellt</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Begonnen</translation>
    </message>
    <message>
        <source>Duration suggested</source>
        <translation>Dauer vorgeschlagen</translation>
    </message>
    <message>
        <source>Suggestion taken</source>
        <translation>Vorschlag übernommen</translation>
    </message>
    <message>
        <source>Suggestion declined</source>
        <translation>Vorschlag abgelehnt</translation>
    </message>
    <message>
        <source>Time available for tasks</source>
        <translation>Verfügbare Aufgabenzeit</translation>
    </message>
    <message>
        <source>Something came up</source>
        <translation>Dazwischengekommen</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
</context>
<context>
    <name>TaskUndo</name>
    <message>
        <source>“%1” ticked off</source>
        <translation>„%1“ erledigt</translation>
    </message>
    <message>
        <source>“%1” is open again</source>
        <translation>„%1“ ist wieder offen</translation>
    </message>
    <message>
        <source>“%1” moved to today</source>
        <translation>„%1“ auf heute gelegt</translation>
    </message>
    <message>
        <source>“%1” moved to the backlog</source>
        <translation>„%1“ zurück ins Backlog gelegt</translation>
    </message>
    <message>
        <source>“%1” moved</source>
        <translation>„%1“ verschoben</translation>
    </message>
    <message>
        <source>Priority of “%1” changed</source>
        <translation>Priorität von „%1“ geändert</translation>
    </message>
    <message>
        <source>Due date of “%1” changed</source>
        <translation>Fälligkeit von „%1“ geändert</translation>
    </message>
    <message>
        <source>“%1” deleted</source>
        <translation>„%1“ gelöscht</translation>
    </message>
</context>
<context>
    <name>TavrelApplication</name>
    <message>
        <source>The backend address &quot;%1&quot; is not a web address (https://…). Check TAVREL_BACKEND_URL.</source>
        <translation>Die Backend-Adresse „%1“ ist keine Webadresse (https://…). Prüfe TAVREL_BACKEND_URL.</translation>
    </message>
    <message>
        <source>The backend key is not a publishable key (sb_publishable_…, 46 characters). Check TAVREL_BACKEND_KEY.</source>
        <translation>Der Backend-Schlüssel ist kein öffentlicher Schlüssel (sb_publishable_…, 46 Zeichen). Prüfe TAVREL_BACKEND_KEY.</translation>
    </message>
    <message>
        <source>Your sign-in has ended. Sign in again to go on; nothing on this computer was lost.</source>
        <translation>Deine Anmeldung ist abgelaufen. Melde dich neu an, um weiterzumachen; auf diesem Computer ist nichts verloren gegangen.</translation>
    </message>
    <message>
        <source>This computer has no keychain to keep your sign-in, so you will have to sign in again after a restart.</source>
        <translation>Dieser Computer hat keinen Schlüsselbund für deine Anmeldung, daher musst du dich nach einem Neustart wieder anmelden.</translation>
    </message>
    <message>
        <source>This app is not connected to a server, so it cannot take a sign-in link.</source>
        <translation>Diese App ist mit keinem Server verbunden und kann daher keinen Anmeldelink annehmen.</translation>
    </message>
    <message>
        <source>Tavrel is already open with this data folder, perhaps in another session. Close it there, then start Tavrel again.</source>
        <translation>Tavrel ist mit diesem Datenordner schon geöffnet, vielleicht in einer anderen Sitzung. Schließ es dort und starte Tavrel dann neu.</translation>
    </message>
</context>
<context>
    <name>TitleLimitHint</name>
    <message>
        <source>Titles are limited to %1 characters</source>
        <translation>Titel sind auf %1 Zeichen begrenzt</translation>
    </message>
</context>
<context>
    <name>TodayCapacityController</name>
    <message>
        <source>%1 available − %2 buffer = %3 to plan with</source>
        <translation>%1 verfügbar − %2 Puffer = %3 bewusst planbar</translation>
    </message>
</context>
<context>
    <name>TodayCapacitySheet</name>
    <message>
        <source>Available for tasks today</source>
        <translation>Heute für Aufgaben verfügbar</translation>
    </message>
    <message>
        <source>Applies to today only. The weekly pattern stays as it is.</source>
        <translation>Gilt nur für heute. Das Wochenmuster bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>Use for today</source>
        <translation>Für heute übernehmen</translation>
    </message>
    <message>
        <source>Back to the weekly pattern</source>
        <translation>Wieder nach Wochenmuster</translation>
    </message>
</context>
<context>
    <name>TodayController</name>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 von %2 erledigt</translation>
    </message>
    <message>
        <source>planned %1 / available %2</source>
        <translation>geplant %1 / verfügbar %2</translation>
    </message>
    <message>
        <source>planned %1 / plannable %2</source>
        <translation>geplant %1 / planbar %2</translation>
    </message>
    <message>
        <source>Lately things kept being left over. %1 instead of %2?</source>
        <translation>Zuletzt blieb oft etwas liegen. %1 statt %2?</translation>
    </message>
    <message>
        <source>Lately your days have regularly ended with task time to spare.</source>
        <translation>In den letzten Tagen blieb regelmäßig etwas Aufgabenzeit frei.</translation>
    </message>
    <message>
        <source>Today is almost entirely &quot;%1&quot;.</source>
        <translation>Heute kommt fast alles aus „%1&quot;.</translation>
    </message>
    <message numerus="yes">
        <source>Nothing for “%1” has ever been in a day — %n tasks are waiting there.</source>
        <translation>
            <numerusform>Für „%1“ war noch nie etwas im Tag – dort wartet %n Aufgabe.</numerusform>
            <numerusform>Für „%1“ war noch nie etwas im Tag – dort warten %n Aufgaben.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Nothing for “%1” has been in a day for %2 days — %n tasks are still waiting there.</source>
        <translation>
            <numerusform>Für „%1“ war seit %2 Tagen nichts im Tag – dort wartet noch %n Aufgabe.</numerusform>
            <numerusform>Für „%1“ war seit %2 Tagen nichts im Tag – dort warten noch %n Aufgaben.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&quot;%1&quot; has never had a turn – %n waiting there.</source>
        <translation>
            <numerusform>Aus „%1&quot; war noch nie etwas dran – dort wartet %n.</numerusform>
            <numerusform>Aus „%1&quot; war noch nie etwas dran – dort warten %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Nothing from &quot;%1&quot; for %2 days – %n still waiting there.</source>
        <translation>
            <numerusform>Aus „%1&quot; kam seit %2 Tagen nichts – dort wartet noch %n.</numerusform>
            <numerusform>Aus „%1&quot; kam seit %2 Tagen nichts – dort warten noch %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TodayHintHeader</name>
    <message>
        <source>It&apos;s fine</source>
        <translation>Passt so</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Ansehen</translation>
    </message>
</context>
<context>
    <name>TodayRowMenu</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Mark as not done</source>
        <translation>Als nicht erledigt markieren</translation>
    </message>
    <message>
        <source>Mark as done</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>Move to backlog</source>
        <translation>In den Backlog legen</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>TodayScreen</name>
    <message>
        <source>Sync failed</source>
        <translation>Synchronisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>A calm start</source>
        <translation>Ein ruhiger Start</translation>
    </message>
    <message>
        <source>Nothing planned yet — pull a few tasks from your backlog to fill your day.</source>
        <translation>Noch nichts geplant — zieh dir ein paar Aufgaben aus dem Backlog in den Tag.</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>Backlog</translation>
    </message>
</context>
<context>
    <name>TodayTaskRow</name>
    <message>
        <source>Start here</source>
        <translation>Startaufgabe</translation>
    </message>
</context>
<context>
    <name>TodayTopBar</name>
    <message>
        <source>Where to start?</source>
        <translation>Womit anfangen?</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Fokus</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>TrashController</name>
    <message>
        <source>“%1” restored</source>
        <translation>„%1“ wiederhergestellt</translation>
    </message>
    <message>
        <source>Deleted today, %1</source>
        <translation>Heute gelöscht, %1</translation>
    </message>
    <message>
        <source>Deleted yesterday</source>
        <translation>Gestern gelöscht</translation>
    </message>
    <message>
        <source>Deleted on %1</source>
        <translation>Gelöscht am %1</translation>
    </message>
</context>
<context>
    <name>TrashScreen</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>The trash is empty</source>
        <translation>Der Papierkorb ist leer</translation>
    </message>
    <message>
        <source>Deleted tasks collect here. Restore brings one back where it was.</source>
        <translation>Gelöschte Aufgaben landen hier. „Wiederherstellen“ holt eine dorthin zurück, wo sie war.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
</context>
<context>
    <name>TriageCard</name>
    <message>
        <source>How high within %1?</source>
        <translation>Wie wichtig innerhalb %1?</translation>
    </message>
    <message>
        <source>Which priority?</source>
        <translation>Welche Priorität?</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ohne</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
</context>
<context>
    <name>TriageLevelSheet</name>
    <message>
        <source>Which priority to fine-sort?</source>
        <translation>Welche Priorität feinsortieren?</translation>
    </message>
</context>
<context>
    <name>TriageRunner</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Fine-sort</source>
        <translation>Feinsortierung</translation>
    </message>
    <message>
        <source>Assign priority</source>
        <translation>Priorität zuweisen</translation>
    </message>
    <message>
        <source>All done!</source>
        <translation>Geschafft!</translation>
    </message>
    <message>
        <source>%1 tasks sorted.</source>
        <translation>%1 Aufgaben sortiert.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>TriageStartPage</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Rapid sort</source>
        <translation>Blitz-Sortierung</translation>
    </message>
    <message>
        <source>Nothing to sort here.</source>
        <translation>Hier gibt es nichts zu sortieren.</translation>
    </message>
    <message>
        <source>Run through your tasks fast — one tap each.</source>
        <translation>Geh deine Aufgaben schnell durch — ein Tipp pro Aufgabe.</translation>
    </message>
    <message>
        <source>Assign priority</source>
        <translation>Priorität zuweisen</translation>
    </message>
    <message>
        <source>Give each task A, B, C or D</source>
        <translation>Jede Aufgabe A, B, C oder D geben</translation>
    </message>
    <message>
        <source>Fine-sort</source>
        <translation>Feinsortierung</translation>
    </message>
    <message>
        <source>Set the rank within one priority</source>
        <translation>Innerhalb einer Priorität den Rang festlegen</translation>
    </message>
</context>
<context>
    <name>UndoOffers</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>Rückgängig gemacht: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>UnplannedTimeRow</name>
    <message>
        <source>Did anything come up today?</source>
        <translation>Kam heute etwas dazwischen?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Some</source>
        <translation>Etwas</translation>
    </message>
    <message>
        <source>A lot</source>
        <translation>Viel</translation>
    </message>
    <message>
        <source>Roughly how much task time did that cost? (optional)</source>
        <translation>Ungefähr wie viel Aufgabenzeit ist dadurch weggefallen? (freiwillig)</translation>
    </message>
    <message>
        <source>Note it</source>
        <translation>Merken</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>Version %1 is available</source>
        <translation>Neue Fassung %1 verfügbar</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>UpdateTile</name>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Checking …</source>
        <translation>Suche läuft …</translation>
    </message>
    <message>
        <source>Version %1 is available</source>
        <translation>Neue Fassung %1 verfügbar</translation>
    </message>
    <message>
        <source>tavrel is up to date</source>
        <translation>tavrel ist aktuell</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Nach Aktualisierung suchen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
</context>
</TS>
