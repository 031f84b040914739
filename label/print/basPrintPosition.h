#pragma once
// The print-position file Data/PrtPos.dat: CP932 text, CR LF lines, every field a text in double
// quotes (a quote inside written doubled), fields separated by commas; a header line, then one line
// per position (name, horizontal and vertical offset in whole twips). Read from the user's copy,
// else the program folder's; written to the user's copy beside the target and renamed over it.
#include <QString>

namespace DvLBL2::basPrintPosition {

extern const QString kStandardName;  // "標準印刷位置"

// The editor and the preview show offsets in centimetres with three decimals, typed within ±300 cm.
constexpr double kTwipsPerCm = 567;
constexpr double kLimitCm = 300;
// Centimetres with three decimals ("0.200").
QString CmFormat(double cm);
// An offset in twips as the centimetre text ("0.199" for 113).
QString CmText(qint32 twips);
// A centimetre text as twips: its leading number × 567, nearest, halves to even.
qint32 TwipsOfCm(const QString& text);

// The file read: the user's copy, else the program folder's (may not exist).
QString PrtPosFileForReading();
// The file written: the user's copy.
QString PrtPosFileForWriting();
// Fills PrintPositions from the file (one standard position when there is none). Returns the path
// read, empty when none.
QString OpenPrtPosFile();
// Writes PrintPositions; true on success (the error reported otherwise).
bool SavePrtPosFile(const QString& path = QString());

}  // namespace DvLBL2::basPrintPosition
