#pragma once
// The data-sheet checkers of this folder, registered by class name with the checker factory, and
// the numbers their findings carry.
#include "datacheck/engine/CheckErrTag.h"

#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace DvDCD2 {

class CCheckXMLDataSheet;

// Every finding of a data sheet carries the ErrTagID kind + kDataSheetTagBase (94 to 126).
constexpr qint32 kDataSheetTagBase = CheckErrTag::DataSheetFirst;

// The ErrSubTagID of a data-sheet finding: the section it lies in.
namespace DataSheetSection {
constexpr qint32 kTitle = CheckErrTag::DataSheetTitleSection;
constexpr qint32 kTestInfo = CheckErrTag::DataSheetTestSection;  // graph hand-over failures included
constexpr qint32 kGraph = CheckErrTag::DataSheetGraphSection;
constexpr qint32 kComment = CheckErrTag::DataSheetCommentSection;
}  // namespace DataSheetSection

// Registers every data-sheet checker class of the folder; called once by the programs at start.
void RegisterDataSheetCheckers();
// The classes of the folder, in kind order, and a new object of one (none for another name).
QStringList DataSheetClasses();
std::unique_ptr<CCheckXMLDataSheet> MakeDataSheet(const QString& className);

}  // namespace DvDCD2
