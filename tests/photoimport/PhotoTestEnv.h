#pragma once
// The photo import tests' ground: a task folder made from the program folder's templates, the
// library's classes and string table, message boxes and dialogs answered without windows, and an
// owner that records what the run reports.
#include "platform/dao/Dao.h"
#include "xmltools/shared/ImportOwner.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace PhotoTest {

// An owner without a window: records progress and status, answers QuestionCancel True once the
// progress has reached cancelAt (and the mark was set), as a user pressing Cancel then Yes.
class FakeOwner : public DvXMLD2::ImportOwner {
public:
    void UpdateProgress(double percentage) override { progress << percentage; }
    void UpdateStatus(const QString& s1, const QString& s2) override { status << s1 + QLatin1Char('|') + s2; }
    bool QuestionCancel() override {
        if (cancelAt >= 0 && !progress.isEmpty() && progress.last() >= cancelAt)
            canceled = true;
        if (!canceled)
            return false;
        canceled = false;
        ++questions;
        return true;
    }
    bool Canceled() const override { return canceled; }
    void SetCanceled(bool value) override { canceled = value; }
    QString CreateLog() const override { return log; }
    void SetCreateLog(const QString& text) override { log = text; }

    QList<double> progress;
    QStringList status;
    bool canceled = false;
    double cancelAt = -1;
    int questions = 0;
    QString log;
};

// While it lives, the run's copy at a file step ("photoimport:file:PHOTO/PIC/P0000002.JPG") fails with
// the system's error (ENOSPC: a full disc), as the environment asks of the tool's runs.
class CopyFault {
public:
    CopyFault(const QString& step, int error);
    ~CopyFault();
    CopyFault(const CopyFault&) = delete;
    CopyFault& operator=(const CopyFault&) = delete;
    // The environment entry that asks it of a run of the tool.
    static QString Entry(const QString& step, int error);
};

// Every row of every table of a database file, a line each: equal dumps, an unchanged database.
QStringList Dump(const QString& dbFile);

// The bytes of a file; "<missing>" when it cannot be read.
QByteArray FileBytes(const QString& path);

// The files below folder, hidden ones too, each with its bytes: equal lists, the same files.
QStringList Files(const QString& folder);

class PhotoImportTest : public testing::Test {
public:
    // Rows of a statement run on a database file (opened writable), values joined by "|".
    static QStringList Rows(const QString& dbFile, const QString& sql);
    static QString Scalar(const QString& dbFile, const QString& sql);

protected:
    void SetUp() override;
    void TearDown() override;
    // A task folder with design.dt and photo.dt from the templates.
    QString NewTask(const QString& name = QStringLiteral("task"));
    // The same holding one photograph, 9, its row and its file PHOTO/PIC/P0000009.JPG ("old picture").
    QString TaskWithAPhotograph(const QString& name = QStringLiteral("task"));
    // Writes a PHOTO.XML (UTF-8) below TempDir and returns its folder.
    QString WriteXml(const QString& folder, const QString& body, const QString& version);
    // A medium below TempDir ("medium") whose edition-03 PHOTO.XML names one photograph, a.jpg, beside
    // it in PIC; its folder.
    QString OnePhotoMedium();
    // A medium below TempDir ("xm") whose edition-03 PHOTO.XML names one photograph, a.jpg, whose PIC is
    // a link to a folder outside it ("mine/xmpic") holding that picture; its folder, empty when the link
    // could not be made.
    QString MediumWhosePicLeadsOut();
};

}  // namespace PhotoTest
