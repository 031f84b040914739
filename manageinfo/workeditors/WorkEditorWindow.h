#pragma once
// What the two work editors share on the frame: the inputs both have (registration number, codes,
// names, dates, the twelve boundary boxes with their caution line, the orderer and contractor page,
// the work content, the work-field and keyword grids, the summary and the reserve text), the address
// grid with its picker, the orderer picker, the candidate lists and the input history, and the load
// and save through the widget-free work record. Each editor gives its item ids and help numbers, its
// pages and what only it has.
#include "manageinfo/editorkit/EditorFrame.h"
#include "manageinfo/records/WorkRecord.h"

#include <QPointer>

#include <array>

class DatePicker;
class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace DvMNINF2 {

class frmSelectAddress;
class frmSelectBunya;
class frmSelectKeyword;
class frmSelectOrder;
class frmSelectRosen;

class WorkEditorWindow : public EditorFrame {
    Q_OBJECT
public:
    // Item ids (and help numbers) of the shared inputs; a boundary's minutes and seconds follow its
    // degrees (+1, +2).
    struct Items {
        int gyomuNo, gyomuCode, gyomuName, addrCode, addr, begin, end;
        std::array<int, 4> degrees;
        int shisetsu, orderCode, orderName, chargeName, email, compCode, compName, naiyo, bunya, keyword, gaiyo,
            reserve;
    };

    bool LoadForm() override;
    QList<QStringList> RecordLines() override;
    // The record as the controls hold it (for drivers and tests).
    WorkRecord CurrentRecord();
    // Text converted as one of this editor's items.
    QString GetXMLStringGyomuInfo(const QString& text, int itemId, bool* changed = nullptr) const;

    QLineEdit* txtGyomuNo = nullptr;
    QLineEdit* txtGyomuCode = nullptr;
    QLineEdit* txtGyomuName = nullptr;
    FlexGrid* vfaGyomuAddress = nullptr;
    QPushButton* cmdAddAddress = nullptr;
    QPushButton* cmdEditAddress = nullptr;
    QPushButton* cmdDelAddress = nullptr;
    DatePicker* dtpGyomuBegin = nullptr;
    DatePicker* dtpGyomuEnd = nullptr;
    // West, east, north, south; degrees, minutes, seconds.
    std::array<std::array<QLineEdit*, 3>, 4> txtPlaceD{};
    QLabel* lblCaution = nullptr;
    QComboBox* cboShisetsuName = nullptr;
    QLineEdit* txtOrderCode = nullptr;
    QPushButton* cmdOrder = nullptr;
    QLineEdit* txtOrderName = nullptr;
    QLineEdit* txtOrderChargeName = nullptr;
    QLineEdit* txtOrderChargeEmail = nullptr;
    QComboBox* cboCompCode = nullptr;
    QComboBox* cboCompName = nullptr;
    QComboBox* cboGyomuNaiyo = nullptr;
    FlexGrid* vfaBunyaCode = nullptr;
    FlexGrid* vfaKeyword = nullptr;
    QPlainTextEdit* txtGyomuGaiyo = nullptr;
    QPlainTextEdit* txtGyomuReserve = nullptr;

protected:
    WorkEditorWindow(QWidget* owner, const QString& formName, long helpBase, WorkRecord::Edition edition,
                     const Items& ids, const Items& helps);

    bool Newer() const { return m_record.edition == WorkRecord::Edition::Newer; }
    // The shared controls made (not placed); the editors lay them out on their pages.
    void MakeSharedControls(const QString& orderButtonCaption);
    // The orderer and contractor page, and the reserve page.
    void LayOutOrderPage(int page, const QString& officeCaption, const QString& codeCaption);
    void LayOutReservePage(int page);
    // The pages of the shared controls, for the item table.
    void AddSharedFocusItems(int firstPage, int datesPage, int coordinatePage);
    // The caution line under the boundary boxes.
    void CheckCoordinateOrder();
    EditorKit::Boundary BoundaryBoxes() const;
    // The boundary boxes' chain: the control before the west degrees, after the south seconds.
    void ChainCoordinateBoxes(QWidget* before, int degreeMax);
    // A box of the chain: typing aids and the leave rule; threshold 0 for the place boxes. A separator
    // ("+" after a station's number) moves on to next, and is the move when the box moved on by itself.
    void WatchChainBox(QLineEdit* box, QWidget* previous, QWidget* next, int threshold, int itemId, int help,
                       const QString& separator = QString());

    // The grids from the record and back.
    void ShowCodeRows(FlexGrid* grid, const QList<CodeRow>& rows);
    QList<CodeRow> ReadCodeRows(const FlexGrid* grid) const;
    void ShowTextRows(FlexGrid* grid, const QStringList& rows);
    QStringList ReadTextRows(const FlexGrid* grid) const;
    // Current cell (row, column 0) shown.
    static void MakeCurrent(FlexGrid* grid, int row);
    // A data row is current; else the warning without a caption of its own.
    bool CheckRow(FlexGrid* grid, const QString& message) const;
    // A grid cell converted after its edit.
    void ConvertCell(FlexGrid* grid, int row, int col, int itemId);
    // Delete clears (the selected cells, or the current cell's text); the grids' typing rule.
    void WatchTextGrid(FlexGrid* grid, int help, bool clearsSelection, std::function<void()> onDelete = {});
    // The picker of a kind, created on first use and kept; nullptr after the message when its code
    // list cannot be opened.
    template <typename Picker>
    Picker* OpenPicker(QPointer<Picker>& member, const QString& path);
    // The picker opened and shown modally after preset; nullptr when it cannot open or the user picked
    // nothing.
    template <typename Picker>
    Picker* Pick(QPointer<Picker>& member, const QString& path, const std::function<void(Picker&)>& preset);

    // The list buttons beside the grids. A column of a list and its picker: set hands the picker the
    // cell's text, picked is what the user chose, converted as itemId before it goes back.
    template <typename Picker>
    struct PickerColumn {
        void (Picker::*set)(const QString&);
        QString (Picker::*picked)() const;
        int itemId;
    };
    // Edit: after the row check, the picker shown on the current row's cells and what the user picks
    // written back, column by column.
    template <typename Picker>
    void EditListRow(FlexGrid* grid, const QString& rowMessage, QPointer<Picker>& member, const QString& path,
                     const QList<PickerColumn<Picker>>& columns);
    // Add, once the user picked: the grid read into rows, add run (it answers the row it filled), the
    // grid shown again with that row current.
    void AddListRow(FlexGrid* grid, QStringList& rows, const std::function<int()>& add);
    void AddListRow(FlexGrid* grid, QList<CodeRow>& rows, const std::function<int()>& add);
    // Delete: after the row check, the current row removed; a grid left with refillAt rows or fewer
    // gets minimumRows again.
    void DeleteListRow(FlexGrid* grid, int refillAt, int minimumRows);

    void ShowRecord();
    void ReadRecord();
    virtual void InitEditionControls() = 0;
    virtual void ShowEditionRecord() = 0;
    virtual void ReadEditionRecord() = 0;
    // The single-value inputs and the grids in the editor's order, and its route lines.
    virtual QList<QWidget*> InputOrder() const = 0;
    virtual QList<FlexGrid*> GridOrder() const = 0;
    virtual QList<QStringList> RouteLines() const { return {}; }
    // The editor's own controls in the display-only switches.
    virtual QList<QWidget*> EditionInputs() const = 0;
    virtual QList<QWidget*> EditionButtons() const = 0;

    QString ConvertItem(const QString& text, int itemId, bool* changed) const override;
    QString CheckCoordinateRanges() const override;
    bool SaveData() override;
    void AppendHistoryEntries() override;
    QString SaveFailedMessage() const override;
    void ApplyDisplayOnly(bool on) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void OnAddAddress();
    void OnEditAddress();
    void OnDelAddress();
    void OnOrder();
    void OnReadFileT();
    void OnReadFileC();
    // After an import: the record shown again.
    virtual void AfterImport(const WorkRecord& before);

    WorkRecord m_record;
    Items m_ids, m_helps;
    QStringList m_naiyoNames;
    QPointer<frmSelectAddress> m_addressPicker;
    QPointer<frmSelectOrder> m_orderPicker;
    QPointer<frmSelectBunya> m_bunyaPicker;
    QPointer<frmSelectKeyword> m_keywordPicker;
    QPointer<frmSelectRosen> m_rosenPicker;

private:
    struct ChainBox {
        QWidget* previous = nullptr;
        QWidget* next = nullptr;
        int threshold = 0;
        bool degree = false;
        QString separator;
    };
    void OnChainBoxEdited(QLineEdit* box);
    void LeaveChainBox(QLineEdit* box, int itemId);
    void LeaveReserve();
    QHash<QLineEdit*, ChainBox> m_chain;
    bool m_loading = false;
};

// A push button named for the tests and the steps that drive the editor; Enter does not press it.
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption);

}  // namespace DvMNINF2
