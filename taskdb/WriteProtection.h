#pragma once
// Whether a task's database takes a write: the one rule of every open of a task's databases (the
// task layer's, the management information's, the label data's) and of every run that writes into a
// task, kept below both so that each judges by it alone.
#include <QString>

namespace DvD20::WriteProtection {

// Whether a task database can only be read: its mode forbids writing, the database layer would
// refuse a writable open (a file system mounted read-only, a file this user may not write), or its
// folder cannot be written (the engine's journal lies beside the database).
bool IsWriteProtectedDatabase(const QString& path);

}  // namespace DvD20::WriteProtection
