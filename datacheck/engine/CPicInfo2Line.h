#pragma once
// One line of a multi-line photograph note.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

namespace DvDCD2 {

class CPicInfo2Line {
public:
    QString Note;
};

class CPicInfo2Lines : public TextInfoCollection<CPicInfo2Line> {
public:
    // A new empty record, kept under key when it is not empty.
    Record Add(const QString& key = QString()) { return AddRecord(std::make_shared<CPicInfo2Line>(), key); }
};

}  // namespace DvDCD2
