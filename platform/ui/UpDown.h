#pragma once
// Up-down arrows tied to a text box. The control keeps the last accepted value apart from the text:
// typing a whole number within Min..Max accepts it; a box left empty gets the last value back; the
// arrows, and the Up and Down keys in the box, step by Increment within the range.
#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QLineEdit* buddy, QWidget* parent = nullptr);

    QLineEdit* Buddy() const { return m_buddy; }
    int Min() const { return m_min; }
    void SetMin(int v);
    int Max() const { return m_max; }
    void SetMax(int v);
    int Increment() const { return m_increment; }
    void SetIncrement(int v) { m_increment = qMax(1, v); }
    int Value() const { return m_value; }
    void SetValue(int v);  // held within Min..Max; writes the text

    void StepUp();
    void StepDown();

signals:
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accept(int v, bool writeText);
    QLineEdit* m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0, m_max = 10, m_increment = 1, m_value = 0;
};
