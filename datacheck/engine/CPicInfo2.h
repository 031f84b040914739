#pragma once
// One photograph of the photo index file.
#include "datacheck/engine/InfoCollection.h"
#include "datacheck/engine/CPicInfo2Dra.h"
#include "datacheck/engine/CPicInfo2Line.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

namespace DvDCD2 {

class CPicInfo2 {
public:
    QString Key;
    qint32 picid = 0;
    QString SerialNo;
    QString PicFileName;
    QString PicFileNameJP;
    QString PicFileOrg;
    QVariant PicFileSize;
    qint32 PicFileWidth = 0;
    qint32 PicFileHeight = 0;
    qint32 PicFileRotate = 0;
    QString MediaNo;
    QString PicFileMIME;
    QString PicFileNote;
    QString Folder1;
    QString Folder2;
    QString Folder3;
    QString Folder4;
    QString Folder5;
    QString Folder1RTF;
    QString Folder2RTF;
    QString Folder3RTF;
    QString Folder4RTF;
    QString Folder5RTF;
    qint64 FolderID = 0;
    qint32 ViewNo = 0;
    QString PicFileTitle;
    QString PicFileTitleRTF;
    QString FigFileName;
    qint32 FigFileFlags = 0;
    std::shared_ptr<CPicInfo2Lines> FolderNote = std::make_shared<CPicInfo2Lines>();
    std::shared_ptr<CPicInfo2Dras> DraFiles = std::make_shared<CPicInfo2Dras>();
    QString Place;
    QString PlaceRTF;
    QString ShootDate;
    std::shared_ptr<CPicInfo2Lines> ShootNote = std::make_shared<CPicInfo2Lines>();
    QString ManagedVal;
    QString ManagedValRTF;
    qint32 ManagedTableID = 0;
    std::shared_ptr<CPicInfo2Lines> ManagedNote = std::make_shared<CPicInfo2Lines>();
    QString StateNote;
    QString ContractorNote;
    std::shared_ptr<CPicInfo2Lines> PicInfoNote = std::make_shared<CPicInfo2Lines>();
    QString OldFlag;
    QString OldFilmNo;
    QString OldKomaNo;
    QString OldOrderNote;
    qint32 FlagsInputChk = 0;
    qint32 FlagsPrint1 = 1;
    qint32 FlagsPrint2 = 1;
    qint32 FlagsPrint3 = 1;
    qint32 FlagsXMLExport = 1;
    QString PicKeyFlags;

    static void SetId(CPicInfo2& r, qint32 id) { r.picid = id; }
};

// The photographs of a check, under "K" and their decimal id, each kept packed: its texts as UTF-8
// and its numbers, each with its length, one after another in blocks, so that a million of them take
// about what their texts do. Add hands out a whole record to fill, packed when the next is added;
// Item answers that record itself while it is the last, and a copy unpacked of any other (a change to
// the copy stays with it). The keys of a record's notes and drawings are not kept; a record removed
// leaves its bytes in its block until the collection is cleared.
class CPicInfo2s {
public:
    using Record = std::shared_ptr<CPicInfo2>;

    // A new record; none when the key is taken.
    Record Add(qint32 id);
    // By position from 1, or by key (without regard to case); none outside or for an unknown key.
    Record Item(qint32 index) const;
    Record Item(const QString& key) const;
    void Remove(qint32 index);
    void Remove(const QString& key);
    qint32 Count() const { return static_cast<qint32>(m_entries.size()); }
    void Clear();
    void Reserve(qsizetype count) { m_entries.reserve(size_t(count)); }
    bool HasKey(const QString& key) const;

private:
    struct Entry {
        qint32 id = 0;
        qint64 at = -1;  // the record's block (high half) and first byte there; -1 for the open record
    };
    void PackOpen();
    Record Unpack(const Entry& entry) const;
    // The position in m_entries of the record of id; -1 when none.
    qsizetype Find(qint32 id) const;
    void RemoveAt(qsizetype position);

    static constexpr qsizetype kBlockBytes = qsizetype(256) << 10;
    std::vector<Entry> m_entries;
    std::vector<QByteArray> m_blocks;
    std::string m_packing;  // the record being packed
    Record m_open;          // the record added last, not packed yet
    bool m_rising = true;   // the ids rise with the positions: a search halves
};

}  // namespace DvDCD2
