/*
 * Turns a piece of XML into a checker run whose findings can be compared as text. Xml wraps a body
 * in its root element, Write stores it in UTF-8, RunDom sets up a checker and runs it on that
 * path, and Lines shortens the collected logs. StartWith and Grep then work on those lines alone,
 * while DomRun keeps the checker for tests that also read its results.
 */
#pragma once
// Small helpers of the document-checker tests: management files written on the fly, a checker
// run with its findings as short lines, settings written for one test.
#include "common/basRegCtrl2.h"
#include "datacheck/engine/CErrorLogs.h"
#include "datacheck/engine/CheckerInterfaces.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

#include <ostream>

using namespace DvDCD2;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the global
// namespace with QString; inside DocTest it would not be found.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace DocTest {

// A null version leaves the DTD_version attribute out, whereas an empty but non-null one writes it
// with no value. Nothing is escaped, so the body may hold tags and comments but must be
// well-formed itself.
inline QString Xml(const QString& root, const QString& body, const QString& version = QString()) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root +
           (version.isNull() ? QString() : QStringLiteral(" DTD_version=\"") + version + QLatin1Char('"')) +
           QLatin1Char('>') + body + QStringLiteral("</") + root + QStringLiteral(">\n");
}

// An image of one colour in the format named ("JPG", "PNG", "BMP", ...), as a file holds it.
inline QByteArray ImageBytes(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QString Write(const QString& relativePath, const QString& xml) {
    return DvTest::WriteFile(relativePath, xml.toUtf8());
}

inline void Set(const QString& section, const QString& name, const QString& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, section, name, value);
}

// "tag/sub/info/type message" per finding.
inline QStringList Lines(const CErrorLogs& logs) {
    QStringList lines;
    // The message is put in last, so a percent sign with a digit inside it is not taken for a
    // placeholder.
    for (const auto& log : logs)
        lines.append(QStringLiteral("%1/%2/%3/%4 %5")
                         .arg(log->ErrTagID())
                         .arg(log->ErrSubTagID())
                         .arg(log->ErrInfoID())
                         .arg(log->ErrType())
                         .arg(log->ShownMessage()));
    return lines;
}

inline QStringList Grep(const QStringList& lines, const QString& part) {
    QStringList out;
    for (const QString& line : lines)
        if (line.contains(part))
            out.append(line);
    return out;
}

// Each line starts with its prefix, and there are as many lines as prefixes.
inline ::testing::AssertionResult StartWith(const QStringList& lines, const QStringList& prefixes) {
    // The sizes are compared first because the loop indexes prefixes by the line count. A prefix
    // such as "33/8/1/2 " ends in a blank to keep type 2 apart from 20 or 21.
    bool ok = lines.size() == prefixes.size();
    for (int i = 0; ok && i < lines.size(); ++i)
        ok = lines[i].startsWith(prefixes[i]);
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got:\n"
                                         << lines.join("\n").toStdString() << "\nexpected:\n"
                                         << prefixes.join("\n").toStdString();
}

struct DomRun {
    bool result = false;
    QStringList lines;
    std::unique_ptr<ICheckXMLDom> checker;
    std::shared_ptr<CErrorLogs> logs;
};

// Takes the checker over and hands it back in the result. The default limits lie outside the dates
// written as yyyymmdd, such as 20040601.
inline DomRun RunDom(std::unique_ptr<ICheckXMLDom> checker, const QString& path, qint32 standardType,
                     bool wizard = false, qint32 dateMin = -99999999, qint32 dateMax = 99999999) {
    DomRun run;
    run.logs = std::make_shared<CErrorLogs>();
    checker->SetFileName(path);
    checker->SetIgnoreAll(false);
    checker->SetDateMin(dateMin);
    checker->SetDateMax(dateMax);
    checker->SetErrorLogs(run.logs);
    checker->SetStandardType(standardType);
    checker->SetCheckWizard(wizard);
    // The settings and the log object must be in place before Check; the lines are taken from the
    // same log object afterwards.
    run.result = checker->Check();
    run.lines = Lines(*run.logs);
    run.checker = std::move(checker);
    return run;
}

}  // namespace DocTest
