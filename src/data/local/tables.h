#pragma once

#include "data/local/table_schema.h"

// The thirteen tables of the store at the current schema version.
namespace Tables {

const TableSpec &profiles();
const TableSpec &settings();
const TableSpec &goals();
const TableSpec &projects();
const TableSpec &tasks();
const TableSpec &subtasks();
const TableSpec &taskEvents();
const TableSpec &compassElements();
const TableSpec &compassRelations();
const TableSpec &compassEvents();
const TableSpec &compassSnapshots();
const TableSpec &aiSessions();
const TableSpec &aiEvents();

// Every table in the store's table order (the order of wipe and of "notify all").
const QList<const TableSpec *> &all();

// The table with this name, or nullptr.
const TableSpec *byName(QStringView name);

} // namespace Tables
