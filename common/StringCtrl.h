#pragma once
// The string converter ("DvCommonLib2.StringCtrl"): turns what the user typed into what the delivery
// guidelines permit for an item's character class, and cuts it to the item's CP932 byte limit.
//
// Its class codes are the CharClass values of the item rules and of the editors. They are not the
// data check's StringClass numbers (basXMLString): the table in StringCtrl.cpp says for each code what
// it converts and which StringClass its output passes, and the two are tested against each other.
#include <QList>
#include <QObject>
#include <QString>

class StringCtrl : public QObject {
    Q_OBJECT
public:
    // The class identifier and the library file it is registered under.
    static constexpr const char* kClassId = "DvCommonLib2.StringCtrl";
    static constexpr const char* kLibraryFile = "DvCOMLIB.DLL";
    explicit StringCtrl(QObject* parent = nullptr) : QObject(parent) {}

    // What a conversion changed; LastResult is the sum of the kinds, 0 when nothing changed and
    // kUnknownClass when the class code is none of ours (the text is then only cut to the limit).
    enum ChangeKind : qint32 {
        kKanaWidened = 1,       // half-width katakana written full-width (voiced marks joined)
        kNarrowed = 2,          // full-width digits, letters and symbols written half-width
        kWidened = 4,           // half-width characters written full-width
        kUpperCased = 8,        // a-z written A-Z
        kMachineReplaced = 16,  // machine-dependent characters spelt out (① -> (1))
        kSymbolReplaced = 32,   // a symbol the class forbids written as one it permits (' -> ’)
        kDropped = 64,          // characters the class cannot hold left out
        kCut = 128,             // text cut to the byte limit
    };
    static constexpr qint32 kUnknownClass = -1;

    // The converter's class codes.
    enum Code : qint32 {
        kNone = 0,
        kDigits = 1,
        kUpperAscii = 2,
        kAscii = 3,
        kFullWidth = 4,
        kText = 6,
        kAlnum = 7,
        kDrawingType = 8,
        kReferenceNumber = 10,
        kFolderName = 11,
        kDeliveryFileName = 12,
        kDate = 14,
        kTecrisText = 15,
        kSignedInteger = 16,
        kSignedDecimal = 17,
    };

    // How a code treats the characters.
    enum class Shape {
        Unchanged,  // no character changes; only the byte limit applies
        HalfWidth,  // narrowed to ASCII and filtered to the characters the code keeps
        Text,       // ordinary text: full-width Japanese with half-width letters and digits
        FullWidth,  // two-byte characters only, no digits or letters
        Tecris,     // two-byte characters only, full-width digits, letters and symbols allowed
    };
    struct ClassRule {
        qint32 code;
        Shape shape;
        unsigned keep;      // HalfWidth: the Keep flags
        const char* extra;  // HalfWidth: further ASCII characters kept anywhere
        int stringClass;    // the data check's StringClass the output passes (0: none promised)
        const char* what;   // what the code is for
    };
    enum Keep : unsigned {
        kKeepDigits = 1,
        kKeepUpper = 2,
        kKeepLower = 4,
        kKeepPrintable = 8,   // printable: 0x20-0x7E but " & ' < >
        kUpcase = 16,         // a-z become A-Z first
        kLeadingSign = 32,    // one "-" kept when nothing was kept before it
        kDateSeparator = 64,  // "/" and "." become "-"
    };

    // The table of class codes (one entry per code the converter knows).
    static const QList<ClassRule>& Rules();
    // The rule of a code, or nullptr when the code is unknown.
    static const ClassRule* RuleOf(qint32 code);

    // The component's call: five arguments by reference, the converted text written into result.
    // maxLength 0 means no limit; mode is taken for the callers' sake and changes nothing.
    void ConvertString(QString& result, QString& text, qint32& charClass, qint32& maxLength, qint32& mode);
    qint32 LastResult() const { return m_lastResult; }
    // What the last conversion changed, one line per kind (CR LF between); empty exactly when the
    // result equals the text.
    QString LastDescription() const { return m_lastDescription; }

private:
    qint32 m_lastResult = 0;
    QString m_lastDescription;
};
