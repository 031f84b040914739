#include "main/items/mdlRuleDrawing.h"

#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "main/items/Document.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/base/LineBreak.h"

#include <QFileInfo>
#include <QMap>

namespace DvD20::mdlRuleDrawing {

namespace {
QMap<qint32, QString> comboLists;
QString subFolderList = QStringLiteral(" ");
QString currentExt;
QString currentNumber;

QString text(const dao::Recordset& rs, const QString& field) { return mdlDBAccess::FieldToText(rs.Value(field)); }

using ItemSteps::Checked;

const char* const kKoshu[] = {"道路",
                              "歩道",
                              "平面交差点",
                              "立体交差",
                              "道路休憩施設",
                              "一般構造物",
                              "地下横断歩道等",
                              "共同溝",
                              "電線共同溝",
                              "地下駐車場",
                              "山岳トンネル",
                              "シールドトンネル（立坑）",
                              "開削トンネル",
                              "橋梁",
                              "護岸",
                              "樋門・樋管、堰、水門、排水機場",
                              "床止め",
                              "堤防、護岸、緩傾斜堤、胸壁",
                              "突堤",
                              "離岸堤、人工リーフ、消波堤",
                              "高潮・津波防波堤",
                              "人工岬",
                              "人工海浜",
                              "付帯設備",
                              "砂防ダム及び床固工",
                              "流路工",
                              "土石流対策工及び流木対策工",
                              "護岸工",
                              "山腹工",
                              "重力式コンクリートダム",
                              "ゾーン型フィルダム",
                              "宅地開発",
                              "公園（基盤整備）",
                              "下水道（管路）",
                              "地質"};
const char* const kKoshuTelecom[] = {"特高受変電施設詳細設計",
                                     "トンネル防災施設詳細設計",
                                     "道路、交差点、橋梁照明施設詳細設計",
                                     "共同溝電気施設詳細設計",
                                     "配電線路経路等詳細設計",
                                     "単信無線施設詳細設計",
                                     "テレメータ・警報施設詳細設計",
                                     "多重無線施設詳細設計",
                                     "光ケーブル経路詳細設計",
                                     "反射板上部工詳細設計",
                                     "反射板基礎工詳細設計",
                                     "鉄塔詳細設計",
                                     "ラジオ再放送設備詳細設計",
                                     "CCTV 設備詳細設計",
                                     "道路情報システム詳細設計",
                                     "河川情報システム詳細設計",
                                     "地震計ネットワークシステム詳細設計",
                                     "土砂災害情報システム詳細設計",
                                     "画像情報システム詳細設計",
                                     "建設フォトメールシステム詳細設計",
                                     "ヘリコプタ画像伝送システム詳細設計",
                                     "ネットワークシステム詳細設計",
                                     "河川管理施設管理システム詳細設計",
                                     "レーダ雨（雪）量計システム詳細設計",
                                     "地質"};

// The block-32000 row a grid row stands for (block 33000 has no added drawing type).
int newerRow(long base, int row) { return (base == 33000 && row >= 8) ? row + 1 : row; }

struct OlderRow {
    const char* field1;
    const char* field2;  // the second part of a station or distance mark
    int kind;            // 0 text, 1 station, 2 distance mark, 3 degrees
};
const OlderRow kOlder[29] = {
    {"ZumenName", nullptr, 0},     {"ZumenFileName", nullptr, 0},  {"OutputFileName", nullptr, 0},
    {"Maker", nullptr, 0},         {"SoftwareName", nullptr, 0},   {"ZumenSyakudo", nullptr, 0},
    {"ZumenNo", nullptr, 0},       {"PlacePSn", "PlacePSm", 1},    {"PlacePEn", "PlacePEm", 1},
    {"PlaceMSn", "PlaceMSm", 2},   {"PlaceMEn", "PlaceMEm", 2},    {"PlaceDW", nullptr, 3},
    {"PlaceDE", nullptr, 3},       {"PlaceDN", nullptr, 3},        {"PlaceDS", nullptr, 3},
    {"PlaceF", nullptr, 0},        {"PlaceFW", nullptr, 0},        {"PlaceFE", nullptr, 0},
    {"PlaceFN", nullptr, 0},       {"PlaceFS", nullptr, 0},        {"PlaceAddr", nullptr, 0},
    {"DatumLatitude", nullptr, 3}, {"DatumLongitude", nullptr, 3}, {"DatumFNo", nullptr, 0},
    {"DatumFX", nullptr, 0},       {"DatumFY", nullptr, 0},        {"compnote", nullptr, 0},
    {"ordernote", nullptr, 0},     {"storage", nullptr, 0}};

const char* const kNewerFields[17] = {"ZumenName",    "ZumenFileName", "OutputFileName", "Maker", "SoftwareName",
                                      "ZumenSyakudo", "ZumenNo",       "TargetKosyu",    nullptr, "SubFolder",
                                      "Land",         nullptr,         nullptr,          nullptr, "compnote",
                                      "ordernote",    nullptr};

qint32 olderWordList(int row) {
    switch (row) {
    case 0: return 6;
    case 3: return 7;
    case 4: return 8;
    case 5: return 9;
    case 20: return 10;
    case 28: return 11;
    default: return -1;
    }
}
qint32 newerWordList(int row) {
    switch (row) {
    case 0: return 6;
    case 3: return 7;
    case 4: return 8;
    case 5: return 9;
    default: return -1;
    }
}

int docCountWidth() {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnDRAWING, QStringLiteral("COUNT(*) AS [DocCount]"), QString(),
                                                        QString(), false);
    if (!rs || rs.Eof())
        return 0;
    return static_cast<int>(text(rs, QStringLiteral("DocCount")).size());
}

// The drawing list's columns as a fill reads them, with the fields the rows are keyed and numbered by.
struct RowColumns {
    RowColumns(const ListView* list, const dao::Recordset& rs)
        : columns(ItemSteps::ListColumns(list, rs)), id(ItemSteps::FieldColumn(rs, QStringLiteral("zumenid"))),
          vno(ItemSteps::FieldColumn(rs, QStringLiteral("vno"))),
          fileName(ItemSteps::FieldColumn(rs, QStringLiteral("ZumenFileName"))) {}
    QVector<ItemSteps::ListColumn> columns;
    ItemSteps::ListColumn id;
    ItemSteps::ListColumn vno;
    ItemSteps::ListColumn fileName;
};

void fillRowFrom(ListItem* item, const RowColumns& plan, const dao::Recordset& rs, const ItemSteps::RowFile& file,
                 int width) {
    if (!item)
        return;
    item->SetTag(file.exists ? file.path : QString());
    width = qBound(1, width, 9);
    QStringList texts;
    texts.reserve(plan.columns.size());
    for (const ItemSteps::ListColumn& column : plan.columns) {
        QString value;
        if (column.key == QLatin1String("vno"))
            value = mdlRuleCommon::PadLeftBlanks(ItemSteps::FieldText(rs, plan.vno), width);
        else if (!ItemSteps::FileColumnText(column.file, file, value))
            value = ItemSteps::FieldText(rs, column);
        texts.append(value);
    }
    item->SetTexts(texts);
}

void fillRowFrom(ListItem* item, ListView* list, const dao::Recordset& rs, const ItemSteps::RowFile& file, int width) {
    if (list)
        fillRowFrom(item, RowColumns(list, rs), rs, file, width);
}

QStringList summaryLines(const QString& sql, qint32 id, const std::function<QString(const dao::Recordset&)>& line) {
    QStringList lines;
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    if (!db)
        return lines;
    dao::Recordset rs = db.OpenRecordset(sql, {id});
    while (rs && !rs.Eof()) {
        lines << line(rs);
        rs.MoveNext();
    }
    Err::Clear();
    return lines;
}
}  // namespace

long RuleBase() {
    const qint32 code = mdlDBAccess::GetStandardDrawing();
    if (code == 2 || code == 3)
        return 31000;
    if (code == 6)
        return 33000;
    return 32000;
}

QString GetDrawingFileExt() { return currentExt; }
QString GetDrawingNumber() { return currentNumber; }
void SetDrawingFileExt(const QString& extension) { currentExt = extension; }
void SetDrawingNumber(const QString& number) { currentNumber = number; }
QString ComboList(qint32 wordList) { return comboLists.value(wordList); }
QString SubFolderList() { return subFolderList; }

void OfferWord(qint32 wordList, const QString& word) {
    if (wordList < 0 || word.isEmpty())
        return;
    if (mdlDBAccess::AddWordListItem(wordList, word))
        comboLists[wordList] = mdlDBAccess::GetWordList(wordList, QStringLiteral("|"));
}

QString DrawingFilePath(const QString& fileName) {
    return ItemFiles::StoredPath(mdlDBAccess::GetDrawingFolder(), fileName);
}

qint32 GetItemCount(qint32 tableNumber) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tableNumber, QStringLiteral("COUNT(*) AS [filecount] "),
                                                        QString(), QString(), false);
    if (!rs || rs.Eof())
        return 0;
    return mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("filecount")));
}

void SetListColumns(ListView* list) {
    if (!list)
        return;
    list->ClearColumns();
    list->AddColumn(QStringLiteral("ZumenName"), QStringLiteral("図面名"), 2100, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("ZumenFileName"), QStringLiteral("オリジナルファイル名"), 1800,
                    ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("FileSize"), QStringLiteral("サイズ"), 1050, ListView::lvwColumnRight);
    list->AddColumn(QStringLiteral("FileType"), QStringLiteral("種類"), 2400, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("Date"), QStringLiteral("更新日"), 1620, ListView::lvwColumnLeft);
    list->AddColumn(QStringLiteral("SoftwareName"), QStringLiteral("図面ファイル作成ソフトウェア名"), 2700,
                    ListView::lvwColumnLeft);
    ColumnHeader* vno = list->AddColumn(QStringLiteral("vno"), QStringLiteral("No"), 555, ListView::lvwColumnRight);
    if (vno)
        vno->SetPosition(1);
}

void FillListRow(ListItem* item, ListView* list, qint32 id, const QString& path, int width) {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnDRAWING, QString(), QStringLiteral("zumenid=?"), QString(), false, {id});
    if (!rs || rs.Eof())
        return;
    fillRowFrom(item, list, rs, ItemSteps::RowFile(path), width);
}

void PadNumberColumns(ListView* list) {
    mdlRuleCommon::PadColumn(list, QStringLiteral("vno"));
    mdlRuleCommon::PadColumn(list, QStringLiteral("FileSize"));
}

Documents GetSubFolderDocuments() {
    Documents documents;
    const qint32 code = mdlDBAccess::GetStandardDrawing();
    if (code == 2 || code == 3)
        return documents;
    dao::Database db = mdlDBAccess::GetTaskDatabase();
    if (!db)
        return documents;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral(
        "SELECT [SubFolderID], [SubFolderName], [SubFolderNote] FROM tDRAWING_FOLDER ORDER BY [vno], [SubFolderID]"));
    while (rs && !rs.Eof()) {
        const qint32 id = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("SubFolderID")));
        if (Document* d = documents.Add(QStringLiteral("drawing_folder") + QString::number(id),
                                        text(rs, QStringLiteral("SubFolderName"))))
            d->SetID(id);
        rs.MoveNext();
    }
    Err::Clear();
    return documents;
}

void LoadComboLists() {
    for (qint32 list = 6; list <= 11; ++list)
        comboLists[list] = mdlDBAccess::GetWordList(list, QStringLiteral("|"));
    subFolderList = QStringLiteral(" ");
    const Documents folders = GetSubFolderDocuments();
    for (int i = 1; i <= folders.Count(); ++i)
        subFolderList += QLatin1Char('|') + folders.Item(i)->Text();
}

void FillDocumentList(ListView* list) {
    if (!list)
        return;
    // The drawing folder is listed and resolved once for all rows (for its links) and opened once for
    // the looks at its entries, and the time zone asked once a quarter hour met.
    PathRule::ListingScope listings;
    mdlRuleCommon::LocalTimeScope times;
    const QString folder = mdlDBAccess::GetDrawingFolder();
    ItemFiles::FolderScope folderHandle(folder);
    // Only the fields the list shows or keys its rows by.
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
        tnDRAWING, QStringLiteral("zumenid, ZumenName, ZumenFileName, SoftwareName, vno"), QString(),
        QStringLiteral("zumenid"), false);
    // The rows' files are looked at on helper threads while the old rows go.
    const QStringList fileNames = ItemSteps::LookAheadAtFiles(folderHandle, rs, QStringLiteral("ZumenFileName"));
    const bool visible = list->isVisible();
    list->setVisible(false);
    list->ClearItems();  // first, so that the new columns are not laid over the old rows
    SetListColumns(list);
    const int width = docCountWidth();
    list->BeginBatch(rs ? static_cast<int>(rs.RecordCount()) : 0);
    const RowColumns plan(list, rs);
    for (qsizetype row = 0; rs && !rs.Eof(); ++row) {
        const qint32 id = mdlDBAccess::FieldToLong(ItemSteps::FieldValue(rs, plan.id));
        ListItem* item = list->AddItem(ItemSteps::RowKey(QLatin1StringView("docdrawing"), id), QString(), QString(),
                                       QStringLiteral("DOCUMENT"));
        const QString fileName = row < fileNames.size() ? fileNames[row] : ItemSteps::FieldText(rs, plan.fileName);
        fillRowFrom(item, plan, rs, ItemSteps::RowFile::Stored(folder, fileName), width + 1);
        rs.MoveNext();
    }
    list->EndBatch();
    LoadComboLists();
    PadNumberColumns(list);
    list->setVisible(visible);
}

void RefreshListRow(qint32 id, ListView* list) {
    if (!list)
        return;
    ListItem* item = list->Item(QStringLiteral("docdrawing") + QString::number(id));
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnDRAWING, QString(), QStringLiteral("zumenid=?"), QString(), false, {id});
    if (!item || !rs || rs.Eof())
        return;
    fillRowFrom(item, list, rs,
                ItemSteps::RowFile::Stored(mdlDBAccess::GetDrawingFolder(), text(rs, QStringLiteral("ZumenFileName"))),
                docCountWidth() + 1);
    PadNumberColumns(list);
}

QString FixedKoshuName(const QString& number, bool telecom) {
    bool isNumber = false;
    const int n = number.trimmed().toInt(&isNumber);
    if (!isNumber || number.trimmed().size() != 3)
        return QString();
    if (telecom)
        return (n >= 1 && n <= 25) ? QString::fromUtf8(kKoshuTelecom[n - 1]) : QString();
    return (n >= 1 && n <= 35) ? QString::fromUtf8(kKoshu[n - 1]) : QString();
}

static QString koshuText(const QString& number, bool telecom) {
    QString name = FixedKoshuName(number, telecom);
    if (name.isEmpty() && !number.trimmed().isEmpty()) {
        dao::Database db = mdlDBAccess::GetTaskDatabase();
        if (db) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral(
                "SELECT [AddKosyuValue], [AddKosyuNote] FROM tDRAWING_KOSYU ORDER BY [vno], [AddKosyuID]"));
            while (rs && !rs.Eof()) {
                if (text(rs, QStringLiteral("AddKosyuValue")).compare(number, Qt::CaseInsensitive) == 0) {
                    name = text(rs, QStringLiteral("AddKosyuNote"));
                    break;
                }
                rs.MoveNext();
            }
            Err::Clear();
        }
    }
    return name.isEmpty() ? QString() : number.trimmed() + QStringLiteral("  ") + name;
}

QString GetKoshuText(const QString& number) { return koshuText(number, false); }
QString GetKoshuText(int, const QString& number) { return koshuText(number, false); }
QString GetKoshuTextTelecom(const QString& number) { return koshuText(number, true); }

QString GetCoordinateBLText(int, qint32 id) {
    return summaryLines(QStringLiteral("SELECT [Latitude], [Longitude] FROM tDRAWING_COORDINATEBL WHERE [LinkID]=? "
                                       "ORDER BY [vno], [CoordinateBLID]"),
                        id,
                        [](const dao::Recordset& rs) {
                            return QStringLiteral("緯度: ") +
                                   mdlRuleCommon::FormatCoordinateText(text(rs, QStringLiteral("Latitude"))) +
                                   QStringLiteral(",  経度: ") +
                                   mdlRuleCommon::FormatCoordinateText(text(rs, QStringLiteral("Longitude")));
                        })
        .join(kCrLf);
}

QString GetCoordinateXYText(int, qint32 id) {
    return summaryLines(QStringLiteral("SELECT [ZoneNo], [X], [Y] FROM tDRAWING_COORDINATEXY WHERE [LinkID]=? "
                                       "ORDER BY [vno], [CoordinateXYID]"),
                        id,
                        [](const dao::Recordset& rs) {
                            return QStringLiteral("系番号: ") + text(rs, QStringLiteral("ZoneNo")) +
                                   QStringLiteral(", X 座標: ") + text(rs, QStringLiteral("X")) +
                                   QStringLiteral(", Y 座標: ") + text(rs, QStringLiteral("Y"));
                        })
        .join(kCrLf);
}

QString GetLayerText(int, qint32 id) {
    return summaryLines(QStringLiteral("SELECT [LayerName], [LayerNote] FROM tDRAWING_LAYER WHERE [LinkID]=? "
                                       "ORDER BY [vno], [LayerID]"),
                        id,
                        [](const dao::Recordset& rs) {
                            return QStringLiteral("レイヤ名: ") + text(rs, QStringLiteral("LayerName")) +
                                   QStringLiteral(", 概要: ") + text(rs, QStringLiteral("LayerNote"));
                        })
        .join(kCrLf);
}

void FillDetailGrid(qint32 id, FlexGrid* grid) {
    if (!grid)
        return;
    mdlRuleCommon::PrepareDetailGrid(grid);
    const long base = RuleBase();
    const int n = mdlRuleCommon::RuleRowCount(base);
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnDRAWING, QString(), QStringLiteral("zumenid=?"),
                                                        QStringLiteral("zumenid"), false, {id});
    if (id < 1 || !rs || rs.Eof()) {
        mdlRuleCommon::EmptyDetailGrid(grid);
        mdlRuleCommon::FinishDetailGrid(grid);
        return;
    }
    currentExt = UpperExtension(text(rs, QStringLiteral("ZumenFileName")));
    currentNumber = text(rs, QStringLiteral("ZumenNo"));
    QStringList values;
    for (int row = 0; row < n; ++row) {
        QString value;
        if (base == 31000) {
            if (row < 29) {
                const OlderRow& r = kOlder[row];
                const QString first = text(rs, QString::fromLatin1(r.field1));
                if (r.kind == 1 || r.kind == 2) {
                    const QString second = text(rs, QString::fromLatin1(r.field2));
                    value = mdlRuleCommon::JoinStation(first, second);
                } else if (r.kind == 3) {
                    QString t = first, d, m, s;
                    mdlRuleCommon::SplitDegMinSec(t, d, m, s);
                    value = t;
                } else
                    value = first;
            }
        } else {
            const int r = newerRow(base, row);
            if (r == 7)
                value = base == 33000 ? GetKoshuTextTelecom(text(rs, QStringLiteral("TargetKosyu")))
                                      : GetKoshuText(text(rs, QStringLiteral("TargetKosyu")));
            else if (r == 8) {
                const QString mark = text(rs, QStringLiteral("AddedZumenTypeMark"));
                const QString note = text(rs, QStringLiteral("AddedZumenTypeNote"));
                value = (mark.isEmpty() && note.isEmpty()) ? QString() : mark + QStringLiteral("  ") + note;
            } else if (r == 11)
                value = GetCoordinateBLText(0, id);
            else if (r == 12)
                value = GetCoordinateXYText(0, id);
            else if (r == 13)
                value = GetLayerText(0, id);
            else if (r < 17 && kNewerFields[r])
                value = text(rs, QString::fromLatin1(kNewerFields[r]));
        }
        values << value;
    }
    QStringList lines;
    // The reserve lines in their line order.
    dao::Recordset reserve = mdlDBAccess::OpenTableRecordset(tnDRAWING_RESERVE, QString(), QStringLiteral("zumenid=?"),
                                                             QStringLiteral("vno"), false, {id});
    while (reserve && !reserve.Eof()) {
        lines << text(reserve, QStringLiteral("Reserve"));
        reserve.MoveNext();
    }
    if (n > 0)
        values[n - 1] = lines.join(kCrLf);
    mdlRuleCommon::LayoutDetailGrid(grid, base, values);
    mdlRuleCommon::FinishDetailGrid(grid);
}

void PrepareCellEdit(FlexGrid* grid) {
    if (!grid)
        return;
    const long base = RuleBase();
    const int row = grid->Row() - grid->FixedRows();
    const int n = mdlRuleCommon::RuleRowCount(base);
    QString list;
    const QString zones = QStringLiteral("|01|02|03|04|05|06|07|08|09|10|11|12|13|14|15|16|17|18|19");
    if (row >= 0 && row < n) {
        if (base == 31000) {
            switch (row) {
            case 0: list = comboLists.value(6); break;
            case 3: list = comboLists.value(7); break;
            case 4: list = comboLists.value(8); break;
            case 5: list = comboLists.value(9); break;
            case 20: list = comboLists.value(10); break;
            case 28: list = comboLists.value(11); break;
            case 1:
            case 2:
            case 7:
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
            case 14:
            case 21:
            case 22: list = QStringLiteral("..."); break;
            case 15:
            case 23: list = zones; break;
            default: break;
            }
        } else {
            switch (newerRow(base, row)) {
            case 0: list = comboLists.value(6); break;
            case 3: list = comboLists.value(7); break;
            case 4: list = comboLists.value(8); break;
            case 5: list = comboLists.value(9); break;
            case 1:
            case 2:
            case 7:
            case 8:
            case 11:
            case 12:
            case 13: list = QStringLiteral("..."); break;
            case 9: list = subFolderList; break;
            case 10: list = QStringLiteral("|00\t日本測地系 (旧測地系)|01\t世界測地系 (新測地系)"); break;
            default: break;
            }
        }
    }
    grid->SetComboList(list);
}

namespace {
QString convert(const QString& value, qint32 charClass, qint32 limit, bool forced) {
    const QString out = mdlStringConv::ConvertString(value, charClass, limit, 0, forced);
    if (!mdlStringConv::GetLastDescription().isEmpty())
        mdlStringConv::SetConvertNoticePending(true);
    return out;
}

// Rebuilds the delivery name on the open row and shows it in grid row 2.
bool rebuildOutputName(dao::Recordset& rs, FlexGrid* grid) {
    const QString name = MakeOutputFileName(text(rs, QStringLiteral("OutputFileName")), currentExt, currentNumber);
    if (!Checked(rs.SetValue(QStringLiteral("OutputFileName"), name)))
        return false;
    if (grid && grid->Rows() > 2 && grid->Cols() > 2)
        grid->SetTextMatrix(2, 2, name);
    return true;
}

bool saveReserve(qint32 id, QString& value, qint32 charClass, qint32 limit) {
    if (!mdlDBAccess::DeleteTableRows(tnDRAWING_RESERVE, QString(), QStringLiteral("zumenid=?"), {id}))
        return false;
    const QStringList parts = value.split(kCrLf);
    QStringList kept;
    dao::Recordset lines = mdlDBAccess::OpenTableRecordset(tnDRAWING_RESERVE, QString(), QStringLiteral("zumenid=?"),
                                                           QStringLiteral("[vno]"), false, {id});
    if (!lines)
        return false;
    for (const QString& part : parts) {
        const QString line = convert(part, charClass, limit, false);
        if (line.isEmpty())
            continue;
        kept << line;
        if (!(Checked(lines.AddNew()) && Checked(lines.SetValue(QStringLiteral("zumenid"), id)) &&
              Checked(lines.SetValue(QStringLiteral("Reserve"), line)) &&
              Checked(lines.SetValue(QStringLiteral("vno"), static_cast<qint32>(kept.size()))) &&
              Checked(lines.Update())))
            return false;
    }
    value = kept.join(kCrLf);
    return true;
}
}  // namespace

void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel, int) {
    if (!grid) {
        cancel = true;
        return;
    }
    const long base = RuleBase();
    const long r = mdlRuleCommon::RowRuleId(grid, row);
    const qint32 limit = r ? mdlRuleCommon::RuleLong(r + 2) : 0;
    const qint32 charClass = r ? mdlRuleCommon::RuleLong(r + 3) : 0;
    const int n = mdlRuleCommon::RuleRowCount(base);
    if (row == 1 && value.isEmpty()) {
        if (!DeleteItemFile(id, grid))
            cancel = true;
        return;
    }
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        cancel = true;
        return;
    }
    bool done = true;
    qint32 wordList = -1;
    if (row == n - 1) {
        done = saveReserve(id, value, charClass, limit);
    } else if (base == 31000) {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(tnDRAWING, QString(), QStringLiteral("zumenid=?"), QString(), false, {id});
        done = static_cast<bool>(rs);
        if (done)
            done = rs.Eof() ? Checked(rs.AddNew()) && Checked(rs.SetValue(QStringLiteral("zumenid"), id))
                            : Checked(rs.Edit());
        if (done && row >= 0 && row < 29) {
            const bool forced = (row >= 6 && row <= 19) || (row >= 21 && row <= 25);
            value = convert(value, charClass, limit, forced);
            const OlderRow& o = kOlder[row];
            if (o.kind == 1 || o.kind == 2) {
                QString a, b;
                if (o.kind == 1)
                    mdlRuleCommon::SplitStation(value, a, b);
                else
                    mdlRuleCommon::SplitDistanceMark(value, a, b);
                done = Checked(rs.SetValue(QString::fromLatin1(o.field1), a)) &&
                       Checked(rs.SetValue(QString::fromLatin1(o.field2), b));
            } else if (o.kind == 3) {
                QString d, m, s;
                mdlRuleCommon::SplitDegMinSec(value, d, m, s);
                done = Checked(rs.SetValue(QString::fromLatin1(o.field1), d + m + s));
            } else {
                done = Checked(rs.SetValue(QString::fromLatin1(o.field1), value));
                if (done && row == 1) {
                    currentExt = UpperExtension(value);
                    done = rebuildOutputName(rs, grid);
                } else if (done && row == 6) {
                    currentNumber = value;
                    done = rebuildOutputName(rs, grid);
                }
            }
            wordList = olderWordList(row);
        }
        if (done)
            done = Checked(rs.Update());
    } else {
        const int f = newerRow(base, row);
        if (f >= 0 && f < 17 && f != 11 && f != 12 && f != 13) {
            dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnDRAWING, QString(), QStringLiteral("zumenid=?"),
                                                                QString(), false, {id});
            done = static_cast<bool>(rs);
            if (done && !rs.Eof()) {
                done = Checked(rs.Edit());
                if (done && f == 8) {
                    const QString mark = mdlStringConv::ConvertString(value.left(3).trimmed(), 11, 2, 0, false);
                    if (!mdlStringConv::GetLastDescription().isEmpty())
                        mdlStringConv::SetConvertNoticePending(true);
                    const QString note = convert(value.mid(3).trimmed(), 6, 254, false);
                    done = Checked(rs.SetValue(QStringLiteral("AddedZumenTypeMark"), mark)) &&
                           Checked(rs.SetValue(QStringLiteral("AddedZumenTypeNote"), note));
                } else if (done) {
                    const bool forced = f == 6 || f == 7;
                    value = convert(f == 9 ? value.trimmed() : value, charClass, limit, forced);
                    done = Checked(rs.SetValue(QString::fromLatin1(kNewerFields[f]), value));
                    if (done && f == 1) {
                        currentExt = UpperExtension(value);
                        done = rebuildOutputName(rs, grid);
                    } else if (done && f == 6) {
                        currentNumber = value;
                        done = rebuildOutputName(rs, grid);
                    }
                }
                if (done)
                    done = Checked(rs.Update());
            }
            wordList = newerWordList(f);
        }
    }
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        cancel = true;
        return;
    }
    OfferWord(wordList, value);
}

QString UpperExtension(const QString& fileName) {
    return fileName.contains(QLatin1Char('.')) ? basFileIO::GetExtension(fileName).toUpper() : QString();
}

}  // namespace DvD20::mdlRuleDrawing
