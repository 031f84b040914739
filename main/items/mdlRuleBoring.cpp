#include "main/items/mdlRuleBoring.h"

#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"
#include "common/mdlStringConv.h"
#include "main/items/Document.h"
#include "main/items/RuleTableGrid.h"
#include "main/items/GeoFileRows.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/base/LineBreak.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace DvD20::mdlRuleBoring {

const std::vector<DataForm>& DataForms() {
    static const std::vector<DataForm> forms = {
        {QStringLiteral("core_b"), QStringLiteral("土質・岩種区分 <B>"), 41},
        {QStringLiteral("core_c"), QStringLiteral("色調区分 <C>"), 42},
        {QStringLiteral("core_d1"), QStringLiteral("観察記事 <D1>"), 43},
        {QStringLiteral("core_d2"), QStringLiteral("観察記事枠線 <D2>"), 44},
        {QStringLiteral("core_e1"), QStringLiteral("標準貫入試験 <E1>"), 45},
        {QStringLiteral("core_e2"), QStringLiteral("ルジオン試験 <E2>"), 46},
        {QStringLiteral("core_e3"), QStringLiteral("ルジオン試験詳細データ <E3>"), 47},
        {QStringLiteral("core_f"), QStringLiteral("相対密度・相対稠度 <F>"), 48},
        {QStringLiteral("core_g1"), QStringLiteral("硬軟区分 <G1>"), 49},
        {QStringLiteral("core_g1s"), QStringLiteral("硬軟区分判定表 <G1S>"), 50},
        {QStringLiteral("core_g2"), QStringLiteral("コア形状区分 <G2>"), 51},
        {QStringLiteral("core_g2s"), QStringLiteral("コア形状区分判定表 <G2S>"), 52},
        {QStringLiteral("core_g3"), QStringLiteral("割れ目区分 <G3>"), 53},
        {QStringLiteral("core_g3s"), QStringLiteral("割れ目区分判定表 <G3S>"), 54},
        {QStringLiteral("core_g4"), QStringLiteral("風化区分 <G4>"), 55},
        {QStringLiteral("core_g4s"), QStringLiteral("風化区分判定表 <G4S>"), 56},
        {QStringLiteral("core_g5"), QStringLiteral("変質区分 <G5>"), 57},
        {QStringLiteral("core_g5s"), QStringLiteral("変質区分判定表 <G5S>"), 58},
        {QStringLiteral("core_h"), QStringLiteral("孔内水平載荷試験 <H>"), 59},
        {QStringLiteral("core_i"), QStringLiteral("ボーリング孔を利用した透水試験 <I>"), 60},
        {QStringLiteral("core_jp"), QStringLiteral("PS検層：P波試験 <J>"), 61},
        {QStringLiteral("core_js"), QStringLiteral("PS検層：S波試験 <J>"), 62},
        {QStringLiteral("core_k"), QStringLiteral("その他の原位置試験 <K>"), 63},
        {QStringLiteral("core_l"), QStringLiteral("試料採取 <L>"), 64},
        {QStringLiteral("core_n"), QStringLiteral("地盤材料の工学的分類 <N>"), 65},
        {QStringLiteral("core_o1"), QStringLiteral("地質時代区分 <O1>"), 66},
        {QStringLiteral("core_o2"), QStringLiteral("地層・岩体区分 <O2>"), 67},
        {QStringLiteral("core_p"), QStringLiteral("孔内水位 <P>"), 68},
        {QStringLiteral("core_q1"), QStringLiteral("掘削工程 <Q1>"), 69},
        {QStringLiteral("core_q2"), QStringLiteral("孔径・孔壁保護 <Q2>"), 70},
        {QStringLiteral("core_q3"), QStringLiteral("掘進速度 <Q3>"), 71},
        {QStringLiteral("core_q4"), QStringLiteral("コアチューブ・ビット <Q4>"), 72},
        {QStringLiteral("core_q5"), QStringLiteral("給圧 <Q5>"), 73},
        {QStringLiteral("core_q6"), QStringLiteral("回転数 <Q6>"), 74},
        {QStringLiteral("core_q7"), QStringLiteral("送水条件 <Q7>"), 75},
        {QStringLiteral("core_r"), QStringLiteral("断層・破砕帯区分 <R>"), 76},
        {QStringLiteral("core_s1"), QStringLiteral("コア採取率 <S1>"), 77},
        {QStringLiteral("core_s2"), QStringLiteral("最大コア長 <S2>"), 78},
        {QStringLiteral("core_s3"), QStringLiteral("RQD <S3>"), 79},
        {QStringLiteral("core_t1"), QStringLiteral("岩級区分 <T1>"), 80},
        {QStringLiteral("core_t1s"), QStringLiteral("岩級区分判定表 <T1S>"), 81},
        {QStringLiteral("core_u1"), QStringLiteral("保孔管 <U1>"), 82},
        {QStringLiteral("core_u2"), QStringLiteral("計測機器 <U2>"), 83},
        {QStringLiteral("core_v1"), QStringLiteral("地下水検層試験 <V1>"), 84},
        {QStringLiteral("core_v2"), QStringLiteral("地下水検層試験詳細データ <V2>"), 85},
        {QStringLiteral("core_v3"), QStringLiteral("地下水検層試験判定結果 <V3>"), 86},
        {QStringLiteral("core_y"), QStringLiteral("備考 <Y>"), 87},
        {QStringLiteral("core_z"), QStringLiteral("フリー情報 <Z>"), 88},
    };
    return forms;
}

const QStringList& NodeKeyPrefixes() {
    static const QStringList prefixes = [] {
        QStringList list{QStringLiteral("dirboring"), QStringLiteral("brginfo"), QStringLiteral("coreinfo"),
                         QStringLiteral("corepic")};
        for (const DataForm& form : DataForms())
            list << form.Word;
        return list;
    }();
    return prefixes;
}

namespace {

const QString kListKey = QStringLiteral("docboring");
const QString kNodeKey = QStringLiteral("dirboring");
constexpr long kRuleBase = 8000;
// The program's version as the record of a new boring names it (title, a blank, major.minor).
constexpr int kProgramMajor = 2;
constexpr int kProgramMinor = 0;

// The cached edit lists of the grid, loaded with the document list.
struct ComboLists {
    QString land, pillarClass, pillarSoft, pillarSSoft;
};
ComboLists& Lists() {
    static ComboLists lists;
    return lists;
}

// The tables that hang on a boring by dataid: the title, the 48 blocks and the two item-name tables.
QList<qint32> DataTables() {
    QList<qint32> tables;
    for (qint32 t = tnBORING_DATA_A; t <= tnBORING_DATA_V2_NAME; ++t)
        tables << t;
    return tables;
}

bool ok(bool done) { return ItemSteps::Checked(done); }

bool Exec(const QString& sql, const dao::Params& params = {}) {
    return ok(mdlDBAccess::GetTaskDatabase().Execute(sql, params));
}

using ItemSteps::RollbackWithMessage;

QString Text(const dao::Recordset& rs, const QString& field) { return mdlDBAccess::FieldToText(rs.Value(field)); }
qint32 Long(const dao::Recordset& rs, const QString& field) { return mdlDBAccess::FieldToLong(rs.Value(field)); }

dao::Recordset OpenBoring(qint32 id) {
    return mdlDBAccess::OpenTableRecordset(tnBORING, QString(), QStringLiteral("boringid=?"),
                                           QStringLiteral("boringid"), false, {id});
}

// The boring's electronic log, else its simplified log; "" when it names none (or no sound name).
QString LogPathOf(const dao::Recordset& rs) {
    const QString pillar = Text(rs, QStringLiteral("PillarFile"));
    if (!pillar.isEmpty())
        return ItemFiles::StoredPath(mdlDBAccess::GetBoringLogFolder(), pillar);
    const QString simple = Text(rs, QStringLiteral("PillarSFile"));
    if (!simple.isEmpty())
        return ItemFiles::StoredPath(mdlDBAccess::GetBoringDraFolder(), simple);
    return QString();
}

// The tBORING field a grid row stores; "" for the comment row and unknown rows.
QString FieldOfRow(int row) {
    static const char* const fields[] = {"BoringName", "boringNo",   "Longitude",   "Latitude",   "Land",
                                         "Altitude",   "Length",     "PillarClass", "boringFile", "boringSoft",
                                         "PillarFile", "PillarSoft", "PillarSFile", "PillarSSoft"};
    return row >= 0 && row < 14 ? QString::fromLatin1(fields[row]) : QString();
}

// The folder and field of a file row (8, 10, 12); false for another row.
bool FileRow(int row, QString& folder, QString& field, QString& description) {
    switch (row) {
    case 8:
        folder = mdlDBAccess::GetBoringDataFolder();
        field = QStringLiteral("boringFile");
        description = QStringLiteral("ボーリング交換用データ");
        return true;
    case 10:
        folder = mdlDBAccess::GetBoringLogFolder();
        field = QStringLiteral("PillarFile");
        description = QStringLiteral("電子柱状図");
        return true;
    case 12:
        folder = mdlDBAccess::GetBoringDraFolder();
        field = QStringLiteral("PillarSFile");
        description = QStringLiteral("電子簡略柱状図");
        return true;
    default: return false;
    }
}

QString CoordinateText(const QString& stored) {
    QString text = stored, d, m, s;
    SplitCoordinate(text, d, m, s);
    return text;
}

QStringList CommentLines(qint32 id) {
    QStringList lines;
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnBORING_BRGCOMMENTS, QStringLiteral("Comments"), QStringLiteral("Boringid=?"),
                                        QStringLiteral("vno"), false, {id});
    while (rs && !rs.Eof()) {
        lines << Text(rs, QStringLiteral("Comments"));
        rs.MoveNext();
    }
    Err::Clear();
    return lines;
}

// Splits a cell's text into lines at CR LF (a bare line feed ends a line as well).
QStringList SplitLines(const QString& text) {
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

void ErrorBox(const QString& text) { MsgBox::Show(text, MsgBox::vbCritical, QStringLiteral("エラー")); }

// Writes a number into the list row's "boringNo" column.
void WriteNumber(ListView* list, ListItem* item, qint32 number) {
    mdlRuleCommon::SetListItemColumn(list, item, QStringLiteral("boringNo"), QString::number(number));
}

// Renumbers the key column of a table by the pairs old -> new in a few statements (one CASE per chunk of
// pairs, so a large task is not scanned once per boring). Each chunk only matches its own old numbers;
// the callers' pairs never give a chunk's new number to a later chunk's old one. mark sets flags1 (-1
// leaves it); onlyMarked keeps to rows with flags1<>0; the title rows carry their number as text too.
bool Renumber(const QString& table, const QString& key, const QList<QPair<qint32, qint32>>& pairs, int mark,
              bool onlyMarked, bool withNumberText) {
    constexpr int kChunk = 400;
    for (int first = 0; first < pairs.size(); first += kChunk) {
        const QList<QPair<qint32, qint32>> chunk = pairs.mid(first, kChunk);
        QString cases;
        dao::Params params, numbers, olds;
        for (const auto& [from, to] : chunk) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            params << from << to;
            numbers << from << QString::number(to);
            olds << from;
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2=CASE %2%3 END").arg(table, key, cases);
        if (withNumberText) {
            sql += QStringLiteral(", boringNo=CASE %1%2 END").arg(key, cases);
            params << numbers;
        }
        if (mark >= 0)
            sql += QStringLiteral(", flags1=") + QString::number(mark);
        sql += QStringLiteral(" WHERE ");
        if (onlyMarked)
            sql += QStringLiteral("flags1<>0 AND ");
        sql += key + QStringLiteral(" IN (") + QStringList(chunk.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
               QLatin1Char(')');
        params << olds;
        if (!Exec(sql, params))
            return false;
    }
    return true;
}

// Moves the rows of a table whose key is a moved boring number through the temporary range: first to
// k + offset with the mark set, then the marked ones to their new number.
bool MoveRows(const QString& table, const QString& key, const QMap<qint32, qint32>& moves, qint32 offset,
              bool withNumberText) {
    QList<QPair<qint32, qint32>> out, back;
    for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
        out.append({it.key(), it.key() + offset});
        back.append({it.key() + offset, it.value()});
    }
    return Renumber(table, key, out, 1, false, withNumberText) && Renumber(table, key, back, 0, true, withNumberText);
}

}  // namespace

qint32 GetItemCount() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING, QStringLiteral("COUNT(*) AS [filecount] "), QString(),
                                                        QString(), false);
    if (!rs || rs.Eof())
        return 0;
    return mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("filecount")));
}

Documents GetTreeDocuments() {
    Documents documents;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING, QStringLiteral("boringid, BoringName"), QString(),
                                                        QStringLiteral("boringid"), false);
    while (rs && !rs.Eof()) {
        const qint32 id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("boringid")));
        if (Document* d = documents.Add()) {
            d->SetKey(QStringLiteral("dirboring") + QString::number(id));
            d->SetText(mdlDBAccess::FieldToText(rs.Value(QStringLiteral("BoringName"))));
            d->SetID(id);
        }
        rs.MoveNext();
    }
    return documents;
}

void AddBoringTreeNodes(qint32 id, TreeView* tree) {
    if (!tree)
        return;
    TreeNode* coreInfo = tree->Node(QStringLiteral("coreinfo") + QString::number(id));
    if (!coreInfo)
        return;
    const QString suffix = QString::number(id);
    for (const DataForm& form : DataForms())
        tree->AddNode(coreInfo, TreeView::tvwChild, form.Word + suffix, form.Caption, QStringLiteral("docclose"),
                      QStringLiteral("docopen"));
}

// ---- List ----

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("boringname"), QStringLiteral("名称"), 3500, ListView::lvwColumnLeft);
    ColumnHeader* number =
        list->AddColumn(QStringLiteral("boringNo"), QStringLiteral("ボーリング連番"), 1500, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("PillarClass"), QStringLiteral("柱状図区分"), 1500, ListView::lvwColumnLeft);
    if (number)
        number->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, const dao::Recordset& boring, const QString& logPath) {
    if (!item || !list || !boring)
        return;
    item->SetTag(!logPath.isEmpty() && basFileExist::FileExists(logPath) ? logPath : QString());
    const dao::Fields fields = boring.Fields();
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        const QString key = list->Column(i)->Key();
        QString value;
        if (key == QLatin1String("boringNo"))
            value = mdlRuleCommon::PadLeftBlanks(Text(boring, key), 4);
        else if (fields.Contains(key))
            value = Text(boring, key);
        else
            continue;
        if (i == 1)
            item->SetText(value);
        else
            item->SetSubItem(i - 1, value);
    }
    Err::Clear();
}

void LoadComboLists() {
    ComboLists& lists = Lists();
    lists.land = QStringLiteral("|0|1");
    lists.pillarClass = QStringLiteral("|土質|岩盤|地すべり|その他");
    lists.pillarSoft = mdlDBAccess::GetWordList(22, QStringLiteral("|"));
    lists.pillarSSoft = mdlDBAccess::GetWordList(23, QStringLiteral("|"));
}

void FillDocumentList(ListView* list) {
    GeoFileRows::FillDocumentList(
        list, SetListColumns,
        [] {
            return mdlDBAccess::OpenTableRecordset(tnBORING, QString(), QString(), QStringLiteral("boringid"), false);
        },
        kListKey, QStringLiteral("boringid"),
        [list](ListItem* item, const dao::Recordset& rs) { FillListRow(item, list, rs, LogPathOf(rs)); },
        [] {
            Err::Clear();
            LoadComboLists();
        });
}

void RefreshListRow(qint32 id, ListView* list) {
    if (!list)
        return;
    ListItem* item = list->Item(kListKey + QString::number(id));
    dao::Recordset rs = OpenBoring(id);
    if (item && rs && !rs.Eof())
        FillListRow(item, list, rs, LogPathOf(rs));
    Err::Clear();
}

void RefreshTreeText(qint32 id, TreeView* tree) {
    if (!tree)
        return;
    TreeNode* node = tree->Node(kNodeKey + QString::number(id));
    dao::Recordset rs = OpenBoring(id);
    if (node && rs && !rs.Eof())
        node->SetText(Text(rs, QStringLiteral("BoringName")));
    Err::Clear();
}

// ---- Detail grid ----

void FillDetailGrid(FlexGrid* grid, qint32 id) {
    if (!grid)
        return;
    dao::Recordset rs = OpenBoring(id);
    const bool found = rs && !rs.Eof();
    QStringList values;
    if (found) {
        for (int row = 0; row < 14; ++row) {
            const QString value = Text(rs, FieldOfRow(row));
            if (row == 2 || row == 3)
                values << CoordinateText(value);
            else if (row == 5 || row == 6)
                values << mdlRuleCommon::AddUnitM(value);
            else
                values << value;
        }
        values << CommentLines(id).join(kCrLf);
    }
    Err::Clear();
    RuleTableGrid::Fill(grid, kRuleBase, values, found);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    const ComboLists& lists = Lists();
    switch (grid->Row() - grid->FixedRows()) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 10:
    case 12: grid->SetComboList(QStringLiteral("...")); break;
    case 4: grid->SetComboList(lists.land); break;
    case 7: grid->SetComboList(lists.pillarClass); break;
    case 11: grid->SetComboList(lists.pillarSoft); break;
    case 13: grid->SetComboList(lists.pillarSSoft); break;
    default: grid->SetComboList(QString()); break;
    }
}

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& failed) {
    if (!grid || row < 0 || row > 14) {
        failed = true;
        return;
    }
    const long r = mdlRuleCommon::RowRuleId(grid, row);
    const qint32 limit = r > 0 ? mdlRuleCommon::RuleLong(r + 2) : 0;
    const qint32 charClass = r > 0 ? mdlRuleCommon::RuleLong(r + 3) : 0;
    if ((row == 10 || row == 12) && value.isEmpty()) {
        if (!DeleteItemFile(id, row, grid))
            failed = true;
        return;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        failed = true;
        return;
    }
    bool done = true;
    QString shown = value;
    if (row < 14) {
        dao::Recordset rs = OpenBoring(id);
        done = ok(static_cast<bool>(rs));
        if (done)
            done = rs.Eof() ? ok(rs.AddNew()) && ok(rs.SetValue(QStringLiteral("boringid"), id)) : ok(rs.Edit());
        const bool forced = row == 1 || row == 2 || row == 3 || row == 5 || row == 6;
        const QString converted = mdlStringConv::ConvertString(value, charClass, limit, 0, forced);
        if (!mdlStringConv::GetLastDescription().isEmpty())
            mdlStringConv::SetConvertNoticePending(true);
        QString stored = converted;
        shown = converted;
        if (row == 2 || row == 3) {
            QString d, m, s;
            SplitCoordinate(shown, d, m, s);
            stored = d + m + s;
        } else if (row == 5 || row == 6) {
            shown = mdlRuleCommon::AddUnitM(converted);
        }
        if (done)
            done = ok(rs.SetValue(FieldOfRow(row), stored)) && ok(rs.Update());
    } else {
        done = mdlDBAccess::DeleteTableRows(tnBORING_BRGCOMMENTS, QString(), QStringLiteral("Boringid=?"), {id});
        QStringList kept;
        for (const QString& line : SplitLines(value)) {
            if (!done)
                break;
            const QString converted = mdlStringConv::ConvertString(line, charClass, limit, 0, false);
            if (!converted.isEmpty() && !mdlStringConv::GetLastDescription().isEmpty())
                mdlStringConv::SetConvertNoticePending(true);
            if (converted.isEmpty())
                continue;
            kept << converted;
            done = Exec(
                QStringLiteral("INSERT INTO tBORING_BRGCOMMENTS (Boringid, Comments, vno, flags1) VALUES (?, ?, ?, 0)"),
                {id, converted, static_cast<qint32>(kept.size())});
        }
        shown = kept.join(kCrLf);
    }
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        failed = true;
        return;
    }
    value = shown;
    // A new software name joins its word list (errors there leave the saved value alone).
    if (!value.isEmpty() && (row == 11 || row == 13)) {
        const qint32 list = row == 11 ? 22 : 23;
        if (mdlDBAccess::AddWordListItem(list, value))
            (row == 11 ? Lists().pillarSoft : Lists().pillarSSoft) =
                mdlDBAccess::GetWordList(list, QStringLiteral("|"));
        Err::Clear();
    }
}

// ---- Coordinates and file names ----

void SplitCoordinate(QString& text, QString& degrees, QString& minutes, QString& seconds) {
    QString fraction;
    mdlRuleCommon::SplitLongitude(text, degrees, minutes, seconds, fraction);
    if (!text.isEmpty())
        seconds += QLatin1Char('.') + fraction;
    text = JoinDegMinSec(degrees, minutes, seconds);
}

QString JoinDegMinSec(const QString& degrees, const QString& minutes, const QString& seconds) {
    return mdlRuleCommon::JoinDegMinSec(degrees, minutes, seconds);
}

bool MakeBoringFileName(QString& name, qint32 id) {
    name = QStringLiteral("BED") + (QStringLiteral("0000") + QString::number(id)).right(4) + QStringLiteral(".XML");
    return true;
}

// ---- Adding ----

qint32 AddNewItem(TreeView* tree, ListView* list, const QString& givenName) {
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return 0;
    dao::Recordset borings =
        mdlDBAccess::OpenTableRecordset(tnBORING, QString(), QString(), QStringLiteral("boringid"), false);
    qint32 n = 1;
    if (borings && !borings.Eof()) {
        borings.MoveLast();
        n = Long(borings, QStringLiteral("boringid")) + 1;
    }
    // Above every title's key too: a title no boring owns (an older import kept such) would else
    // refuse the new boring's title, or become its data.
    {
        dao::Recordset titles = mdlDBAccess::OpenTableRecordset(
            tnBORING_DATA_A, QStringLiteral("MAX(dataid) AS [highest]"), QString(), QString(), false);
        if (titles && !titles.Eof())
            n = std::max(n, Long(titles, QStringLiteral("highest")) + 1);
        Err::Clear();  // a title table that cannot be read refuses the title below, which is said
    }
    if (n > kMaxBorings) {
        // The exchange file name has four digits: a further boring would repeat another's name.
        mdlDBAccess::RollbackTransaction();
        Err::Clear();
        MsgBox::Show(QStringLiteral("要領(案)の制限上、ボーリングは 9999 個までしか追加できません。"),
                     MsgBox::vbExclamation, QStringLiteral("追加不可"));
        return 0;
    }
    const QString name = givenName.isEmpty() ? QStringLiteral("新しいボーリング") + QString::number(n) : givenName;
    QString fileName;
    MakeBoringFileName(fileName, n);
    const QString software = mdlAppCommon::GetTitleNoVer() + QLatin1Char(' ') + QString::number(kProgramMajor) +
                             QLatin1Char('.') + QString::number(kProgramMinor);
    bool done = true;
    if (borings)
        done = ok(borings.AddNew()) && ok(borings.SetValue(QStringLiteral("boringid"), n)) &&
               ok(borings.SetValue(QStringLiteral("boringNo"), QString::number(n))) &&
               ok(borings.SetValue(QStringLiteral("Boringname"), name)) &&
               ok(borings.SetValue(QStringLiteral("boringFile"), fileName)) &&
               ok(borings.SetValue(QStringLiteral("boringSoft"), software)) &&
               ok(borings.SetValue(QStringLiteral("vno"), n)) && ok(borings.Update());
    if (done) {
        dao::Recordset title = mdlDBAccess::OpenTableRecordset(tnBORING_DATA_A, QString(), QStringLiteral("dataid=?"),
                                                               QString(), false, {0});
        if (title)
            done = ok(title.AddNew()) && ok(title.SetValue(QStringLiteral("dataid"), n)) &&
                   ok(title.SetValue(QStringLiteral("boringNo"), QString::number(n))) &&
                   ok(title.SetValue(QStringLiteral("Boringname"), name)) &&
                   ok(title.SetValue(QStringLiteral("vno"), n)) && ok(title.Update());
    }
    if (done) {
        dao::Recordset names = mdlDBAccess::OpenTableRecordset(tnBORING_DATA_V2_NAME, QString(),
                                                               QStringLiteral("dataid=?"), QString(), false, {0});
        const QString defaults[] = {QStringLiteral("投入前"), QStringLiteral("投入直後")};
        for (int i = 0; names && done && i < 2; ++i)
            done = ok(names.AddNew()) && ok(names.SetValue(QStringLiteral("dataid"), n)) &&
                   ok(names.SetValue(QStringLiteral("komokuname"), defaults[i])) &&
                   ok(names.SetValue(QStringLiteral("vno"), i + 1)) && ok(names.Update());
    }
    if (done && !borings)
        done = false;  // no boring table: nothing can be added
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        if (Err::Number() != 0)
            basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        return 0;
    }

    const QString number = QString::number(n);
    TreeNode* node = nullptr;
    if (tree) {
        if (TreeNode* comment = tree->Node(QStringLiteral("boring_data_comment")))
            node = tree->AddNode(comment, TreeView::tvwPrevious, kNodeKey + number, name, QStringLiteral("docclose"),
                                 QStringLiteral("docopen"));
        else
            node = tree->AddNode(QStringLiteral("boring_data"), TreeView::tvwChild, kNodeKey + number, name,
                                 QStringLiteral("docclose"), QStringLiteral("docopen"));
        if (node) {
            tree->AddNode(node, TreeView::tvwChild, QStringLiteral("brginfo") + number, QStringLiteral("標題情報 <A>"),
                          QStringLiteral("docclose"), QStringLiteral("docopen"));
            tree->AddNode(node, TreeView::tvwChild, QStringLiteral("coreinfo") + number, QStringLiteral("コア情報"),
                          QStringLiteral("close"), QStringLiteral("open"));
            tree->AddNode(node, TreeView::tvwChild, QStringLiteral("corepic") + number, QStringLiteral("コア写真"),
                          QStringLiteral("close"), QStringLiteral("open"));
            AddBoringTreeNodes(n, tree);
            node->SetExpanded(true);
        }
    }
    ListItem* row = nullptr;
    if (list) {
        dao::Recordset rs = OpenBoring(n);
        row = list->AddItem(kListKey + number, QString(), QString(), QStringLiteral("DOCUMENT"));
        if (rs && !rs.Eof())
            FillListRow(row, list, rs, LogPathOf(rs));
        Err::Clear();
    }
    if (row) {
        for (ListItem* selected : list->SelectedItems())
            selected->SetSelected(false);
        list->SetSelectedItem(row);
        row->EnsureVisible();
        if (node) {
            if (node->Parent() && !node->Parent()->Expanded())
                node->Parent()->SetExpanded(true);
            node->EnsureVisible();
        }
    } else if (node) {
        if (TreeNode* current = tree->SelectedItem())
            current->SetSelected(false);
        tree->SetSelectedItem(node);
        node->EnsureVisible();
    }
    return n;
}

// ---- Files ----

bool RegisterItemFile(qint32 table, qint32 id, const QString& source, int gridRow, ListView* list, FlexGrid* grid) {
    (void)list;
    QString folder, field, description;
    if (table != tnBORING || !FileRow(gridRow, folder, field, description) || id <= 0)
        return false;
    dao::Recordset rs = OpenBoring(id);
    if (!rs || rs.Eof()) {
        Err::Clear();
        return false;
    }
    if (!basFileExist::FileExists(source))
        return false;
    const QString currentName = Text(rs, field);
    const QString current = ItemFiles::StoredPath(folder, currentName);
    const bool currentExists = !current.isEmpty() && basFileExist::FileExists(current);
    if (currentExists) {
        if (ItemFiles::SameFile(source, current)) {
            MsgBox::Show(
                QStringLiteral(
                    "追加元ファイルに現在のファイルが指定されたため、ファイルの登録はおこなわれませんでした。"),
                MsgBox::vbExclamation, QStringLiteral("登録中止"));
            return false;
        }
        if (MsgBox::Show(QStringLiteral("選択された '") + description + QStringLiteral("' にはファイル '") +
                             currentName + QStringLiteral("' が既に存在しています。") + kCrLf +
                             QStringLiteral("このファイルを置き換えますか?") + kCrLf +
                             QStringLiteral("(置き換えられるファイルはごみ箱へ移動します。)"),
                         MsgBox::vbExclamation | MsgBox::vbOKCancel, QStringLiteral("置き換え確認")) != MsgBox::vbOK)
            return false;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    if (!basFileExist::FileExists(source)) {
        ItemSteps::ShowSourceMissing();
        mdlDBAccess::RollbackTransaction();
        return false;
    }
    // The copy goes to a private name first; the current file waits aside until the change has committed.
    QDir().mkpath(folder);
    ItemFiles::Staging staging;
    QString temp = QFileInfo(folder).isDir() ? ItemFiles::CopyToPrivateName(source, folder) : QString();
    QString placed;
    auto undo = [&] {
        if (!temp.isEmpty())
            QFile::remove(temp);
        if (!placed.isEmpty())
            QFile::remove(placed);
        mdlDBAccess::RollbackTransaction();
        staging.Restore();
    };
    bool moved = !temp.isEmpty() && (!currentExists || staging.SetAside(current));
    if (moved) {
        QString target = folder + QLatin1Char('/') + basFileIO::GetFileName(source);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            target = mdlRuleCommon::GetUniqueFileName(target);
        moved = !target.isEmpty() && QFile::rename(temp, target);
        if (moved) {
            placed = target;
            temp.clear();
        }
    }
    if (!moved) {
        ErrorBox(QStringLiteral("追加元ファイルのコピーに失敗しました。"));
        undo();
        return false;
    }
    // The copy keeps the source's modification time.
    {
        QFile copy(placed);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    }
    const QString fileName = basFileIO::GetFileName(placed);
    QString softwareField;
    if (gridRow == 10)
        softwareField = QStringLiteral("PillarSoft");
    else if (gridRow == 12)
        softwareField = QStringLiteral("PillarSSoft");
    const bool storeSoftware = !softwareField.isEmpty() && Text(rs, softwareField).isEmpty();
    const QString software =
        storeSoftware ? mdlStringConv::ConvertString(mdlDBAccess::GetFileSoftwareName(placed, mdlDBAccess::spAll), 6,
                                                     128, 0, false)
                      : QString();
    bool done = ok(rs.Edit()) && ok(rs.SetValue(field, fileName));
    if (done && storeSoftware)
        done = ok(rs.SetValue(softwareField, software));
    if (done)
        done = ok(rs.Update());
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        basErrTrap::ShowErrorMessage();
        undo();
        return false;
    }
    staging.Discard();
    if (grid && grid->Cols() > 2 && gridRow < grid->Rows()) {
        grid->SetTextMatrix(gridRow, 2, fileName);
        if (storeSoftware && gridRow + 1 < grid->Rows())
            grid->SetTextMatrix(gridRow + 1, 2, software);
    }
    return true;
}

bool DeleteItemFile(qint32 id, int gridRow, FlexGrid* grid) {
    QString folder, field, description;
    if ((gridRow != 10 && gridRow != 12) || id <= 0 || !FileRow(gridRow, folder, field, description))
        return false;
    dao::Recordset rs = OpenBoring(id);
    if (!rs || rs.Eof()) {
        Err::Clear();
        return false;
    }
    const QString name = Text(rs, field);
    const QString path = ItemFiles::StoredPath(folder, name);
    const bool exists = !path.isEmpty() && basFileExist::FileExists(path);
    if (exists) {
        const QString what = gridRow == 12 ? QStringLiteral("選択された電子簡略柱状図ファイル '")
                                           : QStringLiteral("選択された電子柱状図ファイル '");
        if (MsgBox::Show(what + (name.isEmpty() ? QStringLiteral("(ファイル名なし)") : name) +
                             QStringLiteral("' を削除しますか?") + kCrLf + kCrLf +
                             QStringLiteral("(削除したファイルはごみ箱へ移動します。)"),
                         MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                         QStringLiteral("削除確認")) != MsgBox::vbYes)
            return false;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = ok(rs.Edit()) && ok(rs.SetValue(field, QString())) && ok(rs.Update());
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    // Committed: only now does the file go to the trash.
    if (exists)
        ItemSteps::TrashUnnamedFiles(tnBORING, field, {path});
    if (grid && grid->Cols() > 2 && gridRow < grid->Rows())
        grid->SetTextMatrix(gridRow, 2, QString());
    return true;
}

// ---- Deleting and ordering ----

bool DeleteItems(qint32 id, TreeView* tree, ListView* list) {
    if (id <= 0)
        return false;
    dao::Recordset boring = OpenBoring(id);
    if (!boring || boring.Eof()) {
        Err::Clear();
        return false;
    }
    QString name = Text(boring, QStringLiteral("Boringname"));
    if (name.isEmpty())
        name = QStringLiteral("(名称なし)");
    QStringList files;
    QStringList logFiles;  // of files, those of the electronic columns (the rest: the simple ones)
    dao::Recordset rows = mdlDBAccess::OpenTableRecordset(tnBORING, QString(), QStringLiteral("boringid=?"),
                                                          QStringLiteral("vno"), false, {id});
    while (rows && !rows.Eof()) {
        const QString paths[] = {
            ItemFiles::StoredPath(mdlDBAccess::GetBoringLogFolder(), Text(rows, QStringLiteral("PillarFile"))),
            ItemFiles::StoredPath(mdlDBAccess::GetBoringDraFolder(), Text(rows, QStringLiteral("PillarSFile")))};
        for (const QString& path : paths)
            if (!path.isEmpty() && QFileInfo(path).isFile() && !files.contains(path))
                files << path;
        if (!paths[0].isEmpty() && files.contains(paths[0]))
            logFiles << paths[0];
        rows.MoveNext();
    }
    Err::Clear();
    QString prompt =
        QStringLiteral("選択されたボーリングデータ '") + name + QStringLiteral("' を削除してもよろしいですか?") + kCrLf;
    if (files.size() == 1)
        prompt += kCrLf + QStringLiteral("(このボーリングデータに関連付けられたファイル '") +
                  QFileInfo(files.first()).fileName() + QStringLiteral("' はごみ箱へ移動します。)");
    else if (files.size() > 1)
        prompt += kCrLf + QStringLiteral("(このボーリングデータに関連付けられた ") + QString::number(files.size()) +
                  QStringLiteral(" 個のファイルはごみ箱へ移動します。)");
    if (MsgBox::Show(prompt, MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                     QStringLiteral("削除確認")) != MsgBox::vbYes)
        return false;

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    bool done = Exec(QStringLiteral("DELETE FROM tBORING WHERE boringid=?"), {id}) &&
                Exec(QStringLiteral("DELETE FROM tBORING_BRGCOMMENTS WHERE Boringid=?"), {id});
    for (qint32 table : DataTables()) {
        const QString tableName = mdlDBAccess::GetTaskTableName(table);
        if (done && !tableName.isEmpty())
            done = Exec(QStringLiteral("DELETE FROM ") + tableName + QStringLiteral(" WHERE dataid=?"), {id});
    }
    if (done)
        done = Exec(QStringLiteral("DELETE FROM tBORING_PIC WHERE boringNo=?"), {id});
    // The borings behind the deleted one close the gap, in ascending order (each new number was just freed).
    // The key of a title no boring owns (an older import kept such) is passed over: it is not free.
    QSet<qint32> titlesOfNoBoring;
    if (done) {
        dao::Recordset titles = mdlDBAccess::OpenTableRecordset(
            tnBORING_DATA_A, QStringLiteral("dataid"), QStringLiteral("dataid NOT IN (SELECT boringid FROM tBORING)"),
            QString(), false);
        done = ok(static_cast<bool>(titles));
        for (; done && !titles.Eof(); titles.MoveNext())
            titlesOfNoBoring.insert(Long(titles, QStringLiteral("dataid")));
    }
    QMap<qint32, qint32> moves;
    if (done) {
        dao::Recordset rest = mdlDBAccess::OpenTableRecordset(tnBORING, QString(), QStringLiteral("boringid>=?"),
                                                              QStringLiteral("boringid"), false, {id});
        done = ok(static_cast<bool>(rest));
        qint32 next = id;
        while (done && !rest.Eof()) {
            const qint32 old = Long(rest, QStringLiteral("boringid"));
            while (titlesOfNoBoring.contains(next) && next < old)
                ++next;
            QString fileName;
            MakeBoringFileName(fileName, next);
            done = ok(rest.Edit()) && ok(rest.SetValue(QStringLiteral("boringid"), next)) &&
                   ok(rest.SetValue(QStringLiteral("boringNo"), QString::number(next))) &&
                   ok(rest.SetValue(QStringLiteral("boringFile"), fileName)) &&
                   ok(rest.SetValue(QStringLiteral("vno"), next)) && ok(rest.Update());
            moves.insert(old, next);
            ++next;
            rest.MoveNext();
        }
    }
    // The rows of the renumbered borings follow; a row whose number is no renumbered boring's keeps it.
    // Numbers only go down here, in ascending order: each new number was freed before.
    QList<QPair<qint32, qint32>> pairs;
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        if (it.key() != it.value())
            pairs.append({it.key(), it.value()});
    for (const auto& [from, to] : pairs) {
        if (!done)
            break;
        done = Exec(QStringLiteral("UPDATE tBORING_DATA_A SET dataid=?, boringNo=? WHERE dataid=?"),
                    {to, QString::number(to), from});
    }
    done = done && Renumber(QStringLiteral("tBORING_BRGCOMMENTS"), QStringLiteral("Boringid"), pairs, -1, false, false);
    for (qint32 table : DataTables()) {
        const QString tableName = mdlDBAccess::GetTaskTableName(table);
        if (done && table != tnBORING_DATA_A && !tableName.isEmpty())
            done = Renumber(tableName, QStringLiteral("dataid"), pairs, -1, false, false);
    }
    done = done && Renumber(QStringLiteral("tBORING_PIC"), QStringLiteral("boringNo"), pairs, -1, false, false);
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return false;
    }
    // Committed: the boring's files go to the trash, those no other boring names.
    QStringList simpleFiles = files;
    for (const QString& path : logFiles)
        simpleFiles.removeAll(path);
    ItemSteps::TrashUnnamedFiles(tnBORING, QStringLiteral("PillarFile"), logFiles);
    ItemSteps::TrashUnnamedFiles(tnBORING, QStringLiteral("PillarSFile"), simpleFiles);
    if (tree) {
        if (TreeNode* node = tree->Node(kNodeKey + QString::number(id)))
            tree->RemoveNode(node);
        for (auto it = moves.cbegin(); it != moves.cend(); ++it)
            if (it.key() != it.value())
                RenameBoringNodeKeys(QString::number(it.key()), QString::number(it.value()), tree);
    }
    if (list) {
        list->RemoveItem(kListKey + QString::number(id));
        for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
            ListItem* item = list->Item(kListKey + QString::number(it.key()));
            if (!item)
                continue;
            item->SetKey(kListKey + QString::number(it.value()));
            WriteNumber(list, item, it.value());
        }
    }
    return true;
}

void RenameBoringNodeKeys(const QString& oldText, const QString& newText, TreeView* tree) {
    if (!tree || oldText.isEmpty())
        return;
    for (const QString& prefix : NodeKeyPrefixes())
        if (TreeNode* node = tree->Node(prefix + oldText))
            tree->RekeyNode(node, prefix + newText);
}

void ApplyItemOrder(QVector<qint32>& order, ListView* list, TreeView* tree) {
    QMap<qint32, qint32> moves;
    for (int k = 1; k < order.size(); ++k) {
        if (order[k] == k)
            order[k] = 0;
        if (order[k] != 0)
            moves.insert(k, order[k]);
    }
    dao::Recordset count = mdlDBAccess::OpenTableRecordset(
        tnBORING, QStringLiteral("COUNT(*) AS [idcount], MAX(boringid) AS [highest]"), QString(), QString(), false);
    const qint32 n = count && !count.Eof() ? Long(count, QStringLiteral("idcount")) : 0;
    const qint32 highest = count && !count.Eof() ? Long(count, QStringLiteral("highest")) : 0;
    Err::Clear();
    if (n == 0 || moves.isEmpty())
        return;
    // The temporary numbers lie above every boring's number (not only above the count: numbers typed
    // or imported may stand beyond it), so no temporary number meets a real one.
    const qint32 offset = (std::max(n, highest) / 10000) * 10000 + 10000;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return;
    bool done = true;
    // tBORING: first to the temporary number, then to the new number with its text, vno and file name.
    for (auto it = moves.cbegin(); done && it != moves.cend(); ++it)
        done = Exec(QStringLiteral("UPDATE tBORING SET boringid=?, flags1=1 WHERE boringid=?"),
                    {it.key() + offset, it.key()});
    for (auto it = moves.cbegin(); done && it != moves.cend(); ++it) {
        QString fileName;
        MakeBoringFileName(fileName, it.value());
        done = Exec(QStringLiteral("UPDATE tBORING SET boringid=?, boringNo=?, vno=?, boringFile=?, flags1=0 "
                                   "WHERE flags1<>0 AND boringid=?"),
                    {it.value(), QString::number(it.value()), it.value(), fileName, it.key() + offset});
    }
    // The rows that hang on a boring follow the same two passes.
    done = done && MoveRows(QStringLiteral("tBORING_BRGCOMMENTS"), QStringLiteral("Boringid"), moves, offset, false);
    for (qint32 table : DataTables()) {
        const QString tableName = mdlDBAccess::GetTaskTableName(table);
        if (done && !tableName.isEmpty())
            done = MoveRows(tableName, QStringLiteral("dataid"), moves, offset, table == tnBORING_DATA_A);
    }
    done = done && MoveRows(QStringLiteral("tBORING_PIC"), QStringLiteral("boringNo"), moves, offset, false);
    // No mark stays behind.
    QStringList tables{QStringLiteral("tBORING"), QStringLiteral("tBORING_BRGCOMMENTS"), QStringLiteral("tBORING_PIC")};
    for (qint32 table : DataTables())
        tables << mdlDBAccess::GetTaskTableName(table);
    for (const QString& table : tables)
        if (done && !table.isEmpty())
            done = Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET flags1=0 WHERE flags1<>0"));
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return;
    }
    if (list) {
        for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
            ListItem* item = list->Item(kListKey + QString::number(it.key()));
            if (item)
                item->SetKey(kListKey + QString::number(it.key() + offset));
        }
        for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
            ListItem* item = list->Item(kListKey + QString::number(it.key() + offset));
            if (!item)
                continue;
            item->SetKey(kListKey + QString::number(it.value()));
            WriteNumber(list, item, it.value());
        }
    }
    if (tree) {
        for (auto it = moves.cbegin(); it != moves.cend(); ++it)
            RenameBoringNodeKeys(QString::number(it.key()), QString::number(it.key() + offset), tree);
        for (auto it = moves.cbegin(); it != moves.cend(); ++it)
            RenameBoringNodeKeys(QString::number(it.key() + offset), QString::number(it.value()), tree);
    }
}

}  // namespace DvD20::mdlRuleBoring
