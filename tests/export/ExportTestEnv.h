#pragma once
// A private program folder with the templates and small stand-in DTD and style files, a task made
// from the templates, fake writers registered by class name, and an owner that records its calls.
#include "xmltools/export/CExportXML.h"
#include "xmltools/export/DocumentWriter.h"
#include "xmltools/export/IExportOwner.h"
#include "xmltools/export/IStyleSheet.h"
#include "platform/dao/DaoTypes.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

namespace ExportFakes {

// What one fake document writer does; set per class name before a run.
struct Script {
    bool create = true;         // CreateXMLDoc's result
    bool exportXml = true;      // ExportXML
    bool save = true;           // SaveXMLDoc's result
    bool updateMediaNo = true;  // UpdateXMLMediaNo's result
    qint64 needSpace = -1;      // -1: the sum of the files
    QList<DvXMLD2::CFile> files;
    QStringList messages;       // ErrType 99 records
    qint32 needMediaCount = 0;  // photographs
    qint64 useSpace = 0;        // photographs
};

// Scripts by writer class ("CExportXMLREPORT_03"); classes without a script are not registered.
QMap<QString, Script>& Scripts();
// What the writers saw: "Class.Member=value" lines.
QStringList& Calls();
void RegisterAll();
void UnregisterAll();

class FakeWriter : public DvXMLD2::DocumentWriter, public DvXMLD2::IStyleSheet {
    Q_OBJECT
public:
    explicit FakeWriter(const QString& className);
    void SetDatabaseFile(const QString& v) override { m_db = v; }
    QString DatabaseFile() const override { return m_db; }
    void SetDataCheck(bool v) override { m_dataCheck = v; }
    bool DataCheck() const override { return m_dataCheck; }
    void SetStandardType(qint32 v) override;
    void SetUpperStandardName(const QString& v) override;
    void SetSurvResultType(qint32 v) override { m_result = v; }
    DvXMLD2::CErrorLogs& ErrorLogs() override { return m_logs; }
    void SetMediaNo(qint32 v) override { m_mediaNo = v; }
    qint32 MediaNo() const override { return m_mediaNo; }
    void SetNeedMediaCount(qint32 v) override { m_needMediaCount = v; }
    qint32 NeedMediaCount() const override;
    qint64 NeedSpace() const override;
    const DvXMLD2::CFiles& Files() const override { return m_files; }
    bool ExportXML() const override { return m_script.exportXml; }
    qint64 UseSpace() const override { return m_script.useSpace; }
    void SetExportStyleSheet(bool v) override { m_style = v; }
    bool ExportStyleSheet() const override { return m_style; }
    void SetFirstMediaSize(qint64 v) override;
    void SetMediaSize(qint64 v) override;
    bool CreateXMLDoc() override;
    bool CreateDOCFiles() override { return CreateXMLDoc(); }
    bool SaveXMLDoc(const QString& path) override;
    bool UpdateXMLMediaNo() override { return m_script.updateMediaNo; }

private:
    QString m_class;
    Script m_script;
    QString m_db;
    bool m_dataCheck = false;
    bool m_style = false;
    qint32 m_result = 0;
    qint32 m_mediaNo = 0;
    qint32 m_needMediaCount = 0;
    DvXMLD2::CErrorLogs m_logs;
    DvXMLD2::CFiles m_files;
};

}  // namespace ExportFakes

class RecordingOwner : public DvXMLD2::IExportOwner {
public:
    void UpdateProgress(float p) override { progress << p; }
    void UpdateStatus(const QString& a, const QString& b) override { status << a + QLatin1Char('|') + b; }
    bool QuestionCancel() override {
        ++questions;
        if (answerFlag)
            return canceled;
        return cancelAt > 0 && questions >= cancelAt;
    }
    qint32 UserDivide() override { return divide ? -1 : 0; }
    qint32 DiskSize() override { return diskSize; }
    qint32 SectorSize() override { return 4096; }
    bool Canceled() override { return canceled; }
    void SetCanceled(bool v) override { canceled = v; }

    QList<float> progress;
    QStringList status;
    int questions = 0;
    int cancelAt = 0;         // the n-th question answers True
    bool answerFlag = false;  // answer with the cancel flag instead
    bool divide = false;
    qint32 diskSize = 0;
    bool canceled = false;
};

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file of size bytes in the task folder (relative path), its full path returned.
    QString TaskFile(const QString& relative, qint64 size, char fill = 'x');
    // count report files of size bytes in the task (REPORT/f1.pdf …), delivered as REP001.PDF … in
    // the medium's folder.
    QList<DvXMLD2::CFile> Reports(int count, qint64 size, const QString& folder = QStringLiteral("/REPORT/"));
    // The export's messages, one a line.
    QStringList Messages(DvXMLD2::CExportXML& run);
    // Every file below folder, relative, sorted.
    QStringList Tree(const QString& folder);
    // A run with the owner and the two folders set and every part flag on.
    void PrepareRun(DvXMLD2::CExportXML& run);

    QString program;
    QString task;
    QString out;
    RecordingOwner owner;
};

// xmllint --valid on a file whose DTD lies beside it.
// Runs one statement on a database file; a failure fails the test.
void Exec(const QString& db, const QString& sql, const dao::Params& params = {});
bool ValidByDtd(const QString& file, QString* output = nullptr);
QString ReadCp932File(const QString& path);
// Copies the program's DTD beside the written file and proves it: the file is valid; with an
// always-written element dropped, two sibling elements swapped or another DTD_version it is not.
void ProveDtd(const QString& folder, const QString& file, const QString& dtd, const QString& dropped,
              const QString& first, const QString& second, const QString& version);

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(QStringLiteral(" | ")).toStdString() << "]";
}
