#pragma once
// The label data's defaults, its refresh from the task database and the take-from-database flags
// decided before a save; and the small path helpers of the label library. The task database is
// design.dt (edition 2, tables tGYOMU and tGYOMU_ADDR) or index.dt (edition 1, tKOJI and
// tKOJI_ADDR) of the work folder, opened shared and only read, and held while open as every open of
// the task holds it (a live import refuses the open); another edition opens none.
#include <QString>

namespace DvLBL2::basDataFileIO {

// Resets the label data: empty texts, every work and orderer flag set, one empty address entry,
// today as the creation and check dates, "ISO9660(レベル1)", one page and the stored virus soft.
void InitDtAll();
// Refreshes every flagged item from the task database. True also when there is no database; false
// only when an error interrupted the reading (items handled before keep their new text).
bool GetDBData();
// Sets each item's flag by comparing its text with the task database; false only when an error
// interrupted the comparison.
bool SetLinkDBData();
// Opens the edition's database file of the work folder; true when open.
bool OpenIndexFile();
void InitializeDB();
void TerminateDB();

// Appends "/" when the text does not end with one (an empty text becomes "/").
QString CheckPathName(const QString& path);
// The text before the last "/"; the whole text when it holds none.
QString GetFilePath(const QString& path);
// The path as the system names it on disk (its short form on the original platform): the existing
// path found without regard to case, else the input unchanged.
QString GetShortPath(const QString& path);
// Creates every missing folder level of an absolute path ("/..."); false for an empty or relative
// path or when a level cannot be made.
bool CreateFolderReflexive(const QString& path);

// The registry value where the virus soft of a saved style file is kept for new files.
QString StoredVirusSoft();
void StoreVirusSoft(const QString& softName);

}  // namespace DvLBL2::basDataFileIO
