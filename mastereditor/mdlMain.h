#pragma once
// The library's own state: the engine's default workspace and the three master databases the editor
// windows work on (candidate, photo candidate, work type), one copy per process and shared by every
// MasterEditor object. A handle is either open or Nothing.
#include "platform/dao/Dao.h"

#include <QString>

namespace DvMSTED2::mdlMain {

// Takes the engine's default workspace; run once when the first MasterEditor is made.
void Main();
dao::Workspace& Workspace();

dao::Database& KojiDb();    // candidate lists (OpenKojiInfo)
dao::Database& PicDb();     // photo candidate lists (OpenPicInfo)
dao::Database& FolderDb();  // work-type tree (OpenFolder)

// AutoConvert under Options (default 1): true when its number is not 0.
bool IsAutoConvert();

// The library's conversion of a typed value: the class only while IsAutoConvert holds, the byte
// length always. The main program's task switch (mdlStringConv's hook) does not reach the library.
QString ConvertString(const QString& text, qint32 charClass, qint32 maxLength);

// Text without leading and trailing U+0020 (the full-width space stays).
QString TrimSpaces(const QString& text);

// The library's string table.
QString LoadResString(long id);

}  // namespace DvMSTED2::mdlMain
