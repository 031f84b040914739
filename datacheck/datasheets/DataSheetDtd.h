#pragma once
// The document type definitions of the data-sheet exchange files, written from the checkers' own
// trees: T_IND_01.DTD (the title section), T_GRP_01.DTD (the graph) and one file per test
// (A1202_01.DTD ...) that pulls them in and holds its test-information section and the comment.
//
// The guideline's published texts of these files could not be read; these are ours, derived from
// the trees alone: the root データシート交換用データ holds (標題情報 | 試験情報 | コメント)* and may
// carry DTD_version; every other group holds its members in table order, each any number of times;
// items hold text. No check validates a sheet against them: the checkers judge by their trees.
// The files in the program folder are these texts (a test holds them equal).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DvDCD2::DataSheetDtd {

// The file names, the shared two first.
QStringList FileNames();
// The file as it is delivered: CP932, CR LF, opening with the XML declaration; empty for another
// name.
QByteArray FileBytes(const QString& fileName);

}  // namespace DvDCD2::DataSheetDtd
