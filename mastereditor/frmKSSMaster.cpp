/*
 * Edits a three-level folder master, the tables tFolder1, tFolder2 and tFolder3, one level at a
 * time in a list of names and readings. The constructor opens a transaction, each add, rename or
 * delete runs in a nested level inside it, and Unload finally commits or rolls back the whole
 * session according to cancel_. level_ selects the table, the captions and the layout. Data flows
 * down a chain: filling the first combo fills the second, which fills the list, and each query
 * takes its parent codes from the combos above. A line dialog supplies the text for adding and
 * renaming and reports back through mLineText2_Enter.
 */
#include "mastereditor/frmKSSMaster.h"

#include "common/Hourglass.h"
#include "common/basComboBox.h"
#include "common/basErrTrap.h"
#include "common/basMoveForm.h"
#include "mastereditor/frmLineText2.h"
#include "mastereditor/mdlMain.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/VbKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace DvMSTED2 {

namespace {

// A tab over the list: its caption and the LIKE pattern that FillFolderList applies to the reading
// column, not to the name.
struct QueryTab {
    const char* Caption;
    const char* Pattern;
};
// Tab n uses entry n - 1. A reading that starts with a Latin letter, for instance, fits none of
// the kana ranges and shows up only under the last entry, whose pattern is "*".
const QueryTab kQueryTabs[] = {
    {"あ", "[ア-オ]*"}, {"か", "[カ-ゴ]*"}, {"さ", "[サ-ゾ]*"}, {"た", "[タ-ド]*"},
    {"な", "[ナ-ノ]*"}, {"は", "[ハ-ボ]*"}, {"ま", "[マ-モ]*"}, {"や", "[ヤ-ヨ]*"},
    {"ら", "[ラ-ロ]*"}, {"わ", "[ワ-ン]*"}, {"全て", "*"},
};
// Both the number of entries in kQueryTabs and the 1-based index of its last tab, so it has to
// change together with the table.
constexpr int kAllTab = 11;

// What differs between the levels on screen. Kosyu and Syubetu tell whether each parent frame is
// visible; Height is in twips and positions the bottom buttons.
struct MasterLevel {
    const char* Caption;
    const char* ListLabel;
    const char* Kind;
    bool Kosyu;
    bool Syubetu;
    double Height;
};
// Indexed directly by level_, which SetLevel keeps within 0 to 2.
const MasterLevel kMasterLevels[] = {
    {"工種の編集", "工種一覧(&K):", "工種", false, false, 4860},
    {"種別の編集", "種別一覧(&S):", "種別", true, false, 5325},
    {"細別の編集", "細別一覧(&S):", "細別", true, true, 5730},
};

// Shared by the tab strip, the list and the column widths, so that the three stay aligned.
constexpr double kMasterListWidthTwips = 5400;
const QString kSameName = QStringLiteral("同じ名前が既に存在しています。");

dao::Database& Db() { return mdlMain::FolderDb(); }

// Letter case is ignored, so "DOC" and "Photo" are refused too. The callers apply this at level 0
// only.
bool IsReservedName(const QString& name) {
    return name.compare(QStringLiteral("doc"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("photo"), Qt::CaseInsensitive) == 0;
}

// Turns a database Null into an empty string, so the combos and the list never have to deal with
// Null.
QString Text(const QVariant& value) { return dao::IsNull(value) ? QString() : value.toString(); }

}  // namespace

// The controls and connections come first because SetLevel(0) near the end already fills the list.
// The transaction is begun before that call, so every later edit falls inside it.
frmKSSMaster::frmKSSMaster(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKSSMaster"));
    // The two frames above the list: a label and the drop-down list it names.
    auto frame = [this](QGroupBox*& box, QComboBox*& combo, const char* boxName, const char* comboName,
                        const char* caption, double top) {
        box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(boxName));
        auto* label = new QLabel(QString::fromUtf8(caption), box);
        combo = new QComboBox(box);
        combo->setObjectName(QString::fromLatin1(comboName));
        label->setBuddy(combo);
        DialogHelpers::PlaceTwips(box, 120, top, 5400, 420);
        DialogHelpers::PlaceTwips(label, 120, 90);
        DialogHelpers::PlaceTwips(combo, 1200, 60, 4080, 300);
    };
    frame(fraKosyu, cboKosyu, "fraKosyu", "cboKosyu", "工種(&K) :", 60);
    frame(fraSyubetu, cboSyubetu, "fraSyubetu", "cboSyubetu", "種別(&S) :", 480);
    lblHyou = new QLabel(this);
    lblHyou->setObjectName(QStringLiteral("lblHyou"));
    tabQueryChar = new TabStrip(this);
    tabQueryChar->setObjectName(QStringLiteral("tabQueryChar"));
    // Tabs count from 1, with keys k1 to k11, while the table counts from 0.
    for (int i = 0; i < kAllTab; ++i)
        tabQueryChar->Add(i + 1, QStringLiteral("k%1").arg(i + 1), QString::fromUtf8(kQueryTabs[i].Caption));
    lvMst = new ListView(this);
    lvMst->setObjectName(QStringLiteral("lvMst"));
    // Keeps the selected row visible while the focus is elsewhere, for example in the line dialog.
    lvMst->SetHideSelection(false);
    lvMst->SetFullRowSelect(true);
    auto button = [this](QPushButton*& target, const char* name, const char* caption) {
        target = new QPushButton(QString::fromUtf8(caption), this);
        target->setObjectName(QString::fromLatin1(name));
    };
    button(cmdAdd, "cmdAdd", "追加(&A)...");
    button(cmdEdit, "cmdEdit", "編集(&E)...");
    button(cmdDelete, "cmdDelete", "削除(&D)...");
    button(cmdOK, "cmdOK", "OK");
    button(cmdCancel, "cmdCancel", "キャンセル");
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);

    // QComboBox::activated fires on a user's choice only. Code that sets the index itself must
    // therefore call the matching Fill method afterwards, as the methods below do.
    connect(cboKosyu, &QComboBox::activated, this, [this] { FillSyubetuCombo(); });
    connect(cboSyubetu, &QComboBox::activated, this, [this] { FillFolderList(); });
    connect(tabQueryChar, &TabStrip::Click, this, [this] { FillFolderList(); });
    connect(lvMst, &ListView::ItemClick, this, [this] { SetRowCommands(true); });
    // Goes through the button's click, so a double click obeys the same enabled state and runs the
    // same handler as the Edit button.
    connect(lvMst, &ListView::DblClick, this, [this] {
        if (cmdEdit->isEnabled() && lvMst->SelectedItem())
            cmdEdit->click();
    });
    // Reacts to a plain Delete key only; with Shift, Ctrl or Alt held, shift is not 0 and nothing
    // is deleted.
    connect(lvMst, &ListView::KeyDown, this, [this](int& keyCode, int shift) {
        if (keyCode == VbKeys::vbKeyDelete && shift == 0 && cmdDelete->isEnabled())
            DeleteSelected();
    });
    connect(lvMst, &ListView::ColumnClick, this, [this](ColumnHeader* column) { SortByColumn(column->Index()); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        // One dialog object serves both adding and editing, so its mode, labels and text are set
        // anew before each showing. The edit mode decides which branch mLineText2_Enter takes.
        mLineText2->SetEditMode(false);
        mLineText2->setWindowTitle(KindWord() + QStringLiteral("の追加"));
        mLineText2->SetTextLabel(QStringLiteral("新しい") + KindWord() + QStringLiteral("名(&N):"));
        mLineText2->SetKanaLabel(QStringLiteral("フリガナ(&K):"));
        mLineText2->SetTextIMEMode(4);
        mLineText2->SetKanaIMEMode(5);
        mLineText2->SetText(QString());
        mLineText2->SetKana(QString());
        DialogHelpers::ShowModal(mLineText2, this);
    });
    connect(cmdEdit, &QPushButton::clicked, this, [this] {
        ListItem* row = lvMst->SelectedItem();
        if (!row)
            return;
        mLineText2->SetEditMode(true);
        mLineText2->setWindowTitle(KindWord() + QStringLiteral("の編集"));
        mLineText2->SetTextLabel(QStringLiteral("新しい") + KindWord() + QStringLiteral("名(&N):"));
        mLineText2->SetKanaLabel(QStringLiteral("フリガナ(&K):"));
        mLineText2->SetText(row->Text());
        mLineText2->SetKana(row->SubItem(1));
        DialogHelpers::ShowModal(mLineText2, this);
    });
    connect(cmdDelete, &QPushButton::clicked, this, &frmKSSMaster::DeleteSelected);
    connect(cmdOK, &QPushButton::clicked, this, &frmKSSMaster::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmKSSMaster::cmdCancel_Click);

    // Loading.
    Hourglass hourglass;
    // Cancelling is the default: unless cmdOK_Click clears the flag, Unload rolls everything back.
    cancel_ = true;
    mLineText2 = new frmLineText2(this);
    connect(mLineText2, &frmLineText2::Enter, this, &frmKSSMaster::mLineText2_Enter);
    // The outer transaction for the whole life of the dialog. When it can't be begun, began_ is
    // false and Unload neither commits nor rolls back.
    began_ = mdlMain::Workspace().BeginTrans();
    InitListColumns();
    // Sets only the key (the name column) and the order; SetSorted is called by SortByColumn on a
    // header click. The toggle is left at 1, the order that first click will use.
    lvMst->SetSortKey(0);
    lvMst->SetSortOrder(sortToggle_);
    sortToggle_ = 1;
    basComboBox::SetDropDownRows(cboKosyu, 16);
    basComboBox::SetDropDownRows(cboSyubetu, 16);
    SetLevel(0);
    basMoveForm::CenterForm(this, 2, 3);
}

// The edits are committed or rolled back here, through Unload; the OK and Cancel handlers only set
// the flag and close the dialog. A caller that needs the changes committed must destroy the object
// first.
frmKSSMaster::~frmKSSMaster() { Unload(); }

void frmKSSMaster::InitListColumns() {
    lvMst->ClearAll();
    lvMst->SetView(ListView::lvwReport);
    // Two equal columns: (5400 - 400) / 2 = 2500 twips each, which leaves 400 twips of the list's
    // width unused.
    const double width = std::round((kMasterListWidthTwips - 400) / 2);
    lvMst->AddColumn(QStringLiteral("Header"), QStringLiteral("名前"), width);
    lvMst->AddColumn(QStringLiteral("furigana"), QStringLiteral("フリガナ"), width);
}

QString frmKSSMaster::KindWord() const { return QString::fromUtf8(kMasterLevels[level_].Kind); }

// Switches the dialog to a level, clamping values outside 0 to 2, then lays it out and reloads it.
// At levels 1 and 2 the list is filled again through FillKosyuCombo, since its query depends on
// the codes chosen in the combos.
void frmKSSMaster::SetLevel(qint32 level) {
    level_ = qBound(0, level, 2);
    const MasterLevel& info = kMasterLevels[level_];
    setWindowTitle(QString::fromUtf8(info.Caption));
    lblHyou->setText(QString::fromUtf8(info.ListLabel));
    lblHyou->setBuddy(lvMst);
    fraKosyu->setVisible(info.Kosyu);
    fraSyubetu->setVisible(info.Syubetu);
    // The list and buttons move down with the frames shown above them.
    const double top = info.Syubetu ? 960 : info.Kosyu ? 540 : 120;
    // At level 1, top is 540: the label sits at 540, the tabs at 780 and the list from 1110 to
    // 4110, while OK sits at 5325 - 495 = 4830. A change to a frame or list height must keep the
    // list above those buttons.
    DialogHelpers::PlaceTwips(lblHyou, 120, top);
    DialogHelpers::PlaceTwips(tabQueryChar, 120, top + 240, kMasterListWidthTwips, 330);
    DialogHelpers::PlaceTwips(lvMst, 120, top + 570, kMasterListWidthTwips, 3000);
    DialogHelpers::PlaceTwips(cmdAdd, 5640, top + 570, 1230, 345);
    DialogHelpers::PlaceTwips(cmdEdit, 5640, top + 990, 1230, 345);
    DialogHelpers::PlaceTwips(cmdDelete, 5640, top + 1410, 1230, 345);
    DialogHelpers::PlaceTwips(cmdOK, 4260, info.Height - 495, 1230, 345);
    DialogHelpers::PlaceTwips(cmdCancel, 5640, info.Height - 495, 1230, 345);
    // The outer size less our frame would cut the bottom buttons off: the inner height holds them.
    DialogHelpers::SetInnerSizeTwips(this, 7005, info.Height - 495 + 345 + 90);
    setFixedSize(size());
    // Chosen before the fill, because FillFolderList reads the selected tab to pick its pattern.
    tabQueryChar->SetSelectedIndex(kAllTab);
    FillFolderList();
    if (level_ >= 1)
        FillKosyuCombo();
}

// Opens a level with names preselected from the top down. At level 1, text1 picks the parent in
// cboKosyu and text2 the row in the list; at level 0 text1 is the row itself. A name that is empty
// or not found leaves the selection made by the fill.
void frmKSSMaster::SetLevel(qint32 level, const QString& text1, const QString& text2, const QString& text3) {
    SetLevel(level);
    auto choose = [](QComboBox* combo, const QString& text) {
        if (text.isEmpty())
            return false;
        // The whole text must match, including letter case, although the database searches for
        // duplicates may treat names differing in case as equal.
        const int at = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at < 0)
            return false;
        combo->setCurrentIndex(at);
        return true;
    };
    // The parents must be chosen in this order: FillSyubetuCombo empties and refills the second
    // combo, so a choice made there earlier would be lost.
    if (level_ >= 1 && choose(cboKosyu, text1))
        FillSyubetuCombo();
    if (level_ == 2 && choose(cboSyubetu, text2))
        FillFolderList();
    // The name belonging to the list at the current level; the names before it were used up by the
    // combos.
    const QString last = level_ == 0 ? text1 : level_ == 1 ? text2 : text3;
    if (last.isEmpty())
        return;
    for (ListItem* row : lvMst->Items()) {
        if (row->Text() == last) {
            lvMst->SetSelectedItem(row);
            row->EnsureVisible();
            SetRowCommands(true);
            break;
        }
    }
}

void frmKSSMaster::SetFontSize(float points) {
    QFont font = lvMst->font();
    font.setPointSizeF(points);
    lvMst->setFont(font);
}

// Gives 0 when nothing is chosen. AddFolderItem numbers from 1, so a query with code 0 finds none
// of the rows it stored.
qint32 frmKSSMaster::ChosenCode(const QComboBox* combo) const {
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

void frmKSSMaster::SetRowCommands(bool on) {
    cmdEdit->setEnabled(on);
    cmdDelete->setEnabled(on);
}

// Start of the chain: selects the first entry and passes on to FillSyubetuCombo, which passes on
// to FillFolderList.
void frmKSSMaster::FillKosyuCombo() {
    Hourglass hourglass;
    cboKosyu->clear();
    dao::Recordset rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM tFolder1 ORDER BY folder1kana"), {},
                                           dao::dbOpenDynaset, dao::dbReadOnly);
    // A recordset that failed to open tests false, so the loop is skipped, the error is shown
    // below and the combo is treated as empty.
    for (; rs && !rs.Eof(); rs.MoveNext())
        cboKosyu->addItem(Text(rs.Value(QStringLiteral("folder1"))), rs.Value(QStringLiteral("code1")).toInt());
    basErrTrap::ShowErrorMessage();
    if (cboKosyu->count() > 0) {
        cboKosyu->setCurrentIndex(0);
        FillSyubetuCombo();
    } else {
        // With no parent at all the chain stops here, so the levels below are emptied by hand or
        // they would keep rows of an earlier parent.
        cboSyubetu->clear();
        lvMst->ClearItems();
        SetRowCommands(false);
    }
}

// Also runs at level 1, where the second combo is hidden, because it is the link that leads on to
// the list.
void frmKSSMaster::FillSyubetuCombo() {
    const qint32 code1 = ChosenCode(cboKosyu);
    cboSyubetu->clear();
    dao::Recordset rs =
        Db().OpenRecordset(QStringLiteral("SELECT * FROM tFolder2 WHERE code1 = ? ORDER BY folder2kana"), {code1},
                           dao::dbOpenDynaset, dao::dbReadOnly);
    for (; rs && !rs.Eof(); rs.MoveNext())
        cboSyubetu->addItem(Text(rs.Value(QStringLiteral("folder2"))), rs.Value(QStringLiteral("code2")).toInt());
    basErrTrap::ShowErrorMessage();
    if (cboSyubetu->count() > 0) {
        cboSyubetu->setCurrentIndex(0);
        FillFolderList();
    } else {
        // Clearing the list is right at level 1 as well: the combo and the list both read tFolder2
        // for the same code1, so no entries here means no rows there.
        lvMst->ClearItems();
        SetRowCommands(false);
    }
}

// Reloads the list for the current level, parents and tab, and selects the first row if there is
// one. A selection made before is not kept.
void frmKSSMaster::FillFolderList() {
    Hourglass hourglass;
    // The bound keeps the index into kQueryTabs valid even when no tab is selected. Tab 2 gives
    // entry 1, the pattern "[カ-ゴ]*".
    const int tab = qBound(1, tabQueryChar->SelectedIndex(), kAllTab);
    const QString pattern = QString::fromUtf8(kQueryTabs[tab - 1].Pattern);
    lvMst->ClearItems();
    dao::Recordset rs;
    if (level_ == 0) {
        rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM tFolder1 WHERE folder1kana LIKE ? ORDER BY folder1kana"),
                                {pattern}, dao::dbOpenDynaset, dao::dbReadOnly);
    } else if (level_ == 1) {
        rs = Db().OpenRecordset(
            QStringLiteral("SELECT * FROM tFolder2 WHERE (code1 = ?) AND (folder2kana LIKE ?) ORDER BY folder2kana"),
            {ChosenCode(cboKosyu), pattern}, dao::dbOpenDynaset, dao::dbReadOnly);
    } else {
        rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM tFolder3 WHERE (code1 = ?) AND (code2 = ?) AND "
                                               "(folder3kana LIKE ?) ORDER BY folder3kana"),
                                {ChosenCode(cboKosyu), ChosenCode(cboSyubetu), pattern}, dao::dbOpenDynaset,
                                dao::dbReadOnly);
    }
    // The column names follow the level: level_ 1 gives folder2 and folder2kana.
    const QString nameField = QStringLiteral("folder%1").arg(level_ + 1);
    const QString kanaField = nameField + QStringLiteral("kana");
    int position = 0;
    for (; rs && !rs.Eof(); rs.MoveNext()) {
        // Keys run K0, K1 and so on in query order. They are no database codes, which is why
        // renaming and deleting look a row up by its name.
        if (ListItem* row = lvMst->AddItem(QStringLiteral("K%1").arg(position++), Text(rs.Value(nameField))))
            row->SetSubItem(1, Text(rs.Value(kanaField)));
    }
    basErrTrap::ShowErrorMessage();
    if (lvMst->ItemCount() == 0) {
        SetRowCommands(false);
    } else {
        lvMst->SetSelectedItem(lvMst->Item(1));
        SetRowCommands(true);
    }
}

// Runs step in a transaction level nested in the constructor's. It returns true only if both step
// and the commit succeed; otherwise just this step is undone, and the session's earlier edits stay
// pending.
bool frmKSSMaster::InLevel(const std::function<bool()>& step) {
    dao::Workspace& ws = mdlMain::Workspace();
    if (!ws.BeginTrans()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    if (step() && ws.CommitTrans())
        return true;
    // The error is taken out before the rollback, so that nothing done while cleaning up can
    // replace it, and is raised again for the message.
    const Err::Record failure = Err::Take();
    ws.Rollback();
    Err::Clear();
    Err::Raise(failure.Number, failure.Description, failure.Source);
    basErrTrap::ShowErrorMessage();
    return false;
}

// Both branches leave status untouched on success. They set 1 when the entry is refused or storing
// fails; adding also sets 2 when the user declines to go on without a reading.
void frmKSSMaster::mLineText2_Enter(QString& name, QString& reading, qint32& status) {
    if (mLineText2->EditMode())
        RenameFolderItem(name, reading, status);
    else
        AddFolderItem(name, reading, status);
}

// Checks the input first and shows its messages over the line dialog, then numbers and inserts the
// entry in one nested level. The list is touched only after the insert has been committed there.
void frmKSSMaster::AddFolderItem(QString& name, QString& reading, qint32& status) {
    if (name.isEmpty()) {
        MsgBox::Show(QStringLiteral("名前を入力してください。名前は必ず入力する必要があります。"),
                     MsgBox::vbExclamation, windowTitle(), mLineText2);
        status = 1;
        return;
    }
    // An empty reading is allowed, but only after a question whose default answer is No.
    if (reading.isEmpty() && MsgBox::Show(QStringLiteral("フリガナが入力されていません。このまま追加しますか?"),
                                          MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2,
                                          windowTitle(), mLineText2) != MsgBox::vbYes) {
        status = 2;
        return;
    }
    if (level_ == 0 && IsReservedName(name)) {
        MsgBox::Show(QStringLiteral("指定した工種名は使用できません。他の名前に変更してください。"),
                     MsgBox::vbExclamation, windowTitle(), mLineText2);
        status = 1;
        return;
    }
    const qint32 code1 = ChosenCode(cboKosyu);
    const qint32 code2 = ChosenCode(cboSyubetu);
    if ((level_ >= 1 && cboKosyu->currentIndex() < 0) || (level_ == 2 && cboSyubetu->currentIndex() < 0)) {
        // No parent chosen: never stored under code 0.
        Err::Raise(dao::errItemNotFound,
                   QStringLiteral("要求された名前または序数に対応する項目が、このコレクションに見つかりません。"),
                   QStringLiteral("DAO.Fields"));
        basErrTrap::ShowErrorMessage();
        status = 1;
        return;
    }
    // InLevel returns false for a duplicate and for a database error alike; this flag carries the
    // difference out of the lambda.
    bool duplicate = false;
    const bool stored = InLevel([&] {
        QString siblings;
        dao::Params parents;
        if (level_ == 0) {
            // Sorted by code descending at each level, so the first record holds the highest code
            // in use among the siblings.
            siblings = QStringLiteral("SELECT * FROM tFolder1 ORDER BY code1 DESC;");
        } else if (level_ == 1) {
            siblings = QStringLiteral("SELECT * FROM tFolder2 WHERE code1 = ? ORDER BY code2 DESC;");
            parents = {code1};
        } else {
            siblings = QStringLiteral("SELECT * FROM tFolder3 WHERE code1 = ? AND code2 = ? ORDER BY code3 DESC;");
            parents = {code1, code2};
        }
        const QString codeField = QStringLiteral("code%1").arg(level_ + 1);
        const QString nameField = QStringLiteral("folder%1").arg(level_ + 1);
        dao::Recordset rs = Db().OpenRecordset(siblings, parents, dao::dbOpenDynaset, dao::dbReadOnly);
        if (!rs)
            return false;
        // Must be read before FindFirst moves to another record. Siblings with codes 7, 3 and 1
        // give 8, and an empty set gives 1. Codes are unique only under their parent, and the
        // highest one is given out again once its entry has been deleted.
        const qint32 code = rs.Eof() ? 1 : rs.Value(codeField).toInt() + 1;
        // The engine's comparison: letter case is not told apart.
        if (!rs.Eof()) {
            rs.FindFirst(nameField + QStringLiteral(" = ?"), {name});
            if (!rs.NoMatch()) {
                duplicate = true;
                return false;
            }
        }
        Err::Clear();
        // The values follow the column order of the INSERT: parent codes, own code, name, reading.
        // At level 2 that makes code1, code2, code3, folder3, folder3kana.
        dao::Params values = parents;
        values << code << name << reading;
        if (level_ == 0)
            return Db().Execute(QStringLiteral("INSERT INTO tFolder1(code1, folder1, folder1kana) VALUES (?, ?, ?);"),
                                values);
        if (level_ == 1)
            return Db().Execute(
                QStringLiteral("INSERT INTO tFolder2(code1, code2, folder2, folder2kana) VALUES (?, ?, ?, ?);"),
                values);
        return Db().Execute(
            QStringLiteral("INSERT INTO tFolder3(code1, code2, code3, folder3, folder3kana) VALUES (?, ?, ?, ?, ?);"),
            values);
    });
    if (duplicate) {
        MsgBox::Show(kSameName, MsgBox::vbExclamation, windowTitle(), mLineText2);
        status = 1;
        return;
    }
    if (!stored) {
        status = 1;
        return;
    }
    // The row is added without a refill, so it appears even if its reading doesn't fit the
    // selected tab; the next fill applies the pattern again.
    if (ListItem* row = lvMst->AddItem(QString(), name)) {
        row->SetSubItem(1, reading);
        lvMst->SetSelectedItem(row);
        row->EnsureVisible();
        SetRowCommands(true);
    }
}

// Changes the name and reading but never the code, so entries stored below this one stay attached
// to it. The record is found by its old name within the chosen parents.
void frmKSSMaster::RenameFolderItem(QString& name, QString& reading, qint32& status) {
    ListItem* row = lvMst->SelectedItem();
    if (!row)
        return;
    if (level_ == 0 && IsReservedName(name)) {
        MsgBox::Show(QStringLiteral("指定した工種名は使用できません。他の名前に変更してください。"),
                     MsgBox::vbExclamation, windowTitle(), mLineText2);
        status = 1;
        return;
    }
    const QString old = row->Text();
    const qint32 code1 = ChosenCode(cboKosyu);
    const qint32 code2 = ChosenCode(cboSyubetu);
    dao::Params parents;
    QString where;
    // The parameters in parents must match the question marks in where, in number and order; both
    // statements below rely on that. Level 0 has no parent, so both stay empty.
    if (level_ == 1) {
        parents = {code1};
        where = QStringLiteral("(code1 = ?) AND ");
    } else if (level_ == 2) {
        parents = {code1, code2};
        where = QStringLiteral("(code1 = ?) AND (code2 = ?) AND ");
    }
    const QString table = QStringLiteral("tFolder%1").arg(level_ + 1);
    const QString nameField = QStringLiteral("folder%1").arg(level_ + 1);
    bool duplicate = false;
    const bool stored = InLevel([&] {
        // When only the letter case or the reading changes, the search is skipped, since it could
        // find the very record being renamed.
        if (name.compare(old, Qt::CaseInsensitive) != 0) {
            dao::Params find = parents;
            find << name;
            // The layer's comparison decides what counts as the same name.
            dao::Recordset rs =
                Db().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2(%3 = ?)").arg(table, where, nameField),
                                   find, dao::dbOpenDynaset, dao::dbReadOnly);
            if (!rs)
                return false;
            if (!rs.Eof()) {
                duplicate = true;
                return false;
            }
        }
        // Order of the question marks: new name, new reading, parent codes, old name. At level 1
        // the statement reads UPDATE tFolder2 SET folder2 = ?, folder2kana = ? WHERE (code1 = ?)
        // AND (folder2 = ?).
        dao::Params values{name, reading};
        values << parents << old;
        return Db().Execute(
            QStringLiteral("UPDATE %1 SET %2 = ?, %2kana = ? WHERE %3(%2 = ?)").arg(table, nameField, where), values);
    });
    if (duplicate) {
        MsgBox::Show(kSameName, MsgBox::vbExclamation, windowTitle(), mLineText2);
        status = 1;
        return;
    }
    if (!stored) {
        status = 1;
        return;
    }
    row->SetText(name);
    row->SetSubItem(1, reading);
}

// Deletes the selected entry with everything below it. Levels 0 and 1 ask a second time because of
// those children, and No is the default in each question.
void frmKSSMaster::DeleteSelected() {
    ListItem* row = lvMst->SelectedItem();
    if (!row || lvMst->ItemCount() == 0)
        return;
    const QString name = row->Text();
    const int buttons = MsgBox::vbYesNo | MsgBox::vbExclamation | MsgBox::vbDefaultButton2;
    if (MsgBox::Show(QStringLiteral("'") + name + QStringLiteral("' を削除します。よろしいですか?"), buttons,
                     windowTitle(), this) != MsgBox::vbYes)
        return;
    if (level_ == 0 && MsgBox::Show(QStringLiteral("この工種に含まれる種別、細別も一緒に削除されます。よろしいですか?"),
                                    buttons, windowTitle(), this) != MsgBox::vbYes)
        return;
    if (level_ == 1 && MsgBox::Show(QStringLiteral("この種別に含まれる細別も一緒に削除されます。よろしいですか?"),
                                    buttons, windowTitle(), this) != MsgBox::vbYes)
        return;
    const qint32 code1 = ChosenCode(cboKosyu);
    const qint32 code2 = ChosenCode(cboSyubetu);
    const bool deleted = InLevel([&] {
        if (level_ == 0) {
            const QVariant found =
                Db().ScalarValue(QStringLiteral("SELECT code1 FROM tFolder1 WHERE folder1 = ?"), {name});
            // A name that isn't found gives code 0, which matches none of the rows numbered by
            // AddFolderItem.
            const qint32 code = dao::IsNull(found) ? 0 : found.toInt();
            // The chain stops at the first statement that fails, and InLevel then undoes those
            // before it, so no children are left without their parent.
            return Db().Execute(QStringLiteral("DELETE FROM tFolder1 WHERE code1 = ?"), {code}) &&
                   Db().Execute(QStringLiteral("DELETE FROM tFolder2 WHERE code1 = ?"), {code}) &&
                   Db().Execute(QStringLiteral("DELETE FROM tFolder3 WHERE code1 = ?"), {code});
        }
        if (level_ == 1) {
            const QVariant found = Db().ScalarValue(
                QStringLiteral("SELECT code2 FROM tFolder2 WHERE (code1 = ?) AND (folder2 = ?)"), {code1, name});
            const qint32 code = dao::IsNull(found) ? 0 : found.toInt();
            return Db().Execute(QStringLiteral("DELETE FROM tFolder2 WHERE (code1 = ?) AND (code2 = ?)"),
                                {code1, code}) &&
                   Db().Execute(QStringLiteral("DELETE FROM tFolder3 WHERE (code1 = ?) AND (code2 = ?)"),
                                {code1, code});
        }
        return Db().Execute(QStringLiteral("DELETE FROM tFolder3 WHERE (code1 = ?) AND (code2 = ?) AND (folder3 = ?)"),
                            {code1, code2, name});
    });
    // A failed delete keeps its row.
    if (!deleted)
        return;
    // The position has to be read before RemoveItem takes the row away.
    const int position = row->Index();
    lvMst->RemoveItem(row);
    const int count = lvMst->ItemCount();
    if (count == 0) {
        SetRowCommands(false);
        return;
    }
    // Selects the row that moved up into the gap, or the new last one. Deleting row 2 of 5 selects
    // row 2; deleting row 5 gives qMin(5, 4) = 4.
    lvMst->SetSelectedItem(lvMst->Item(qMin(position, count)));
}

// Columns count from 1 but sort keys from 0. Both columns share one toggle, so each header click
// reverses the order last used, even when it is on the other column.
void frmKSSMaster::SortByColumn(int column) {
    Hourglass hourglass;
    ListItem* selected = lvMst->SelectedItem();
    lvMst->SetSortKey(column - 1);
    lvMst->SetSortOrder(sortToggle_);
    lvMst->SetSorted(true);
    // Sorting may carry the selected row out of view, so it is scrolled back in.
    if (selected)
        selected->EnsureVisible();
    sortToggle_ = sortToggle_ == 0 ? 1 : 0;
}

void frmKSSMaster::cmdOK_Click() {
    cancel_ = false;
    done(QDialog::Accepted);
}

void frmKSSMaster::cmdCancel_Click() {
    cancel_ = true;
    done(QDialog::Rejected);
}

void frmKSSMaster::closeEvent(QCloseEvent* event) {
    // The close box leaves the cancel flag as it is and unloads.
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu)
        done(QDialog::Rejected);
    event->accept();
}

// Ends the session once; the flag makes a repeated call do nothing, so the transaction is never
// finished twice.
void frmKSSMaster::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    if (began_) {
        dao::Workspace& ws = mdlMain::Workspace();
        // False both when cancelled and when the commit fails, so the one Rollback below serves
        // both cases and the outer level doesn't stay open.
        const bool committed = cancel_ ? false : ws.CommitTrans();
        if (!cancel_ && !committed) {
            // A commit that fails is shown; the level is then rolled back.
            basErrTrap::ShowErrorMessage();
            cancel_ = true;
        }
        if (!committed)
            ws.Rollback();
        Err::Clear();
    }
    delete mLineText2.data();
}

}  // namespace DvMSTED2
