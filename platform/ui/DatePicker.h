#pragma once
// A date picker shown as "yyyy/MM/dd", never empty, whose stored form is "yyyymmdd"; a stored text
// that is not exactly eight characters of a valid date shows today. Digits typed into a part (year,
// month, day) replace it, wherever the caret stands in it, as a date field of the desktop does; a full
// part moves on to the next.
//
// A date is typed as the field shows it: a separator ("/", "-" or ".") ends the part typed so far and
// moves on, and one typed right after a part moved on by itself is taken as that move, so "2026/04/01",
// "2026/4/1", "2026-04-01" and "20260401" all give 1 April 2026. A typed date the calendar lacks (a
// month 13, a 30 February, a part left unfinished) is never changed into another date silently: the
// user is told, and the field keeps the date it showed before.
#include <QDateEdit>

class DatePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate Value() const { return date(); }
    void SetValue(const QDate& value) { setDate(value.isValid() ? value : QDate::currentDate()); }
    QString StoredValue() const { return date().toString(QStringLiteral("yyyyMMdd")); }
    void SetStoredValue(const QString& stored);

    static QDate ParseStored(const QString& stored);  // invalid when the text is no stored date

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The part typed so far was left for the next one: a separator, or the next part chosen.
    void MoveOnFromPart();
    // Whether the text shown is a date; a part left unfinished ("2026/0/15") is none.
    bool ShowsDate() const;
    // A typed date that cannot be taken: the date shown before the typing began is put back, and the
    // user is told.
    void Refuse(const QString& typed);

    // The digits typed in a row into the current part; empty when the next digit starts a part afresh.
    QString partTyped_;
    // The last key was a digit that moved on to the next part by itself.
    bool movedOn_ = false;
    // The date shown before the digits and separators typed since the field was entered; invalid
    // before the first of them.
    QDate typedOver_;
};
