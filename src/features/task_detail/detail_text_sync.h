#pragma once

#include <QString>
#include <optional>

// Keeps the title and note fields in step with the stored task without overwriting what the user
// types: a field is replaced only when the stored value really changed since it was last shown or
// saved.
class DetailTextSync
{
public:
    // New texts for the fields; an empty optional leaves that field as it is.
    struct Replacement
    {
        std::optional<QString> title;
        std::optional<QString> note;
        bool operator==(const Replacement &) const = default;
    };

    // The values as written: the trimmed title (the untrimmed field when that is blank) and the
    // trimmed note, none when empty.
    struct Saved
    {
        QString title;
        std::optional<QString> note;
        bool operator==(const Saved &) const = default;
    };

    Replacement showStored(const QString &title, const std::optional<QString> &note);
    Saved save(const QString &titleField, const QString &noteField);

private:
    QString m_lastTitle;
    QString m_lastNote;
};
