#pragma once
// What every fuzz target shares: a widget application on the offscreen platform made once, a private
// temporary folder as home, settings and data folder, message boxes answered with their default
// button, and scratch files the input is written to before a reader takes it by its path.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace DvFuzz {

// The private folder of this process (made by the first call, removed at exit).
QString ProcessDir();
// A fresh empty scratch folder below ProcessDir, emptied again by the next call.
QString FreshScratch();
// Writes bytes to relativePath below the current scratch folder (folders made); the full path.
QString Write(const QString& relativePath, const QByteArray& bytes);
inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
// The input's first byte, for a target that chooses among files or kinds, and the rest.
struct Split {
    unsigned choice = 0;
    QByteArray rest;
};
Split SplitFirst(const uint8_t* data, size_t size);
// Copies every file of a fixture folder (below tests/fuzz) into the scratch folder.
void CopyFixture(const QString& fixture, const QString& toRelative = QString());
// A fresh scratch folder holding a copy of the fixture folder as toRelative, with the file of the
// list the input's first byte chooses replaced by the rest of the input; the scratch folder.
QString MediumWithOneFileReplaced(const QString& fixture, const QString& toRelative, const QStringList& files,
                                  const uint8_t* data, size_t size);
// The build's program folder (masters, templates, the Jet reader).
QString ProgramDir();

// The first bytes the database layer recognises a Jet file by.
inline const QByteArray kJetHead = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20);
// The real Jet reader program, and a stand-in that prints a file past its Jet head: with it, the
// rest of a file reaches the layer as the reader's output would.
QString JetReader();
QString ExchangeReader();

}  // namespace DvFuzz
