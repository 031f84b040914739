#pragma once
// One reference drawing of a photograph.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

namespace DvDCD2 {

class CPicInfo2Dra {
public:
    QString DraFileName;
    QString DraFileNameJP;
    QString DraFileTitle;
    QString DraFileNote;
    QString DraFileMIME;
};

class CPicInfo2Dras : public TextInfoCollection<CPicInfo2Dra> {
public:
    // A new empty record, kept under key when it is not empty.
    Record Add(const QString& key = QString()) { return AddRecord(std::make_shared<CPicInfo2Dra>(), key); }
};

}  // namespace DvDCD2
