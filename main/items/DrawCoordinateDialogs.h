#pragma once
// The reference points of a drawing: latitude and longitude (frmDrawCoordinateBLs with the point
// dialog frmDrawCoordinateBL) and plane rectangular coordinates (frmDrawCoordinateXYs with
// frmDrawCoordinateXY).
#include "main/items/DrawListDialog.h"

class QLineEdit;

namespace DvD20 {

class frmDrawCoordinateBL : public DrawRecordDialog {
    Q_OBJECT
public:
    explicit frmDrawCoordinateBL(QWidget* parent = nullptr);
    QLineEdit* txtBDegrees = nullptr;
    QLineEdit* txtBMinutes = nullptr;
    QLineEdit* txtBSeconds = nullptr;
    QLineEdit* txtLDegrees = nullptr;
    QLineEdit* txtLMinutes = nullptr;
    QLineEdit* txtLSeconds = nullptr;
    QString CoordinateB() const;
    void SetCoordinateB(const QString& value);
    QString CoordinateL() const;
    void SetCoordinateL(const QString& value);
    void LeaveFields() override;

protected:
    bool CheckFields() override;
    QWidget* FirstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateOK();
    void OnChanged(QLineEdit* box);
    static QString Build(QLineEdit* d, QLineEdit* m, QLineEdit* s);
    static void Split(const QString& value, QLineEdit* d, QLineEdit* m, QLineEdit* s);
};

class frmDrawCoordinateXY : public DrawRecordDialog {
    Q_OBJECT
public:
    explicit frmDrawCoordinateXY(QWidget* parent = nullptr);
    QComboBox* cboZoneNo = nullptr;
    QLineEdit* txtX = nullptr;
    QLineEdit* txtY = nullptr;
    QString ZoneNo() const;
    void SetZoneNo(const QString& value);
    QString CoordinateX() const;
    void SetCoordinateX(const QString& value);
    QString CoordinateY() const;
    void SetCoordinateY(const QString& value);
    static QString CnvCoordinate(const QString& text);
    void LeaveFields() override;

protected:
    bool CheckFields() override;
    QWidget* FirstField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateOK();
    void LeaveZone();
};

class frmDrawCoordinateBLs : public DrawListDialog {
    Q_OBJECT
public:
    explicit frmDrawCoordinateBLs(QWidget* parent = nullptr);

protected:
    void FillList() override;
    DrawRecordDialog* CreateRecordDialog() override;
    void PrepareRecord(DrawRecordDialog* dialog, ListItem* row) override;
    bool AcceptRecord(DrawRecordDialog* dialog, ListItem* editedRow, QStringList& texts) override;
    QString NoSelectionMessage() const override { return QStringLiteral("緯度経度が選択されていません。"); }
    bool Save() override;
};

class frmDrawCoordinateXYs : public DrawListDialog {
    Q_OBJECT
public:
    explicit frmDrawCoordinateXYs(QWidget* parent = nullptr);

protected:
    void FillList() override;
    DrawRecordDialog* CreateRecordDialog() override;
    void PrepareRecord(DrawRecordDialog* dialog, ListItem* row) override;
    bool AcceptRecord(DrawRecordDialog* dialog, ListItem* editedRow, QStringList& texts) override;
    QString NoSelectionMessage() const override { return QStringLiteral("緯度経度が選択されていません。"); }
    bool Save() override;
};

}  // namespace DvD20
