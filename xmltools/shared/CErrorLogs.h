#pragma once
// The messages of an export or import run: the data check's records and collection with this
// library's members (Add with the three ids, the type and the text; AddByMask; Item from 1; Count).
#include "datacheck/engine/CErrorLog.h"
#include "datacheck/engine/CErrorLogs.h"

#include <QSet>
#include <QString>

namespace DvXMLD2 {

using CErrorLog = DvDCD2::CErrorLog;
using DvDCD2::kTextFinding;

class CErrorLogs : public DvDCD2::CErrorLogs {
public:
    // One record per set bit of bits 0 to 23, in rising order; higher bits are ignored.
    void AddByMask(qint32 errTagID, qint32 errSubTagID, qint32 errInfoID, qint32 mask) {
        DvDCD2::CErrorLogs::AddByMask(errTagID, errSubTagID, errInfoID, mask & 0xFFFFFF);
    }
    // The records of another run (a reader's, into its caller's), each by its text, but those whose
    // text the caller has said already (in except).
    void Take(CErrorLogs& other, const QSet<QString>& except = {}) {
        for (const auto& log : other)
            if (!except.contains(log->ShownMessage()))
                Add(0, 0, 0, log->ErrType(), log->ShownMessage());
    }
};

}  // namespace DvXMLD2
