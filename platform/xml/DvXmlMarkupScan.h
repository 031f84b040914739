#pragma once
// The limits of a load (DvXmlLimits.h) as they are checked on a text before libxml2 sees it: the
// markup scan, which counts the text's markup items and finds the first element that breaks a limit
// of its own, the refusal that names the broken limit, and the bounds of the machine. Not for use
// outside platform/xml.
#include "platform/xml/DvXml.h"

#include <QByteArray>
#include <QString>

namespace DvXml {

// The machine's memory: the bound of what a load may take (a file an eighth of it, the file and its
// tree a quarter of it).
qint64 MachineMemory();
qint64 MaxDocumentBytes();

// What a scan has counted and found so far.
struct MarkupScan {
    qint64 items = 0;           // what the tree would hold records for, text aside (see SetMaxMarkup)
    qint64 records = 0;         // the records the tree will hold, text and an entity's text included, about
    int overfullLine = 0;       // the line of the first element with more attributes than allowed
    int deepLine = 0;           // the line of the first element opened deeper than allowed
    int longAttributeLine = 0;  // the line of the first element with an attribute value longer than allowed
    // Where a scan in pieces stands at the end of the last piece.
    int line = 1;
    int depth = 0;
    bool inText = false;  // text other than white space since the last markup
    bool Refused() const { return overfullLine || deepLine || longAttributeLine; }
};

// Counts the markup items of the text p[0..n), up to one past the limit, and finds the first element
// that breaks a limit of its own, going on from where *scan stands. The bytes are ASCII-compatible
// here (UTF-8 or CP932, whose trail bytes never are '<', '>', '"', '\'', '=' or '&'); UTF-16 is
// scanned after conversion. A text read in pieces is scanned a piece at a time: unless last, a
// piece's scan stops before an item the piece does not hold whole, and the place returned is where
// the next piece goes on (the rest is to come again, in front of it). An attribute value longer than
// allowed is refused as soon as it is seen, whole or not.
qsizetype scanMarkup(const char* p, qsizetype n, qint64 limit, MarkupScan& scan, bool last);

// True with the error set when the scan of a text of that many bytes found it breaking a limit.
bool Refuse(const MarkupScan& scan, qint64 maxMarkup, qint64 bytes, const QString& url, ParseError* error);

// A UTF-16 text (by its byte-order mark).
bool IsUtf16(const QByteArray& bytes);
// The text the limits are checked on: the bytes, or UTF-16 converted to UTF-8.
QByteArray ScannableOf(const QByteArray& bytes);

}  // namespace DvXml
