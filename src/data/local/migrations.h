#pragma once

class SqlConnection;

namespace Migrations {

inline constexpr int kSchemaVersion = 24;

// Brings the open store to the current schema: creates every table in a new file, or runs the
// upgrade steps above the stored version, all in one transaction so a failure changes nothing.
// Throws StoreError for a failed step, a newer schema, or a file that is not ours.
void migrate(SqlConnection &connection);

// Creates the indexes of the lists read after every write (today, backlog, done) where they are
// missing. They are no part of the schema version: a store without them reads the same rows,
// only slower, so a store that cannot be written now (full disk, read-only folder) opens without.
void createQueryIndexes(SqlConnection &connection);

// Throws StoreError for a schema newer than this app knows.
void checkSupported(int version);

// The stored schema version (SQLite's user_version).
int storedVersion(SqlConnection &connection);

} // namespace Migrations
