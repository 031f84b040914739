#pragma once
// A source or result file of a report or survey result.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

namespace DvDCD2 {

class COrgFileInfo2 {
public:
    QString FileName;
    QString SoftwareName;
    QString FileNameJP;
};

class COrgFileInfo2s : public TextInfoCollection<COrgFileInfo2> {
public:
    // A new empty record, kept under key when it is not empty.
    Record Add(const QString& key = QString()) { return AddRecord(std::make_shared<COrgFileInfo2>(), key); }
};

}  // namespace DvDCD2
