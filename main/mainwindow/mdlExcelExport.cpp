#include "main/mainwindow/mdlExcelExport.h"

#include "main/mainwindow/XlsxWriterLibrary.h"
#include "common/PointerHourglass.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/TaskFiles.h"
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>

namespace DvD20::mdlExcelExport {

namespace {

const char* const kSheetNames[] = {"報告書ファイル",   "図面ファイル",     "写真ファイル",
                                   "測量ファイル",     "測量成果ファイル", "地質調査ファイル",
                                   "コア写真ファイル", "土質試験ファイル", "その他の地質調査ファイル"};

const QString kNoteCaption = QStringLiteral("納品書作成");
const QString kListCaption = QStringLiteral("提出ファイル一覧の出力");

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

// A temporary path beside the target, for the writer to fill before the rename.
QString TemporaryBeside(const QString& target) {
    QTemporaryFile file(QFileInfo(target).absolutePath() + QStringLiteral("/.~xlsx_XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString path = file.fileName();
    file.close();
    QFile::remove(path);  // libxlsxwriter writes the file itself
    return path;
}

bool RenameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Splits the log text into items: commas and line ends separate; quoted items are whole.
QStringList SplitItems(const QString& text) {
    QStringList items;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
                ++i;
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
                item += text[i++];
            item = item.trimmed();
        }
        items << item;
        if (i < n && text[i] == QLatin1Char(',')) {
            ++i;
        } else {
            // a line end ends the item; CR LF counts once, and blank lines give no item
            while (i < n && (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')))
                ++i;
        }
    }
    return items;
}

lxw_format* MakeFormat(const XlsxWriterLibrary* xlsx, lxw_workbook* book, const QJsonObject& style) {
    lxw_format* format = xlsx->workbook_add_format(book);
    if (style.contains(QStringLiteral("font")))
        xlsx->format_set_font_name(format, Utf8(style[QStringLiteral("font")].toString()).constData());
    if (style.contains(QStringLiteral("size")))
        xlsx->format_set_font_size(format, style[QStringLiteral("size")].toDouble());
    if (style[QStringLiteral("bold")].toBool())
        xlsx->format_set_bold(format);
    if (style[QStringLiteral("wrap")].toBool())
        xlsx->format_set_text_wrap(format);
    const QString align = style[QStringLiteral("align")].toString();
    if (align == QLatin1String("center"))
        xlsx->format_set_align(format, LXW_ALIGN_CENTER);
    else if (align == QLatin1String("right"))
        xlsx->format_set_align(format, LXW_ALIGN_RIGHT);
    else if (align == QLatin1String("left"))
        xlsx->format_set_align(format, LXW_ALIGN_LEFT);
    const QString valign = style[QStringLiteral("valign")].toString();
    if (valign == QLatin1String("vcenter"))
        xlsx->format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    else if (valign == QLatin1String("top"))
        xlsx->format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    else if (valign == QLatin1String("bottom"))
        xlsx->format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
    auto border = [&](const char* key) -> int {
        const QString s = style[QString::fromLatin1(key)].toString();
        if (s == QLatin1String("thin"))
            return LXW_BORDER_THIN;
        if (s == QLatin1String("medium"))
            return LXW_BORDER_MEDIUM;
        if (s == QLatin1String("thick"))
            return LXW_BORDER_THICK;
        return -1;
    };
    if (int b = border("border"); b >= 0)
        xlsx->format_set_border(format, b);
    if (int b = border("bottom"); b >= 0)
        xlsx->format_set_bottom(format, b);
    if (int b = border("top"); b >= 0)
        xlsx->format_set_top(format, b);
    return format;
}

int ColumnOf(const QString& letters) {
    int col = 0;
    for (QChar c : letters.toUpper())
        col = col * 26 + (c.unicode() - 'A' + 1);
    return col - 1;
}

// "C23" -> row 22, column 2; false for anything else.
bool ParseCell(const QString& address, int& row, int& col) {
    int i = 0;
    while (i < address.size() && address[i].isLetter() && address[i].unicode() < 128)
        ++i;
    if (i == 0 || i == address.size())
        return false;
    bool ok = false;
    const int r = address.mid(i).toInt(&ok);
    if (!ok || r < 1)
        return false;
    row = r - 1;
    col = ColumnOf(address.left(i));
    return col >= 0;
}

}  // namespace

QString SheetName(int category) {
    return category >= 1 && category <= 9 ? QString::fromUtf8(kSheetNames[category - 1]) : QString();
}

bool ReadFileListLog(const QString& path, QList<FileListEntry>& entries) {
    entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList items = SplitItems(Cp932::Decode(file.readAll()));
    if (items.isEmpty())
        return false;
    bool ok = false;
    const int count = items[0].toInt(&ok);
    if (!ok)
        return false;
    for (int k = 0; k < count; ++k) {
        const int at = 1 + 4 * k;
        if (at + 3 >= items.size())
            break;  // a short log gives what it holds
        FileListEntry entry;
        entry.Category = items[at].toInt();
        entry.SerialNo = items[at + 1].toInt();
        entry.FileName = items[at + 2];
        entry.SrcFileName = items[at + 3];
        entries << entry;
    }
    return true;
}

bool WriteFileListWorkbook(const QString& target, const QList<FileListEntry>& entries, QList<SheetSummary>* summary,
                           QString* reason) {
    const XlsxWriterLibrary* xlsx = XlsxWriterLibrary::Get(reason);
    if (!xlsx)
        return false;
    const QString temporary = TemporaryBeside(target);
    if (temporary.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("cannot write beside ") + target;
        return false;
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go straight to disk: a sheet may be long
    lxw_workbook* book = xlsx->workbook_new_opt(QFile::encodeName(temporary).constData(), &options);
    if (!book) {
        if (reason)
            *reason = QStringLiteral("cannot create the workbook");
        return false;
    }
    lxw_format* heading = xlsx->workbook_add_format(book);
    xlsx->format_set_align(heading, LXW_ALIGN_CENTER);
    xlsx->format_set_align(heading, LXW_ALIGN_VERTICAL_CENTER);
    xlsx->format_set_border(heading, LXW_BORDER_THIN);
    lxw_format* cell = xlsx->workbook_add_format(book);
    xlsx->format_set_border(cell, LXW_BORDER_THIN);
    if (summary)
        summary->clear();
    for (int category = 1; category <= 9; ++category) {
        lxw_worksheet* sheet = xlsx->workbook_add_worksheet(book, Utf8(SheetName(category)).constData());
        xlsx->worksheet_set_column(sheet, 0, 1, 70, nullptr);
        xlsx->worksheet_write_string(
            sheet, 0, 0, Utf8(QStringLiteral("提出ファイル一覧：") + SheetName(category)).constData(), nullptr);
        xlsx->worksheet_write_string(sheet, 2, 0, Utf8(QStringLiteral("ファイル名")).constData(), heading);
        xlsx->worksheet_write_string(sheet, 2, 1, Utf8(QStringLiteral("元ファイル名")).constData(), heading);
        int row = 3;  // row 4
        int written = 0;
        for (const FileListEntry& entry : entries) {
            if (entry.Category != category)
                continue;
            if (row >= kLastRow)
                break;
            xlsx->worksheet_write_string(sheet, row, 0, Utf8(entry.FileName).constData(), cell);
            if (entry.FileName.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive))
                xlsx->worksheet_write_blank(sheet, row, 1, cell);
            else
                xlsx->worksheet_write_string(sheet, row, 1, Utf8(entry.SrcFileName).constData(), cell);
            ++row;
            ++written;
        }
        if (category == 1)
            xlsx->worksheet_activate(sheet);
        if (summary)
            summary->append({category, SheetName(category), written});
    }
    const lxw_error error = xlsx->workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(temporary);
        if (reason)
            *reason = QString::fromUtf8(xlsx->lxw_strerror(error));
        return false;
    }
    if (!RenameOver(temporary, target)) {
        QFile::remove(temporary);
        if (reason)
            *reason = QStringLiteral("cannot rename over ") + target;
        return false;
    }
    return true;
}

bool WriteDeliveryNote(const QString& target, const QString& layoutPath, const QString& gyomuName,
                       const QString& compName, const QString& gyomuNo, QString* reason, bool* layoutBad) {
    if (layoutBad)
        *layoutBad = false;
    QFile layoutFile(layoutPath);
    QJsonParseError parseError{};
    const QJsonDocument document = layoutFile.open(QIODevice::ReadOnly)
                                       ? QJsonDocument::fromJson(layoutFile.readAll(), &parseError)
                                       : QJsonDocument();
    if (!document.isObject()) {
        if (layoutBad)
            *layoutBad = true;
        if (reason)
            *reason = parseError.errorString();
        return false;
    }
    const QJsonObject layout = document.object();
    const XlsxWriterLibrary* xlsx = XlsxWriterLibrary::Get(reason);
    if (!xlsx)
        return false;
    const QString temporary = TemporaryBeside(target);
    if (temporary.isEmpty())
        return false;
    lxw_workbook* book = xlsx->workbook_new(QFile::encodeName(temporary).constData());
    if (!book)
        return false;
    const QString sheetName = layout[QStringLiteral("sheet")].toString(QStringLiteral("電子媒体納品書"));
    lxw_worksheet* sheet = xlsx->workbook_add_worksheet(book, Utf8(sheetName).constData());

    QMap<QString, lxw_format*> formats;
    const QJsonObject formatSpecs = layout[QStringLiteral("formats")].toObject();
    for (auto it = formatSpecs.begin(); it != formatSpecs.end(); ++it)
        formats[it.key()] = MakeFormat(xlsx, book, it.value().toObject());
    for (const QJsonValue& c : layout[QStringLiteral("columns")].toArray()) {
        const QJsonObject column = c.toObject();
        xlsx->worksheet_set_column(sheet, ColumnOf(column[QStringLiteral("first")].toString()),
                                   ColumnOf(column[QStringLiteral("last")].toString()),
                                   column[QStringLiteral("width")].toDouble(), nullptr);
    }
    for (const QJsonValue& r : layout[QStringLiteral("rows")].toArray()) {
        const QJsonObject row = r.toObject();
        xlsx->worksheet_set_row(sheet, row[QStringLiteral("row")].toInt() - 1, row[QStringLiteral("height")].toDouble(),
                                nullptr);
    }
    const QJsonObject page = layout[QStringLiteral("page")].toObject();
    xlsx->worksheet_set_paper(sheet, uint8_t(page[QStringLiteral("paper")].toInt(9)));
    if (page[QStringLiteral("landscape")].toBool())
        xlsx->worksheet_set_landscape(sheet);
    else
        xlsx->worksheet_set_portrait(sheet);
    const QJsonArray margins = page[QStringLiteral("margins")].toArray();
    if (margins.size() == 4)
        xlsx->worksheet_set_margins(sheet, margins[0].toDouble(), margins[1].toDouble(), margins[2].toDouble(),
                                    margins[3].toDouble());
    if (page.contains(QStringLiteral("fitWidth")))
        xlsx->worksheet_fit_to_pages(sheet, uint16_t(page[QStringLiteral("fitWidth")].toInt()),
                                     uint16_t(page[QStringLiteral("fitHeight")].toInt()));
    if (page[QStringLiteral("center")].toBool())
        xlsx->worksheet_center_horizontally(sheet);

    // The three cells of the work record replace what the layout puts there.
    QMap<QString, QString> filled{
        {QStringLiteral("C23"), gyomuName}, {QStringLiteral("G14"), compName}, {QStringLiteral("H23"), gyomuNo}};
    for (const QJsonValue& v : layout[QStringLiteral("cells")].toArray()) {
        const QJsonObject cell = v.toObject();
        const QString address = cell[QStringLiteral("cell")].toString().toUpper();
        int row = 0, col = 0;
        if (!ParseCell(address, row, col))
            continue;
        QString text = cell[QStringLiteral("text")].toString();
        if (filled.contains(address))
            text = filled.take(address);
        lxw_format* format = formats.value(cell[QStringLiteral("format")].toString(), nullptr);
        const QString merge = cell[QStringLiteral("merge")].toString();
        int lastRow = row, lastCol = col;
        if (!merge.isEmpty() && ParseCell(merge.section(QLatin1Char(':'), 1, 1), lastRow, lastCol) &&
            (lastRow != row || lastCol != col)) {
            xlsx->worksheet_merge_range(sheet, row, col, lastRow, lastCol, Utf8(text).constData(), format);
        } else if (text.isEmpty()) {
            xlsx->worksheet_write_blank(sheet, row, col, format);
        } else {
            xlsx->worksheet_write_string(sheet, row, col, Utf8(text).constData(), format);
        }
    }
    for (auto it = filled.begin(); it != filled.end(); ++it) {
        int row = 0, col = 0;
        if (ParseCell(it.key(), row, col) && !it.value().isEmpty())
            xlsx->worksheet_write_string(sheet, row, col, Utf8(it.value()).constData(), nullptr);
    }
    xlsx->worksheet_activate(sheet);
    const lxw_error error = xlsx->workbook_close(book);
    if (error != LXW_NO_ERROR || !RenameOver(temporary, target)) {
        QFile::remove(temporary);
        if (reason)
            *reason = error != LXW_NO_ERROR ? QString::fromUtf8(xlsx->lxw_strerror(error)) : QString();
        return false;
    }
    return true;
}

NoteResult CreateDeliveryNoteBook(QWidget* owner, bool openIt, QString* pathOut) {
    PointerHourglass hourglass;
    const QString target = mdlDBAccess::GetTaskFolder() + QStringLiteral("/業務納品書.xlsx");
    Err::Clear();
    if (pathOut)
        *pathOut = target;
    if (QFileInfo(target).isFile()) {
        // An existing note is shown as it was saved, never refilled.
        if (openIt)
            QDesktopServices::openUrl(QUrl::fromLocalFile(target));
        return NoteExisting;
    }
    const QString layout = mdlAppCommon::ProgramFileForReading(QStringLiteral("Doc/drvgyomu.json"));
    if (!QFileInfo(layout).isFile()) {
        MsgBox::Show(QStringLiteral("テンプレート ファイルが見つからなかったため、納品書の作成を中断します。\r\n"
                                    "この機能を使用するために必要なファイルが削除されてしまった可能性があります。\r\n"
                                    "アプリケーションを再インストールして下さい。"),
                     MsgBox::vbExclamation, kNoteCaption, owner);
        return NoteFailed;
    }
    QString gyomuName, compName, gyomuNo;
    if (mdlDBAccess::GetTaskDatabase()) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnGYOMU, QString(), QString(), QString(), false);
        if (rs && !rs.Eof()) {
            auto text = [&](const char* field) {
                const QVariant v = rs.Value(QString::fromLatin1(field));
                return dao::IsNull(v) ? QString() : v.toString();
            };
            gyomuName = text("GyomuName");
            compName = text("CompName");
            gyomuNo = text("GyomuNo");
        }
    }
    Err::Clear();
    QString reason;
    bool layoutBad = false;
    if (!WriteDeliveryNote(target, layout, gyomuName, compName, gyomuNo, &reason, &layoutBad)) {
        if (layoutBad)
            MsgBox::Show(QStringLiteral("テンプレート ファイルを開けませんでした。\r\n"
                                        "Excel またはテンプレート ファイルが別の作業で使用されているか、テンプレート "
                                        "ファイル破損のため読み込みできません。\r\n"
                                        "Excel "
                                        "の別作業を終了してから実行しても正常に動作しない場合は、アプリケーションを再イ"
                                        "ンストールして下さい。"),
                         MsgBox::vbExclamation, kNoteCaption, owner);
        else
            MsgBox::Show(QStringLiteral("ファイル '") + target + QStringLiteral("' を保存できませんでした。"),
                         MsgBox::vbExclamation, kNoteCaption, owner);
        return NoteFailed;
    }
    if (openIt)
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    return NoteCreated;
}

bool CreateFileListBook(const QString& target, const AppliedStandards& standards, bool openIt,
                        QList<SheetSummary>* summary) {
    Q_UNUSED(standards);
    PointerHourglass hourglass;
    QList<FileListEntry> entries;
    ReadFileListLog(mdlDBAccess::GetTaskFolder() + QLatin1Char('/') + TaskFiles::FileListLogName(), entries);
    if (target.isEmpty())
        return false;
    QString reason;
    if (!WriteFileListWorkbook(target, entries, summary, &reason)) {
        MsgBox::Show(QStringLiteral("ファイル '") + target + QStringLiteral("' を保存できませんでした。"),
                     MsgBox::vbExclamation, kListCaption);
        return false;
    }
    if (openIt)
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    return true;
}

}  // namespace DvD20::mdlExcelExport
