#pragma once
// One file or folder of a delivery. In a writer's list FileName is the path on the medium relative
// to its root ("/REPORT/REP001.PDF"); in the orchestrator's list the full target path; in the photo
// import reader's list the target below the photo database's folder ("/PHOTO/PIC/P0000001.JPG"). A folder
// entry has an empty SrcFileName.
#include <QString>

namespace DvXMLD2 {

class CFile {
public:
    QString SrcFileName;
    QString FileName;
    qint32 SerialNo = 0;
    // 1 report, 2 drawing, 3 photographs, 4 survey, 5 survey results, 6 boring, 7 core photographs,
    // 8 soil tests and ground investigation, 9 other geology files.
    qint32 Category = 0;
    // Sizes are 64-bit: a file of 2 GB or more is counted as it is.
    qint64 FileLen = 0;
    qint32 MediaNo = 0;
};

}  // namespace DvXMLD2
