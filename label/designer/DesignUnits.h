#pragma once
// The designer's measures: the sheet is laid out in twips, the dialogs show millimetres and the tool
// fields centimetres, and a position computed in floating point lands on the nearest whole twip.
#include <QString>
#include <QtGlobal>

#include <cmath>

namespace DvLBL2 {

inline constexpr double kTwipsPerMm = 56.7;
inline constexpr double kTwipsPerCm = 567;

inline qint32 Whole(double value) { return static_cast<qint32>(std::nearbyint(value)); }

// Twips as centimetres with three decimals, as the tool fields show them ("0.200").
inline QString Centimetres(double twips) { return QString::number(twips / kTwipsPerCm, 'f', 3); }

}  // namespace DvLBL2
