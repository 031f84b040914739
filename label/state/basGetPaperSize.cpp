#include "label/state/basGetPaperSize.h"

#include "label/state/LabelStrings.h"

namespace DvLBL2::basGetPaperSize {

namespace {

struct PaperSides {
    qint32 Short;
    qint32 Long;
};

// Metric sizes are millimetres x 56.7 rounded, inch sizes inches x 1440; 24 to 26 are the ANSI C, D
// and E sheets (17 x 22, 22 x 34, 34 x 44 inches).
constexpr PaperSides kSides[] = {
    {0, 0},         {12240, 15840}, {12240, 15840}, {15840, 24480}, {15840, 24480}, {12240, 20160}, {7920, 12240},
    {10800, 15120}, {16840, 23814}, {11907, 16840}, {11907, 16840}, {8392, 11907},  {14572, 20639}, {10319, 14572},
    {12240, 18720}, {12191, 15593}, {14400, 20160}, {15840, 24480}, {12240, 15840}, {5580, 12780},  {5940, 13680},
    {6480, 14940},  {6480, 15840},  {7200, 16560},  {24480, 31680}, {31680, 48960}, {48960, 63360}, {6237, 12474},
    {18371, 25969}, {12984, 18371}, {9185, 12984},  {6464, 9185},   {6464, 12984},  {14175, 20015}, {9979, 14175},
    {7088, 9979},   {6237, 13041},  {5580, 10800},  {5220, 9360},   {15840, 21420}, {12240, 17280}, {12240, 18720},
};

}  // namespace

void GetPaperSize(CSize& size, qint16 code, qint16 orientation) {
    PaperSides sides{0, 0};
    if (code >= 1 && code <= kLastPaper)
        sides = kSides[code];
    if (orientation == 0) {
        size.cx = sides.Short;
        size.cy = sides.Long;
    } else {
        size.cx = sides.Long;
        size.cy = sides.Short;
    }
}

QString PaperName(qint16 code) { return LabelStrings::Text(3600 + code); }

}  // namespace DvLBL2::basGetPaperSize
