#pragma once
// A file named by a management file, and the list of them.
#include "datacheck/engine/InfoCollection.h"

#include <QString>

namespace DvDCD2 {

class CFile {
public:
    QString FileName;
    qint32 MediaNo = 0;
    qint32 FileLen = 0;
    QString SrcFileName;
    qint32 FileID = 0;
    bool RepOrgFlag = false;
    QString SubFolder;
    QString SaikubunFolder;
    bool DraFlag = false;
    qint32 PhotoID = 0;
    QString TestCode;
};

class CFiles : public TextInfoCollection<CFile> {
public:
    // A new file kept under its name when the name is not empty.
    Record Add(const QString& fileName = QString(), qint32 mediaNo = 0, qint32 fileLen = 0) {
        if (!m_blocks)
            m_blocks = std::make_shared<RecordBlocks>();
        auto record = std::allocate_shared<CFile>(RecordAllocator<CFile>(m_blocks));
        record->FileName = fileName;
        record->MediaNo = mediaNo;
        record->FileLen = fileLen;
        return AddRecord(record, fileName);
    }

private:
    std::shared_ptr<RecordBlocks> m_blocks;  // the files' places, made at the first file
};

}  // namespace DvDCD2
