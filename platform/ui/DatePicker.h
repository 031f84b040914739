#pragma once
// A date picker shown as "yyyy/MM/dd", never empty, whose stored form is "yyyymmdd"; a stored text
// that is not exactly eight characters of a valid date shows today. Digits typed into a part (year,
// month, day) replace it, wherever the caret stands in it, as a date field of the desktop does; a full
// part moves on to the next.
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
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The part digits are being typed into; NoSection when the next digit starts a part afresh.
    Section typing_ = NoSection;
};
