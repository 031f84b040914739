#include "main/items/CodeListPickers.h"

#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/basScreen.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"

#include <QEvent>
#include <QGridLayout>
#include <QPushButton>

namespace DvD20 {

namespace {
QString text(const dao::Recordset& rs, const char* field) {
    return mdlDBAccess::FieldToText(rs.Value(QString::fromLatin1(field)));
}

struct OneLevelKind {
    int kind;
    const char* table;
    const char* caption;
};

const OneLevelKind kOneLevelKinds[] = {
    {0, "tBoringINVPurpose", "調査目的コード選択"},
    {1, "tBoringINVObject", "調査対象コード選択"},
    {2, "tBoringAcqCode", "経度・緯度取得方法コード選択"},
    {3, "tBoringReadCode", "経緯度の読み取り精度コード選択"},
    {4, "tBoringLand", "測地系選択"},
    {5, "tBoringPillarType", "ボーリング柱状図様式の種類選択"},
    {6, "tBoringConeMethod", "掘削方法選択"},
    {7, "tBoringHammerCode", "ハンマー落下用具選択"},
    {8, "tBoringNRecCode", "N値記録用具又は装置選択"},
    {9, "tBoringTowerCode", "櫓の種類選択"},
    {10, "tBoringConstName", "建設局選択"},
    {11, "tBoringPref", "都道府県選択"},
    {12, "tBoringHarbor", "港名選択"},
    {13, "tBoringINVPerson", "調査者選択"},
    {18, "tBoringPressMngCode", "圧力管理方法選択"},
    {19, "tBoringRujionClass", "ルジオン値区分選択"},
    {20, "tBoringMitsudo", "相対密度選択"},
    {21, "tBoringChodo", "相対稠度選択"},
    {27, "tBoringLoadTest", "孔内水平載荷試験方法選択"},
    {28, "tBoringTosuiTest", "透水試験方法選択"},
    {29, "tBoringSampling", "試料採取方法選択"},
    {33, "tBoringDiggCode", "掘削状況コード選択"},
    {34, "tBoringLevelCode", "水位種別コード選択"},
    {35, "tBoringProtectCode", "孔壁保護方法コード選択"},
    {36, "tBoringProtectReason", "孔壁保護実施理由選択"},
    {37, "tBoringWSendCode", "送水種類コード選択"},
    {38, "tBoringQualityCode", "断層・破砕帯性状コード選択"},
    {39, "tBoringSetTube", "保孔管設置状況の種別コード選択"},
    {40, "tBoringGWaterTest", "地下水検層試験方法コード選択"},
};

struct JudgementKind {
    int kind;
    const char* master;
    const char* judgement;
    const char* caption;
};

const JudgementKind kJudgementKinds[] = {
    {22, "tBoringHardSoft", "tBORING_DATA_G1S", "硬軟区分選択"},
    {23, "tBoringCore", "tBORING_DATA_G2S", "コア形状区分選択"},
    {24, "tBoringCrack", "tBORING_DATA_G3S", "割れ目区分選択"},
    {25, "tBoringWeather", "tBORING_DATA_G4S", "風化区分選択"},
    {26, "tBoringAbnormal", "tBORING_DATA_G5S", "変質区分選択"},
};
}  // namespace

// ---- the list-view pickers ----

CodeListPicker::CodeListPicker(QWidget* parent) : CodePicker(parent) {
    lvwList = new ListView(this);
    lvwList->setObjectName(QStringLiteral("lvwList"));
    lvwList->SetView(ListView::lvwReport);
    lvwList->SetHeaderClickable(false);
    lvwList->SetFullRowSelect(true);
    lvwList->SetHideSelection(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(lvwList, 0, 0);
    PlaceButtons(layout, 1, 1);
    lvwList->viewport()->installEventFilter(this);
    connect(lvwList, &KeyedItemView::DblClick, this, &CodePicker::Choose);
}

void CodeListPicker::ClearList() {
    lvwList->ClearItems();
    lvwList->ClearColumns();
    UpdateChooseButton();
}

void CodeListPicker::SetColumns(const QStringList& captions, const QList<double>& shares) {
    m_shares = shares;
    for (int i = 0; i < captions.size(); ++i)
        lvwList->AddColumn(QStringLiteral("c%1").arg(i), captions.at(i));
    FitColumns();
}

void CodeListPicker::FitColumns() {
    const double inner = lvwList->viewport()->width() * basScreen::TwipsPerPixelX();
    for (int i = 1; i <= lvwList->ColumnCount(); ++i)
        lvwList->Column(i)->SetWidth(static_cast<float>(inner * m_shares.value(i - 1)));
}

bool CodeListPicker::eventFilter(QObject* watched, QEvent* event) {
    // The list gets its size from the dialog's layout, which is laid out when the dialog is shown.
    if (watched == lvwList->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return CodePicker::eventFilter(watched, event);
}

void CodeListPicker::AddRow(const QStringList& texts) {
    ListItem* item = lvwList->AddItem(QString(), texts.value(0));
    if (!item)
        return;
    for (int i = 1; i < texts.size(); ++i)
        item->SetSubItem(i, texts.at(i));
    item->SetTag(texts.value(0));
    UpdateChooseButton();
}

void CodeListPicker::UpdateChooseButton() { cmdAdd->setEnabled(m_warnWhenEmpty || lvwList->ItemCount() > 0); }

void CodeListPicker::SetSelectCode(const QString& code) {
    m_code = code;
    ListItem* found = nullptr;
    for (ListItem* item : lvwList->Items()) {
        if (item->Tag() == code) {
            found = item;
            break;
        }
    }
    if (!found)
        found = lvwList->Item(1);
    if (!found)
        return;
    lvwList->SetSelectedItem(found);
    found->SetSelected(true);
    found->EnsureVisible();
}

bool CodeListPicker::TakeSelection() {
    ListItem* item = lvwList->SelectedItem();
    if (!item) {
        Warn(QStringLiteral("コードが選択されていません。"));
        return false;
    }
    m_code = item->Text();
    m_name = item->SubItem(1);
    return true;
}

// ---- frmSelectBrgData ----

frmSelectBrgData::frmSelectBrgData(QWidget* parent) : CodeListPicker(parent) {
    setObjectName(QStringLiteral("frmSelectBrgData"));
    DialogHelpers::SetInnerSizeTwips(this, 7005, 4305);
}

bool frmSelectBrgData::KindTable(int kind, QString& table, QString& caption) {
    for (const OneLevelKind& k : kOneLevelKinds) {
        if (k.kind != kind)
            continue;
        table = QString::fromLatin1(k.table);
        caption = QString::fromUtf8(k.caption);
        return true;
    }
    return false;
}

bool frmSelectBrgData::OpenDatabase(const QString& path, int kind) {
    QString table, caption;
    if (!KindTable(kind, table, caption))
        return false;
    setWindowTitle(caption);
    ClearList();
    if (!OpenMaster(path))
        return false;
    const bool harbor = kind == 12;
    dao::Recordset rs = Master().OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY viewno").arg(table));
    if (!rs) {
        Err::Clear();
        return false;
    }
    const char* codeField = harbor ? "code2" : "code";
    if (!rs.Eof()) {
        SetColumns({text(rs, codeField), text(rs, "Name")}, {1.0 / 5, 4.0 / 5});
        rs.MoveNext();
    }
    while (!rs.Eof()) {
        AddRow({text(rs, codeField), text(rs, "Name")});
        rs.MoveNext();
    }
    return true;
}

// ---- frmSelectBrgGCode ----

frmSelectBrgGCode::frmSelectBrgGCode(QWidget* parent) : CodeListPicker(parent) {
    setObjectName(QStringLiteral("frmSelectBrgGCode"));
    DialogHelpers::SetInnerSizeTwips(this, 9690, 5145);
}

bool frmSelectBrgGCode::KindTables(int kind, QString& master, QString& judgement, QString& caption) {
    for (const JudgementKind& k : kJudgementKinds) {
        if (k.kind != kind)
            continue;
        master = QString::fromLatin1(k.master);
        judgement = QString::fromLatin1(k.judgement);
        caption = QString::fromUtf8(k.caption);
        return true;
    }
    return false;
}

bool frmSelectBrgGCode::OpenDatabase(const QString& path, int kind) {
    QString master, judgement, caption;
    if (!KindTables(kind, master, judgement, caption))
        return false;
    setWindowTitle(caption);
    ClearList();
    SetColumns({QStringLiteral("コード"), QStringLiteral("記号"), QStringLiteral("区分"), QStringLiteral("説明")},
               {1.0 / 12, 1.0 / 12, 3.0 / 12, 7.0 / 12});
    if (!OpenMaster(path))
        return false;
    dao::Recordset rs = Master().OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY viewno").arg(master));
    if (!rs) {
        Err::Clear();
        return false;
    }
    for (; !rs.Eof(); rs.MoveNext())
        AddRow({text(rs, "code"), text(rs, "Mark"), text(rs, "Class"), text(rs, "Exp")});
    if (!Task())
        return false;
    dao::Recordset own = Task().OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY vno").arg(judgement));
    if (!own) {
        Err::Clear();
        return false;
    }
    for (; !own.Eof(); own.MoveNext())
        AddRow({text(own, "code"), text(own, "Mark"), text(own, "Class"), text(own, "Exp")});
    return true;
}

// ---- frmSelectBrgT1Code ----

frmSelectBrgT1Code::frmSelectBrgT1Code(QWidget* parent) : CodeListPicker(parent) {
    setObjectName(QStringLiteral("frmSelectBrgT1Code"));
    m_warnWhenEmpty = true;
    DialogHelpers::SetInnerSizeTwips(this, 9690, 5145);
}

bool frmSelectBrgT1Code::OpenDatabase(qint32 boringId) {
    setWindowTitle(QString());
    ClearList();
    if (!Task())
        return false;
    dao::Recordset rs =
        Task().OpenRecordset(QStringLiteral("SELECT * FROM tBORING_DATA_T1S WHERE dataid=? ORDER BY vno"), {boringId});
    if (!rs) {
        Err::Clear();
        return false;
    }
    if (rs.Eof())
        return true;
    QStringList names;
    dao::Recordset nameRows = Task().OpenRecordset(
        QStringLiteral("SELECT komokuname FROM tBORING_DATA_T1S_NAME WHERE dataid=? ORDER BY vno"), {boringId});
    for (; nameRows && !nameRows.Eof(); nameRows.MoveNext())
        names << text(nameRows, "komokuname");
    Err::Clear();
    QStringList captions{QStringLiteral("コード"), QStringLiteral("区分")};
    QList<double> shares{1.0 / 12, 3.0 / 12};
    for (const QString& name : names) {
        captions << name;
        shares << 8.0 / 12 / names.size();
    }
    SetColumns(captions, shares);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList texts{text(rs, "code"), text(rs, "Mark")};
        const QString exp = text(rs, "Exp");
        if (!exp.isEmpty())
            texts << exp.split(QChar(0));
        AddRow(texts);
    }
    return true;
}

}  // namespace DvD20
