#pragma once
// One photograph of the photo index file.
#include "datacheck/engine/InfoCollection.h"
#include "datacheck/engine/CPicInfo2Dra.h"
#include "datacheck/engine/CPicInfo2Line.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace DvDCD2 {

class CPicInfo2 {
public:
    CPicInfo2() = default;
    // A record kept in its collection's blocks, its notes and drawings kept there with it.
    explicit CPicInfo2(const RecordAllocator<CPicInfo2>& places)
        : FolderNote(std::allocate_shared<CPicInfo2Lines>(RecordAllocator<CPicInfo2Lines>(places))),
          DraFiles(std::allocate_shared<CPicInfo2Dras>(RecordAllocator<CPicInfo2Dras>(places))),
          ShootNote(std::allocate_shared<CPicInfo2Lines>(RecordAllocator<CPicInfo2Lines>(places))),
          ManagedNote(std::allocate_shared<CPicInfo2Lines>(RecordAllocator<CPicInfo2Lines>(places))),
          PicInfoNote(std::allocate_shared<CPicInfo2Lines>(RecordAllocator<CPicInfo2Lines>(places))) {}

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

class CPicInfo2s : public IdInfoCollection<CPicInfo2> {};

}  // namespace DvDCD2
