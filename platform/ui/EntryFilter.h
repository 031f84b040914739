#pragma once
// What an entry field accepts, whatever way the text arrives: typed, pasted, dropped or committed by
// the input method. A key handler filters typed characters; this validator also holds for the rest.
// Full-width digits and signs are narrowed to half width; other refused text leaves the field as it
// was, with a beep.
#include <QValidator>

#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

class EntryFilter : public QValidator {
    Q_OBJECT

public:
    enum Kind {
        AnyText = 0,
        Digits,         // 0-9
        SignedInteger,  // 0-9 and one "-"
        Decimal,        // 0-9 and one "."
        SignedDecimal   // 0-9, one "-" and one "."
    };

    // The filter of a line edit, or of an editable combo box's line edit; made on first use.
    // Null for no widget and for a widget without a line edit.
    static EntryFilter* Of(QWidget* box);
    static QLineEdit* LineEditOf(QWidget* box);
    // Shortcuts: the kind of characters accepted, and the longest text in CP932 bytes (0 = no limit).
    static bool Attach(QWidget* box, Kind kind);
    static bool LimitBytes(QWidget* box, int bytes);
    // Runs a key filter on every character typed into the box (code in, 0 or a replacement out): 0 drops
    // the key, another code types that character instead. False when the box has no line edit.
    using KeyFilter = std::function<void(QWidget* box, int& keyAscii)>;
    static bool AttachKeyFilter(QWidget* box, KeyFilter filter);

    Kind FilterKind() const { return kind_; }
    void SetKind(Kind kind) { kind_ = kind; }
    int ByteLimit() const { return byteLimit_; }
    void SetByteLimit(int bytes) { byteLimit_ = bytes > 0 ? bytes : 0; }

    State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EntryFilter(QObject* parent) : QValidator(parent) {}
    KeyFilter keyFilter_;
    Kind kind_ = AnyText;
    int byteLimit_ = 0;
};
