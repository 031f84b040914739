#pragma once
// Small fixtures of the data-check tests: media written on the fly, a recording owner, a snapshot
// of the stored settings.
#include "datacheck/engine/ICheckOwner.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

using namespace DvDCD2;

namespace DcTest {

// Writes a management file whose document type names root and dtd.
inline QString WriteManagementFile(const QString& relativePath, const QString& root, const QString& dtd,
                                   const QByteArray& body = QByteArray()) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE " + root.toLatin1() + " SYSTEM \"" +
                     dtd.toLatin1() + "\">\r\n<" + root.toLatin1() + ">" + body + "</" + root.toLatin1() + ">\r\n";
    return DvTest::WriteFile(relativePath, xml);
}

// Every file below the settings root with its bytes.
inline QMap<QString, QByteArray> SettingsSnapshot() {
    QMap<QString, QByteArray> files;
    const QString root = QString::fromLocal8Bit(qgetenv("DV_SETTINGS_DIR"));
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(path, f.readAll());
    }
    return files;
}

// An owner that records what it is told and answers the cancel question from a script.
class RecordingOwner : public ICheckOwner {
public:
    QList<float> progress;
    QStringList status;
    int questions = 0;
    std::function<bool(int)> answer;  // by question number (1, 2, ...); none = never stop

    void UpdateProgress(float percentage) override { progress.append(percentage); }
    void UpdateStatus(const QString& s1, const QString& s2) override { status.append(s1 + QLatin1Char('|') + s2); }
    bool QuestionCancel() override {
        ++questions;
        return answer ? answer(questions) : false;
    }
};

}  // namespace DcTest
