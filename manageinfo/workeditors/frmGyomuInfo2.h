#pragma once
// "業務情報" of the 2004 design-services editions: the work record with its TECRIS version, geodetic
// system, no-area boundary, routes (each with river, bank, station and distance-marker lists, one tab
// per route) and unlimited work-field codes and keywords.
#include "manageinfo/pickers/frmInputSokuten.h"
#include "manageinfo/workeditors/WorkEditorWindow.h"

class TabStrip;

namespace DvMNINF2 {

class frmInputSokuten;

class frmGyomuInfo2 : public WorkEditorWindow {
    Q_OBJECT
public:
    explicit frmGyomuInfo2(QWidget* owner = nullptr);
    ~frmGyomuInfo2() override;

    // The route page.
    void ShowRosenInfo(int index);
    void ShowRoadRecord(int index) { ShowRosenInfo(index); }
    void EnableRosenControls(bool enabled);
    void SetRoadControlsEnabled(bool enabled) { EnableRosenControls(enabled); }
    void ShowLRCodeName(int row, int col);
    // The station popup for the current cell of a station (infoNo 0) or distance-marker grid; key is
    // the typed key that opened it ("" for none).
    void OpenStationInput(FlexGrid* grid, int infoNo, const QString& key = QString());
    int CurrentRoute() const { return m_current; }
    frmInputSokuten* StationInput() const { return m_station; }

    QComboBox* cboTecrisVer = nullptr;
    QComboBox* cboLand = nullptr;
    QPushButton* cmdResetKyokai = nullptr;
    QPushButton* cmdAddRosen = nullptr;
    QPushButton* cmdDelRosen = nullptr;
    TabStrip* tabRosenInfo = nullptr;
    QLabel* lblRosenHint = nullptr;
    QLineEdit* txtGyomuRosenCode = nullptr;
    QLineEdit* txtGyomuRosen = nullptr;
    QPushButton* cmdEditRosen = nullptr;
    QComboBox* cboDivision = nullptr;
    FlexGrid* vfaKasenCode = nullptr;
    FlexGrid* vfaLRCode = nullptr;
    FlexGrid* vfaPlaceSokuten = nullptr;
    FlexGrid* vfaPlaceKyorihyo = nullptr;
    QPushButton* cmdAddKasenCode = nullptr;
    QPushButton* cmdDelKasenCode = nullptr;
    QPushButton* cmdAddLRCode = nullptr;
    QPushButton* cmdDelLRCode = nullptr;
    QPushButton* cmdAddSokuten = nullptr;
    QPushButton* cmdDelSokuten = nullptr;
    QPushButton* cmdAddKyorihyo = nullptr;
    QPushButton* cmdDelKyorihyo = nullptr;
    QPushButton* cmdAddBunyaCode = nullptr;
    QPushButton* cmdEditBunyaCode = nullptr;
    QPushButton* cmdDelBunyaCode = nullptr;
    QPushButton* cmdAddKeyword = nullptr;
    QPushButton* cmdEditKeyword = nullptr;
    QPushButton* cmdDelKeyword = nullptr;

protected:
    void InitEditionControls() override;
    void ShowEditionRecord() override;
    void ReadEditionRecord() override;
    QList<QWidget*> EditionInputs() const override;
    QList<QWidget*> EditionButtons() const override;
    QList<QWidget*> InputOrder() const override;
    QList<FlexGrid*> GridOrder() const override;
    QList<QStringList> RouteLines() const override;
    void AfterImport(const WorkRecord& before) override;
    void ApplyDisplayOnly(bool on) override;

private:
    void BuildPages();
    void BuildRoutePage(QWidget* page);
    void EnableRouteInput(QWidget* control, bool enabled);
    void ResetCodeGrid(FlexGrid* grid, bool enabled);
    void ResetStationGrid(FlexGrid* grid, bool enabled);
    static void Renumber(FlexGrid* grid);
    void OnAddRosen();
    void OnDelRosen();
    void OnTabClick();
    void OnEditRosen();
    // The route lists from the grids (what leaving a grid stores).
    void StoreCodeGrid(FlexGrid* grid);
    void StoreStationGrid(FlexGrid* grid);
    QStringList& CodeList(FlexGrid* grid);
    QList<StationEntry>& StationList(FlexGrid* grid);
    void AddCodeRow(FlexGrid* grid);
    void DelCodeRow(FlexGrid* grid);
    void AddStationRow(FlexGrid* grid);
    void DelStationRow(FlexGrid* grid);
    void StationKeyDown(FlexGrid* grid, int& keyCode, int shift);
    void OnStationClick(qint16 infoNo, const QString& palam1, const QString& palam2);
    void OnAddBunyaCode();
    void OnEditBunyaCode();
    void OnDelBunyaCode();
    void OnAddKeyword();
    void OnEditKeyword();
    void OnDelKeyword();
    QPushButton* DelButtonOf(FlexGrid* grid) const;

    int m_current = -1;
    QPointer<frmInputSokuten> m_station;
    int m_stationLen1 = 4, m_stationLen2 = 3;
};

}  // namespace DvMNINF2
