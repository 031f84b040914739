#pragma once
// Geology media and tasks for the geology import tests: a task database from the template, a
// reader run on a file inside a transaction of the test's own, and the rows it left.
#include "tests/import/ImportTestEnv.h"

#include "platform/dao/Dao.h"
#include "xmltools/import/GeologyReader.h"

class GeologyTest : public ImportTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets go of the task database the fixture opened, for a test whose runs open it themselves.
    void CloseTaskDatabase() {
        db.Close();
        db = dao::Database();
    }
    // A task folder below TempDir with design.dt copied from the template; its path.
    QString NewTask(const QString& folder);
    // Runs reader on file (a path below TempDir) against the task at task, inside a transaction of
    // its own that commits when commit is true; the reader's result.
    bool Read(DvXMLD2::GeologyReader& reader, const QString& file, bool commit = true);
    // Writes a management file of the edition (1.30 or 1.40) with body as the root's content.
    QString BoringXml(const QString& relative, const QString& version, const QString& body);

    QString task;
    dao::Database db;
};
