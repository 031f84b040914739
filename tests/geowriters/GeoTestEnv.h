#pragma once
// A task folder with its database, a private program folder holding the geology templates and
// DTDs, and helpers to fill the task tables through the database layer and to read what a writer
// wrote.
#include "xmltools/export/GeologyWriterBase.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <ostream>

class GeoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one statement with bound values on the task database.
    void Exec(const QString& sql, const QVariantList& values = {});
    // A bare boring (no name, number nor file) for each title: the export writes the titles of
    // borings only, and a bare boring leaves the title's number to name its file.
    void BoringsOfTitles() {
        Exec(QStringLiteral("INSERT INTO tBORING (boringid, vno) SELECT dataid, vno FROM tBORING_DATA_A"));
    }
    // The first column of every row.
    QStringList Column(const QString& sql);
    // A file of size bytes in the task folder; its full path.
    QString TaskFile(const QString& relative, qint64 size = 10);
    // Builds the writer's document for the task and saves it to out/name; the text written ("" when
    // CreateXMLDoc or SaveXMLDoc failed).
    QString Write(DvXMLD2::GeologyWriterBase& writer, qint32 standardType, const QString& name, bool dataCheck = false);
    // The file records: FileName <- source relative to the task folder (or "KKD/" + name), size.
    QStringList Records(const DvXMLD2::GeologyWriterBase& writer);
    QStringList Notes(DvXMLD2::GeologyWriterBase& writer);
    // Proves a written file against its DTD: valid; refused with another DTD_version, without the
    // element required, and with an undeclared element.
    void ProveDtd(const QString& file, const QString& dtd, const QString& version, const QString& required);

    QString program;
    QString task;
    QString out;
};

// The lines of a file written in CP932, CR LF ends removed.
QStringList Lines(const QString& text);
QString ReadCp932(const QString& path);
bool Valid(const QString& file, QString* why = nullptr);

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(QStringLiteral(" | ")).toStdString() << "]";
}
