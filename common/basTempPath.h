#pragma once
// The temporary folder and temporary file names.
#include <QString>

namespace basTempPath {

// The user's temporary folder ending in "/"; "" when it does not fit in bufferLength characters.
QString GetTempFolder(int bufferLength);

// A temporary file name in the temporary folder: the first three characters of prefix, a number in
// hexadecimal and ".TMP". With unique not 0 that number (its low 16 bits) is used and no file is made
// or tested; with unique 0 the first free number is taken and the empty file is created. "" on failure.
QString MakeTempFileName(int bufferLength, const QString& prefix, int unique);
// The same in folder when its trimmed text names an existing folder, else in the temporary folder.
QString MakeTempFileNameIn(const QString& folder, int bufferLength, const QString& prefix, int unique);

}  // namespace basTempPath
