#pragma once
// What the management-information editors share, without widgets: coordinates split into and joined
// from their degree, minute and second boxes, zero padding, the typing aids of the coordinate boxes,
// the caution and range texts of the boundary, the reserve lines, the key filters, the conversion
// rules by item id, and the timings of the OK step and of the conversion notice.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace DvMNINF2::EditorKit {

// The OK step runs from a timer armed by the click; the conversion notice from a timer armed by the
// input that converted.
inline constexpr int kOkDelayMs = 10;
inline constexpr int kNoticeDelayMs = 100;
// The no-area mark of a boundary, and its box values.
inline const QString kNoArea = QStringLiteral("99999999");
inline const QString kNoAreaDegrees = QStringLiteral("9999");
inline const QString kNoAreaMinutes = QStringLiteral("99");
// The placeholder shown in the station grids' first column rows.
inline const QString kStartSide = QStringLiteral("起点側");
inline const QString kEndSide = QStringLiteral("終点側");

// Today's date as the editors take it (the order-year list, a new record, a date that is not stored
// as one); tests fix it with SetToday and give it back to the clock with an invalid date.
QDate Today();
void SetToday(const QDate& date);

struct Dms {
    QString degrees, minutes, seconds;
    bool operator==(const Dms&) const = default;
};

// A stored boundary into its boxes. The newer editors know the no-area mark and negative degrees
// (4 characters); the older editor splits every value as 3/2/2.
Dms SplitDms(const QString& stored, bool newer);
inline Dms SplitCoordinate(const QString& stored, bool newer) { return SplitDms(stored, newer); }
// The boxes into the stored text: "" when all are empty; the newer editors keep "99999999" and
// write a negative value as "-" and the absolute degrees; else ddd mm ss padded with zeros.
QString JoinDms(const Dms& boxes, bool newer);

// The last n characters of n zeros and text; "" stays "".
QString ZeroPad(const QString& text, int n);
// The leading number of a text (a sign, digits and one point), 0 for none.
double LeadingNumber(const QString& text);
// A decimal number after trimming: an optional sign, digits and at most one point.
bool IsNumeric(const QString& text);

// What leaving a degree box makes of its text (9999 unchanged; else the absolute value as the last
// three digits, "-" in front for a negative value) and a minute or second box (the last two of
// zero-padded text). Empty stays empty. The conversion is the caller's.
QString FormatDegreeBox(const QString& text);
QString FormatMinuteBox(const QString& text);

// The automatic advance of a coordinate box after a change: whether the box is complete, and the text
// it keeps (a first digit too many dropped). With threshold 0 (the older construction editor's station
// boxes) only a full box is complete, no digit is dropped and no value is exempt.
struct Advance {
    bool complete = false;
    QString text;
};
Advance AdvanceCoordinateBox(const QString& text, bool degreeBox, int threshold, int maxLength, int caret,
                             int selectedLength);
// The older editor's advance: complete when threshold > 0 and the leading whole number reaches it, or
// when the box is full; nothing is removed from the text.
bool AdvanceInputBox(const QString& text, int threshold, int maxLength, int caret, int selectedLength);
// The thresholds of the boxes.
inline constexpr int kDegreeThreshold = 18;
inline constexpr int kMinuteThreshold = 6;

// The four boundaries as their twelve box texts, in the order west, east, north, south.
struct Boundary {
    Dms west, east, north, south;
};
// The caution line under the boxes ("" when hidden).
QString CoordinateOrderCaution(const Boundary& boundary);
// The warning OK asks about ("" when every box is within its limit).
QString CoordinateRangeWarning(const Boundary& boundary);
// The older editor's warning: no sentinel, degrees by their signed value, and degrees below 0 too.
QString OlderCoordinateRangeWarning(const Boundary& boundary);
// 0 not numeric, 2 beyond the limit (below it when below is set), else 1.
int IsBeyondLimit(const QString& text, double limit, bool below);
// 0 not numeric, 2 over the limit and not the sentinel, else 1.
int IsOverLimit(const QString& text, double limit, double sentinel);
// The absolute value of a numeric text as text; "" for any other text.
QString AbsNumberText(const QString& text);

// The non-empty lines of a reserve text (lines end at CR LF): an empty line is dropped, the lines
// after it are kept.
QStringList ReserveLines(const QString& text);
// The lines joined, each followed by CR LF.
QString JoinReserveLines(const QStringList& lines);

// Key filters on a typed character code (0 drops the key).
// Digits, Enter and Backspace pass.
void AcceptDigitKey(int& keyAscii);
// Any key but Backspace is dropped when the text and the typed character would exceed maxBytes CP932
// bytes (maxBytes > 0).
void LimitKeyBytes(const QString& text, int maxBytes, int& keyAscii);

// An item's conversion rule: the converter's character class and byte limit.
struct ItemRule {
    int itemId;
    int charClass;
    int maxBytes;
};
// The text converted by the rule of the item (the text unchanged for an item without a rule); with
// changed, whether the converter reported a change.
QString ConvertByRules(const QList<ItemRule>& rules, const QString& text, int itemId, bool* changed = nullptr);

// A station part as the station popup hands it back: the whole number of the text written with
// exactly n characters (leading zeros; "-" and n - 1 digits for a negative value); "" stays "", and
// n <= 0 keeps the text.
QString FormatSignedPart(const QString& text, int n);

// A station or distance-marker cell of the route grids: the number part (numberWidth digits, a
// negative value "-" and one digit less), "+" and the plus part (3 digits, negative "-" and 2); ""
// when both parts are empty.
QString StationCellText(const QString& number, const QString& plus, int numberWidth);
// The parts of a cell text of the full form (longer than numberWidth + 3 characters): the characters
// before the first "+" (numberWidth of them) and the last three, trimmed. False for a shorter text,
// which leaves the entry as it was.
bool ParseStationCell(const QString& text, int numberWidth, QString& number, QString& plus);
// The name of a left/right or up/down code ("01" 左岸 ... "99" その他); "" for any other code.
QString LRCodeName(const QString& code);

// The grids' typing rule: whether a key down (code and shift mask) starts editing the current cell.
// Ctrl, Shift and Alt alone do not, nor, without Shift, Esc, Num Lock, the codes 1 to 47 and the
// function keys.
bool StartsGridEdit(int keyCode, int shift);

// Two-digit bank codes: digits are padded to two, other text is kept.
QString TwoDigits(const QString& text);

}  // namespace DvMNINF2::EditorKit
