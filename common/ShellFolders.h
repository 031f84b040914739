#pragma once
// The folders the desktop keeps for the user and the system, by the shell's folder numbers (the
// module basGetSpecialFolder).
#include <QString>

namespace basGetSpecialFolder {

enum FolderId : int {
    CSIDL_DESKTOP = 0x00,
    CSIDL_PERSONAL = 0x05,
    CSIDL_MYDOCUMENTS = 0x0C,
    CSIDL_MYMUSIC = 0x0D,
    CSIDL_MYVIDEO = 0x0E,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_APPDATA = 0x1A,
    CSIDL_LOCAL_APPDATA = 0x1C,
    CSIDL_INTERNET_CACHE = 0x20,
    CSIDL_COMMON_APPDATA = 0x23,
    CSIDL_WINDOWS = 0x24,
    CSIDL_SYSTEM = 0x25,
    CSIDL_PROGRAM_FILES = 0x26,
    CSIDL_MYPICTURES = 0x27,
    CSIDL_PROFILE = 0x28,
};

// The folder's path without trailing "/"; "" (no value) for a number this platform has no folder for.
// The Windows folder is /usr, the system folder /usr/bin and the program-files folder /opt (else
// /usr/local).
QString GetSpecialFolder(int folderId);

}  // namespace basGetSpecialFolder
