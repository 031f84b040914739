#pragma once
// Helpers of the geology-checker tests: management files written into a medium folder, a checker
// run through the member set the driver uses, an owner whose cancel answers are scripted, and
// files dated for the work-period tests.
#include "datacheck/engine/ICheckOwner.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/geocheck/CCheckXMLBED.h"
#include "datacheck/geocheck/CCheckXMLGeology.h"
#include "datacheck/geocheck/GeologyCheckers.h"
#include "tests/doccheck/DocCheckTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>

namespace GeoTest {

using namespace DocTest;

// Answers the cancel question from a script (then False), and counts the questions.
class ScriptedOwner : public ICheckOwner {
public:
    QList<bool> answers;
    int questions = 0;
    QStringList statuses;
    bool QuestionCancel() override {
        ++questions;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void UpdateStatus(const QString& a, const QString& b) override { statuses.append(a + QLatin1Char('|') + b); }
};

// Lines without those that name a PDF file (whose content check depends on the text extractor).
inline QStringList WithoutPdf(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        if (!line.contains(QLatin1String(".PDF")))
            out.append(line);
    return out;
}

inline QString Managed(const QString& root, const QString& version, const QString& body) {
    return Xml(root, body, version);
}

inline void Touch(const QString& relative, const QByteArray& bytes = "x", QDate day = QDate(2004, 7, 1)) {
    const QString path = DvTest::WriteFile(relative, bytes);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime);
}

// A picture of the given size written in format ("JPG", "PNG") at relative below the test folder.
inline void WriteImage(const QString& relative, int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QString path = DvTest::TempDir() + "/" + relative;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path, format));
}

struct GeoRun {
    bool result = false;
    QStringList lines;
    std::unique_ptr<ICheckXMLGeology> checker;
};

struct RunOptions {
    qint32 standardType = 1;
    bool wizard = true;
    qint32 begin = 0;
    qint32 end = 0;
    ICheckOwner* owner = nullptr;
};

// Writes xml at relative below the test folder and runs checker on it as the driver does.
inline GeoRun RunChecker(std::unique_ptr<ICheckXMLGeology> checker, const QString& relative, const QString& xml,
                         const RunOptions& o = {}) {
    GeoRun run;
    auto logs = std::make_shared<CErrorLogs>();
    checker->SetOwner(o.owner);
    checker->SetXMLFileOnly(false);
    checker->SetXMLFile(Write(relative, xml));
    checker->SetIgnoreAll(false);
    checker->SetKojiBeginDate(o.begin);
    checker->SetKojiEndDate(o.end);
    checker->SetErrorLogs(logs);
    checker->SetStandardType(o.standardType);
    checker->SetCheckWizard(o.wizard);
    run.result = checker->CheckXML();
    run.lines = Lines(*logs);
    run.checker = std::move(checker);
    return run;
}

// Disc-prompt answers in order; when they run out, "ignore". Counts the prompts.
struct PromptScript {
    QList<mdlAppCommon::ReplaceDiskAnswer::Choice> answers;
    int asked = 0;
    void Install() {
        mdlAppCommon::SetReplaceDiskProvider([this](const mdlAppCommon::ReplaceDiskRequest&) {
            ++asked;
            mdlAppCommon::ReplaceDiskAnswer answer;
            answer.Answer = answers.isEmpty() ? mdlAppCommon::ReplaceDiskAnswer::Ignore : answers.takeFirst();
            return answer;
        });
    }
};

struct BedRun {
    bool result = false;
    QStringList lines;
};

// A boring exchange data file of the given sections checked alone, with the boring id 3.
inline BedRun RunBedFile(const QString& sections, qint32 begin = 0, qint32 end = 0) {
    const QString path = Write("medium/BORING/DATA/BED0001.XML",
                               QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ボーリングデータ>") +
                                   sections + QStringLiteral("</ボーリングデータ>"));
    auto logs = std::make_shared<CErrorLogs>();
    CCheckXMLBED bed;
    bed.SetXMLFile(path);
    bed.SetErrorLogs(logs);
    bed.SetBedID(3);
    bed.SetKojiBeginDate(begin);
    bed.SetKojiEndDate(end);
    BedRun run;
    run.result = bed.CheckXML();
    run.lines = Lines(*logs);
    return run;
}

class GeoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGeologyCheckers();
        // No one answers a disc prompt unless a test scripts it: a missing file is ignored.
        mdlAppCommon::SetReplaceDiskProvider(&mdlAppCommon::AnswerIgnore);
    }
    void TearDown() override { mdlAppCommon::SetReplaceDiskProvider(nullptr); }
};

}  // namespace GeoTest
