#pragma once
// Pop-up editors of angles: whole degrees, minutes and seconds (frmInputCoordinate, the degrees
// optionally signed), and a longitude or latitude with four decimals of seconds (frmInputCoordinate2).
#include "main/items/InputPopup.h"

namespace DvD20 {

class frmInputCoordinate : public InputPopup {
    Q_OBJECT
public:
    explicit frmInputCoordinate(QWidget* owner = nullptr);
    QLineEdit* txtDegrees = nullptr;
    QLineEdit* txtMinutes = nullptr;
    QLineEdit* txtSeconds = nullptr;
    int DegreesLen() const { return m_degreesLen; }
    void SetDegreesLen(int length);
    void SetInput(const QString& name, const QString& value) override;
    QString Input(const QString& name) const override;

protected:
    void FilterKey(int box, int& keyAscii) override;
    bool AdvanceEarly(int box) const override;
    void LeaveBox(int box) override;
    QStringList BuildParts() override;

private:
    int m_degreesLen = 3;
};

class frmInputCoordinate2 : public InputPopup {
    Q_OBJECT
public:
    explicit frmInputCoordinate2(QWidget* owner = nullptr);
    QLineEdit* txtDegrees = nullptr;
    QLineEdit* txtMinutes = nullptr;
    QLineEdit* txtSeconds = nullptr;
    QLineEdit* txtSecondsDec = nullptr;

protected:
    QString Separator(int box) const override;
    bool AdvanceEarly(int box) const override;
    void LeaveBox(int box) override;
    QStringList BuildParts() override;
};

}  // namespace DvD20
