#pragma once
// The window both construction editors are: frmKojiInfoC2 (six pages, any number of routes on a
// route page) and frmKojiInfoC (five pages, one route as a name and eight station and distance-marker
// boxes). What differs is the edition of the record they edit and the tables below (item ids, help
// numbers, key filters, the chain of the typing aids); the frame, OK and Cancel, the deferred
// conversion notice, the help line, the grids and pickers, the imports and the display-only modes are
// one code.
//
// The window loads at the latest when RuleTypeKoji is set (the entry sets it before anything else),
// so the let pads the km parts the load read. A save after a load that failed is refused: the inputs
// then hold only part of the record and OK would write them over every child table.
#include "manageinfo/state/ManagementEditor.h"
#include "manageinfo/records/KojiRecord.h"

#include <QList>
#include <QPointer>

class DatePicker;
class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TabStrip;

namespace DvMNINF2 {

class frmInputSokuten;
class frmSelectAddress;
class frmSelectKosyu;
class frmSelectOrder;
class frmSelectRosen;

class KojiInfoEditor : public ManagementEditor {
    Q_OBJECT
public:
    ~KojiInfoEditor() override;

    using Edition = KojiRecord::Edition;
    Edition EditionOf() const { return m_edition; }

    // ManagementEditor
    void SetRuleTypeKoji(qint16 ruleType) override;
    qint16 RuleTypeKoji() const override { return m_ruleTypeKoji; }
    bool LoadForm() override;
    void SetFocusPos(qint32& cursorPos) override;
    bool Edit() const override { return m_edit; }

    // The newer editor's focus on an item of a given route (1-based; 0 keeps the route shown).
    void SetFocusPosRoute(qint32& cursorPos, int routeNo);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    bool IsPortal() const { return m_isPortal; }
    void SetIsPortal(bool on);
    // The km digits of the distance markers (3 or 4 by RuleTypeKoji).
    int KmDigits() const { return m_kmDigits; }

    // The conversion of one item of this editor.
    QString GetXMLStringKojiInfo(const QString& text, int itemId, bool* changed = nullptr) const;
    // The warning OK asks about ("" when every coordinate is in range), and the caution line.
    QString CheckCoordinateRanges() const;
    void CheckCoordinateOrder();

    // The record as the inputs hold it, and the inputs set from a record.
    KojiRecord ReadRecord() const;
    void ShowRecord(const KojiRecord& record);
    // The load and the save of the record (the save reads the inputs).
    bool LoadData();
    bool SaveData();

    // The grids' rows.
    int AddKosyuRow(const QString& kind, const QString& method);
    int AddAddressRow(const QString& code, const QString& address);
    // The newer editor's routes: the records and the one shown.
    const QList<RoadRecord>& Routes() const { return m_routes; }
    int CurrentRoute() const { return m_currentRoute; }
    void SelectRoute(int index);

    // One input as the tables of the Parts list it, in their order (for the test driver).
    struct Input {
        QWidget* control = nullptr;
        int helpNo = 0;
        int itemId = 0;  // 0: no conversion on leaving; -1 passed through
        QString name;
    };
    const QList<Input>& Inputs() const { return m_inputs; }
    // The text an input shows (a date picker as yyyy/MM/dd, a grid its rows).
    static QString InputText(QWidget* control);
    // What the help line shows.
    QString HelpText() const;
    // Runs an input's leave step now (conversion, storing, help cleared), as leaving it would.
    void LeaveInput(QWidget* control);

    // The buttons' steps without their dialogs (the imports' file dialog and confirmation answer
    // through their services).
    void ReadCorinsFile();
    void ReadTecrisFile();
    // Station or distance-marker grid: the value the station popup hands back for the current cell.
    void TakeStationInput(qint16 infoNo, const QString& palam1, const QString& palam2);

    // Controls, by their names.
    QTabWidget* tabMain = nullptr;
    QPushButton *cmdReadFileC = nullptr, *cmdReadFileT = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    QLabel* lblContexts = nullptr;
    QComboBox *cboKojiNendo = nullptr, *cboCorinsVer = nullptr, *cboKojiRosen = nullptr, *cboKojiBunya = nullptr,
              *cboKojiGyosyu = nullptr, *cboLand = nullptr, *cboShisetsuName = nullptr, *cboDivision = nullptr,
              *cboCompCode = nullptr, *cboCompName = nullptr;
    QLineEdit *txtKojiNo = nullptr, *txtKojiName = nullptr, *txtKojiRosenCode = nullptr;
    FlexGrid *vfaKojiKosyu = nullptr, *vfaKojiAddress = nullptr;
    QPushButton *cmdAddKosyu = nullptr, *cmdEditKosyu = nullptr, *cmdDelKoshu = nullptr;
    QPushButton *cmdAddAddress = nullptr, *cmdEditAddress = nullptr, *cmdDelAddress = nullptr;
    DatePicker *dtpKojiBegin = nullptr, *dtpKojiEnd = nullptr;
    QPlainTextEdit *txtKojiNaiyo = nullptr, *txtKojiReserve = nullptr;
    // West, east, north, south; degrees, minutes, seconds.
    QLineEdit* txtPlaceD[4][3] = {};
    QLineEdit *txtPlaceDWDo = nullptr, *txtPlaceDWFun = nullptr, *txtPlaceDWByou = nullptr;
    // The older editor's station and distance-marker boxes, PSn ... MEm.
    QLineEdit* txtPlace[8] = {};
    QLineEdit *txtPlaceMSn = nullptr, *txtPlaceMEn = nullptr;
    QPushButton* cmdResetKyokai = nullptr;
    QLabel* lblCaution = nullptr;
    QLineEdit *txtOrderCode = nullptr, *txtOrderCodeGyomu = nullptr, *txtOrderL = nullptr, *txtOrderM = nullptr,
              *txtOrderS = nullptr, *txtOrderName = nullptr, *txtOrderChargeName = nullptr,
              *txtOrderChargeEmail = nullptr;
    QLabel *lblEmail = nullptr, *lblCompCode = nullptr;
    QPushButton *cmdOrder = nullptr, *cmdEditRosen = nullptr;
    // The newer editor's route page.
    TabStrip* tabRosenInfo = nullptr;
    QLabel* lblSuikeiInfo = nullptr;
    QPushButton *cmdAddRosen = nullptr, *cmdDelRosen = nullptr;
    FlexGrid *vfaKasenCode = nullptr, *vfaLRCode = nullptr, *vfaPlaceSokuten = nullptr, *vfaPlaceKyorihyo = nullptr;
    QPushButton *cmdAddKasenCode = nullptr, *cmdDelKasenCode = nullptr, *cmdAddLRCode = nullptr,
                *cmdDelLRCode = nullptr, *cmdAddSokuten = nullptr, *cmdDelSokuten = nullptr, *cmdAddKyorihyo = nullptr,
                *cmdDelKyorihyo = nullptr;

protected:
    KojiInfoEditor(Edition edition, QWidget* owner);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildPages();
    QWidget* BuildMainPage();
    QWidget* BuildPlacePage();
    QWidget* BuildCoordinates(QWidget* page);
    QWidget* BuildRoutePage();
    QWidget* BuildOrdererPage();
    void BuildInputTable();
    void Wire();
    void WireGrids();
    void WireRouteGrids();
    void InitControls();
    void LoadLists();
    void ShowItemHelp(int n);
    void ClearItemHelp();
    void ArmNotice(bool changed);
    void NoticeButtonFocused();
    bool ShowPendingNotice();
    void OnOk();
    void OnOkTimer();
    void CommitFocused();
    bool KeyFilter(QWidget* input, QKeyEvent* event);
    void OnCoordinateEdited(QLineEdit* box);
    void LeaveCoordinate(QLineEdit* box);
    void LeaveReserve();
    QWidget* PreviousInChain(QWidget* box) const;
    QWidget* NextInChain(QWidget* box) const;
    // "+" after the number of a station or the km of a distance marker; "" after any other box.
    QString StationSeparator(const QLineEdit* box) const;
    const Input* InputOf(QWidget* control) const;
    QWidget* ControlOfItem(int itemId) const;
    int PageOf(QWidget* control) const;
    void SetKmDigits(int digits);
    void ApplyMode(bool locked, bool portal);
    void OnEmailClick();
    // Grids and pickers.
    bool CurrentRowOk(FlexGrid* grid, bool edit);
    void OnAddKosyu();
    void OnEditKosyu();
    void OnDelKosyu();
    void OnAddAddress();
    void OnEditAddress();
    void OnDelAddress();
    void OnOrder();
    void OnEditRosen();
    template <typename Picker>
    Picker* OpenPicker(QPointer<Picker>& picker, const QString& path);
    void GridKeyDown(FlexGrid* grid, int& keyCode, int shift);
    void AfterGridEdit(FlexGrid* grid, int row, int col);
    QList<CodeRow> GridRows(FlexGrid* grid) const;
    void ShowGridRows(FlexGrid* grid, const QList<CodeRow>& rows);
    // Routes.
    void ShowRosenInfo(int index);
    void EnableRosenControls(bool enabled);
    void AddRoute(const RoadRecord& road);
    void OnAddRosen();
    void OnDelRosen();
    void LeaveRouteGrid(FlexGrid* grid);
    void AddRouteGridRow(FlexGrid* grid);
    void DelRouteGridRow(FlexGrid* grid);
    void RouteGridKeyDown(FlexGrid* grid, int& keyCode, int shift);
    // The popup over the current cell; openingKey the character of the key that opened it, typed there.
    void OpenStationInput(FlexGrid* grid, qint16 infoNo, const QString& openingKey = QString());
    void RelabelRouteGrid(FlexGrid* grid);
    void UpdateRouteDeleteButtons();
    void TakeImported(bool taken, int routeAdded, const KojiRecord& record);

    Edition m_edition;
    qint16 m_ruleTypeKoji = 0;
    int m_kmDigits = 3;
    bool m_loaded = false;
    bool m_loadComplete = false;
    bool m_edit = false;
    bool m_readOnly = false;
    bool m_isPortal = false;
    bool m_noticePending = false;
    QPointer<QWidget> m_pendingFocus;
    QTimer* m_okTimer = nullptr;
    QTimer* m_noticeTimer = nullptr;
    QList<Input> m_inputs;
    QList<RoadRecord> m_routes;
    int m_currentRoute = -1;
    RoadRecord m_template;
    KojiRecord m_loadedRecord;
    QPointer<frmSelectOrder> m_orderPicker;
    QPointer<frmSelectKosyu> m_kosyuPicker;
    QPointer<frmSelectAddress> m_addressPicker;
    QPointer<frmSelectRosen> m_rosenPicker;
    QPointer<frmInputSokuten> m_stationInput;
    QPointer<FlexGrid> m_stationGrid;
};

// The newer editions' construction editor.
class frmKojiInfoC2 : public KojiInfoEditor {
    Q_OBJECT
public:
    explicit frmKojiInfoC2(QWidget* owner = nullptr) : KojiInfoEditor(Edition::Newer, owner) {}
    QString FormName() const override { return QStringLiteral("frmKojiInfoC2"); }
};

// The older editions' construction editor.
class frmKojiInfoC : public KojiInfoEditor {
    Q_OBJECT
public:
    explicit frmKojiInfoC(QWidget* owner = nullptr) : KojiInfoEditor(Edition::Older, owner) {}
    QString FormName() const override { return QStringLiteral("frmKojiInfoC"); }
};

// Registers both construction editors with the entry's form registry.
void RegisterKojiEditors();

}  // namespace DvMNINF2
