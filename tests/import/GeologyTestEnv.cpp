/*
 * Gives each geology import test a writable task database and runs readers against it. SetUp
 * builds on the base fixture, creates the task and opens its database, which Read then hands to
 * the reader. TearDown closes it before the base fixture cleans up.
 */
#include "tests/import/GeologyTestEnv.h"

#include "platform/base/ErrObject.h"

#include <QDir>
#include <QFile>

void GeologyTest::SetUp() {
    ImportTest::SetUp();
    task = NewTask(QStringLiteral("task"));
    db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), true, false);
    ASSERT_TRUE(db);
}

void GeologyTest::TearDown() {
    db.Close();
    db = dao::Database();
    ImportTest::TearDown();
}

QString GeologyTest::NewTask(const QString& folder) {
    const QString path = temp + QLatin1Char('/') + folder;
    QDir().mkpath(path);
    QFile::copy(program + QStringLiteral("/design.tpl"), path + QStringLiteral("/design.dt"));
    // QFile::copy carries the template's permissions over, so a read-only template would otherwise
    // leave a database that cannot be written.
    QFile(path + QStringLiteral("/design.dt")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

bool GeologyTest::Read(DvXMLD2::GeologyReader& reader, const QString& file, bool commit) {
    dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
    EXPECT_TRUE(ws.BeginTrans());
    reader.SetWorkspace(ws);
    reader.SetDatabase(db);
    reader.SetXMLFile(file);
    reader.SetSaveFolder(task);
    const bool ok = reader.ImportXML();
    // The transaction ends by the caller's flag and not by the reader's result, so a failed import
    // can still be committed.
    if (commit)
        ws.CommitTrans();
    else
        ws.Rollback();
    Err::Clear();
    return ok;
}

QString GeologyTest::BoringXml(const QString& relative, const QString& version, const QString& body) {
    return Xml(relative, QStringLiteral("<BORING DTD_version=\"%1\">%2</BORING>").arg(version, body));
}
