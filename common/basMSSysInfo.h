#pragma once
// The system information program, found through the machine-wide settings tree.
#include <QString>

namespace basMSSysInfo {

// The program's path: "PATH" of SOFTWARE\Microsoft\Shared Tools\MSINFO when it is not empty, else
// the folder in "MSINFO" of SOFTWARE\Microsoft\Shared Tools Location with "/MSINFO32.EXE" when that
// file exists; "" otherwise.
QString GetSysInfoPath();

// Starts it; when there is none or it cannot start, says "システム情報を使用できません。".
void StartSysInfo();

}  // namespace basMSSysInfo
