#pragma once
// Where the program's files are and what to put on a message box: both from the settings section
// `Common` with built-in defaults, read once and kept for the life of the process.
#include <QString>

namespace mdlAppCommon {

// The program folder without trailing "/" (`Path` of `Common`, default the running program's folder).
QString GetAppPath();
void LoadAppPath();
// GetAppPath() + "/Data".
QString GetDataPath();

QString GetTitle();
void LoadTitle();
QString GetTitleNoVer();
void LoadTitleNoVer();
QString GetFormalTitle();
void LoadFormalTitle();
QString GetFormalTitleNoVer();
void LoadFormalTitleNoVer();

// The name some deliverables use for GetAppPath.
QString AppPath();

// The folder of the running program file. DV_PROGRAM_DIR, when set, names it instead (tests run from
// another folder than the program folder of the build tree).
QString RunningProgramFolder();

// Forgets the five kept values, so that the next call reads the settings again (tests).
void ResetCache();

}  // namespace mdlAppCommon
