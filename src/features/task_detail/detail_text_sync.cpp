/*
 * Remembers the title and note last shown or saved, so a stored value replaces a field only when
 * it differs from that. save trims both texts and remembers what it wrote, so when the saved
 * values come back as stored, showStored returns no replacement.
 */
#include "detail_text_sync.h"

DetailTextSync::Replacement DetailTextSync::showStored(
    const QString &title, const std::optional<QString> &note)
{
    const QString storedNote = note.value_or(QString());
    Replacement replacement;
    if (title != m_lastTitle)
        replacement.title = title;
    if (storedNote != m_lastNote)
        replacement.note = storedNote;
    m_lastTitle = title;
    m_lastNote = storedNote;
    return replacement;
}

DetailTextSync::Saved DetailTextSync::save(const QString &titleField, const QString &noteField)
{
    const QString trimmedTitle = titleField.trimmed();
    const QString trimmedNote = noteField.trimmed();
    Saved saved { .title = trimmedTitle.isEmpty() ? titleField : trimmedTitle,
        .note = trimmedNote.isEmpty() ? std::nullopt : std::optional(trimmedNote) };
    m_lastTitle = saved.title;
    // The trimmed note is kept even when it is empty, matching how showStored reads an absent
    // note.
    m_lastNote = trimmedNote;
    return saved;
}
