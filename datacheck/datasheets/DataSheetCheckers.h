#pragma once
// The data-sheet checkers of this folder, registered by class name with the checker factory, and
// the numbers their findings carry.
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace DvDCD2 {

class CCheckXMLDataSheet;

// Every finding of a data sheet carries the ErrTagID kind + kDataSheetTagBase (94 to 126).
constexpr qint32 kDataSheetTagBase = 94;
// The ErrType of a finding told by its own text (ErrCustomMessage).
constexpr qint32 kTextFinding = 99;

// The ErrSubTagID of a data-sheet finding: the section it lies in.
namespace DataSheetSection {
constexpr qint32 kTitle = 1;
constexpr qint32 kTestInfo = 2;  // graph hand-over failures included
constexpr qint32 kGraph = 3;
constexpr qint32 kComment = 4;
}  // namespace DataSheetSection

// Registers every data-sheet checker class of the folder; called once by the programs at start.
void RegisterDataSheetCheckers();
// The classes of the folder, in kind order, and a new object of one (none for another name).
QStringList DataSheetClasses();
std::unique_ptr<CCheckXMLDataSheet> MakeDataSheet(const QString& className);

}  // namespace DvDCD2
