#pragma once
// The line break of the program's message texts and of the text files it writes for its Windows
// peers: CR LF, whatever the platform's own.
#include <QString>

inline const QString kCrLf = QStringLiteral("\r\n");
