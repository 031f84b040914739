#pragma once
// The confirmation window of a registration-file import ("読み込み確認"): one row per item, a tick
// box with the item's caption and the value read beside it. A row given a value that is blank after
// trimming is unticked, disabled and shows the placeholder; every other row is ticked. OK sets Edit
// and hides; Cancel, Esc and the close box only hide. Values from files are shown as plain text.
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace DvMNINF2 {

class ConfirmRowsDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString kNoData = QStringLiteral("(読み込みデータがありません)");

    struct Row {
        int index;
        QString caption;
    };

    bool Edit() const { return m_edit; }
    // 1 ticked, 0 not.
    int Check(int index) const;
    void SetData(int index, const QString& text);
    // The shown value, "" for the placeholder.
    QString Data(int index) const;
    // Sets target to the row's value when that is a "yyyy/MM/dd" calendar date; else target stays.
    void TakeDate(int index, QDate& target) const;
    int RowCount() const { return int(m_boxes.size()); }
    QCheckBox* CheckBoxOf(int index) const { return m_boxes.value(index); }

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Shows the dialog modally over owner; True when the user left with OK. Without a window (the test
    // driver and tests) an answerer given the filled dialog decides, ticking or unticking rows.
    bool Confirm(QWidget* owner);
    using Answerer = std::function<bool(ConfirmRowsDialog& dialog)>;
    static void SetAnswerer(Answerer answerer);
    // Unticks every row but the given ones (the answerers' step).
    void KeepOnly(const QList<int>& rows);

protected:
    // rows in their order from the top; sizeTwips the window's inner size.
    ConfirmRowsDialog(const QList<Row>& rows, QSize sizeTwips, QWidget* parent);
    // Where a subclass puts what it shows above the rows.
    QVBoxLayout* TopArea() const { return m_top; }
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Load();
    QList<QCheckBox*> m_boxes;  // by index
    QList<QLabel*> m_values;    // by index
    QVBoxLayout* m_top = nullptr;
    bool m_edit = false;
};

// The work editors' confirmation of a TECRIS (or CORINS) file: items 0 to 20.
class frmTecris : public ConfirmRowsDialog {
    Q_OBJECT
public:
    explicit frmTecris(QWidget* parent = nullptr);
};

// The construction editors' confirmation: items 0 to 19 under the file's system name and version.
class frmCorinsC : public ConfirmRowsDialog {
    Q_OBJECT
public:
    explicit frmCorinsC(QWidget* parent = nullptr);
    QString SystemName() const;
    void SetSystemName(const QString& text);
    QString SystemVersion() const;
    void SetSystemVersion(const QString& text);
    // The captions before the two header texts (a TECRIS file shows neither).
    QLabel* lblSystemNameLabel = nullptr;
    QLabel* lblSystemVersionLabel = nullptr;

private:
    QLabel* m_systemName = nullptr;
    QLabel* m_systemVersion = nullptr;
};

}  // namespace DvMNINF2
