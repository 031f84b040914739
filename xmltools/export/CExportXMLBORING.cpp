/*
 * Builds the document of BORING.XML from the task database: a software section, one section per
 * boring, then the list's comments, laid out for edition 1.30 or 1.40 as m_standardType says.
 * CreateXMLDoc first collects the exchange file names found on the title rows of tBORING_DATA_A,
 * then hands each boring to FillBoringInfo, which writes its position, exchange file and two logs
 * and lists the files that exist. The exchange writer has to run before this one, since the
 * BoringFile values it stores or clears decide the names written here. What stays out of the
 * delivery is told through Note.
 */
#include "xmltools/export/CExportXMLBORING.h"

#include "platform/base/ErrObject.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "xmltools/export/CExportXMLBORING_DATA.h"
#include "xmltools/export/DeliveredNames.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace DvXMLD2 {

namespace {

// Accepts ASCII digits alone, so full-width digits fail. Empty text fails as well, which ConvText
// needs to tell a position without decimals of the seconds.
bool AllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Goes through decimal text, so a quotient such as 1/3 continues as 0.3333333333 and the sum in
// ConvText is made of values with ten decimals.
double Rounded10(double v) { return QString::number(v, 'f', 10).toDouble(); }

}  // namespace

// The edition must match that of RootStartLine and the layout FillPosition writes: 1 stands for
// 1.30, other values for 1.40.
QString CExportXMLBORING::DocTypeLine() const {
    return m_standardType == 1 ? QStringLiteral("<!DOCTYPE BORING SYSTEM \"BRG0130.DTD\">")
                               : QStringLiteral("<!DOCTYPE BORING SYSTEM \"BRG0140.DTD\">");
}

QString CExportXMLBORING::RootStartLine() const {
    return m_standardType == 1 ? QStringLiteral("<BORING DTD_version=\"1.30\">")
                               : QStringLiteral("<BORING DTD_version=\"1.40\">");
}

// With three degree digits, "1394130.1234" is read as 139, 41, 30 and the fraction 1234. That
// makes 139 + 0.6833333333 + 0.0083676111 = 139.6917009444, returned as 139.691700944.
QString CExportXMLBORING::ConvText(const QString& text, qint32 degreeDigits) {
    if (text.isEmpty())
        return QString();
    auto number = [](const QString& piece) {
        bool ok = false;
        const double v = piece.trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    };
    const double d = number(text.left(degreeDigits));
    const double m = number(text.mid(degreeDigits, 2));
    const double whole = number(text.mid(degreeDigits + 2, 2));
    // The separator is stepped over without being looked at, so the pieces depend on fixed
    // character positions alone.
    const QString fraction = text.mid(degreeDigits + 5, 4);
    // A position stored without decimals, such as "1394130", comes back as it is and not in
    // decimal degrees.
    if (!AllDigits(fraction))
        return text;
    // Joining the fraction behind "0." as text keeps the weight of its leading zeros: 0500 counts
    // as 0.05.
    const double s = QString::number(whole, 'f', 0).toDouble() + (QStringLiteral("0.") + fraction).toDouble();
    const double t = Rounded10(d + Rounded10(m / 60.0) + Rounded10(s / 3600.0));
    // The text is cut because formatting with nine decimals would round: 139.6917009446 gives
    // 139.691700944 here, where rounding would give 139.691700945.
    const QString fixed = QString::number(t, 'f', 10);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    return fixed.left(point) + QLatin1Char('.') + fixed.mid(point + 1, 9);
}

// "0354059.1234" splits into "035", "40" and "59.1234" and comes back as 35, 40 and 59.1234.
// Characters after the twelfth are not read.
QStringList CExportXMLBORING::SplitDegrees(const QString& stored) {
    const QStringList raw = {stored.mid(0, 3), stored.mid(3, 2), stored.mid(5, 7)};
    // A position with a part missing, or below with a part that is no number, is passed on in its
    // raw pieces, so what the user entered still shows in the document.
    if (raw[0].isEmpty() || raw[1].isEmpty() || raw[2].isEmpty())
        return raw;
    bool okD = false, okM = false, okS = false;
    const double d = raw[0].trimmed().toDouble(&okD);
    const double m = raw[1].trimmed().toDouble(&okM);
    const double s = raw[2].trimmed().toDouble(&okS);
    if (!okD || !okM || !okS)
        return raw;
    // Formatting eight decimals and keeping four cuts the seconds instead of rounding them, and
    // pads short ones: 05.1 becomes 5.1000.
    QString seconds = QString::number(s, 'f', 8);
    const qsizetype point = seconds.indexOf(QLatin1Char('.'));
    seconds = seconds.left(point) + QLatin1Char('.') + seconds.mid(point + 1, 4);
    return {QString::number(d, 'g', 15), QString::number(m, 'g', 15), seconds};
}

// Boring number 12 and a registered log.pdf give BRG0012.PDF. A registered name without an
// extension gives no name, which FillLog reports.
QString CExportXMLBORING::LogFileName(const QString& registered, const QString& boringNo) {
    const QString extension = DeliveredNames::Extension(registered);
    if (extension.isEmpty())
        return QString();
    return QStringLiteral("BRG") + (QStringLiteral("0000") + boringNo).right(4) + QLatin1Char('.') + extension;
}

bool CExportXMLBORING::CreateXMLDoc() {
    // Emptied before anything can fail, so a task that does not open leaves no document of an
    // earlier run behind.
    m_doc.reset();
    if (!OpenTask())
        return false;
    dao::Recordset borings = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING ORDER BY vno ;"));
    TableRead(borings, QStringLiteral("tBORING"));
    if (!StartDocument())
        return false;
    // The exchange files this run wrote, by the boring whose title each was written from (a title's
    // dataid is its boring's boringid): the name its row holds now.
    QHash<qint64, QString> written;
    QSet<QString> delivered;
    {
        // The exchange writer clears BoringFile on a title whose file was left out or could not be
        // written, so such a title enters neither collection.
        dao::Recordset data = m_db.OpenRecordset(QStringLiteral("SELECT dataid, BoringFile FROM tBORING_DATA_A"));
        TableRead(data, QStringLiteral("tBORING_DATA_A"));
        for (; data && !data.Eof(); data.MoveNext()) {
            const QString name = RawValue(data, QStringLiteral("BoringFile"));
            const std::optional<qint64> id = WholeNumber(data.Value(QStringLiteral("dataid")));
            if (!name.isEmpty() && id)
                written.insert(*id, name);
            // A name counts as delivered even when its title has no readable key, which keeps
            // FillBoringInfo from giving it to another boring. Upper case makes the later
            // comparison blind to letter case.
            if (!name.isEmpty())
                delivered.insert(name.toUpper());
        }
        Err::Clear();  // a title without its key belongs to no boring
    }
    DvXml::LegacyElement root = m_doc->Root();
    bool ok = true;
    // Without borings the software section is left out too. WritesManagementFile counts by the
    // same rule, so a change here has to be made there as well.
    if (borings && !borings.Eof()) {
        ok = AppendSoftwareInfo(root, QStringLiteral("ソフトウェア情報"));
        for (; ok && !borings.Eof(); borings.MoveNext()) {
            Yield();
            DvXml::LegacyElement entry = Element(QStringLiteral("ボーリング情報"));
            if (!entry || !FillBoringInfo(entry, borings, written, delivered)) {
                ok = false;
                break;
            }
            AppendIfFilled(root, entry);
        }
    }
    if (ok)
        ok = AppendComments(root, QStringLiteral("tBORING_COMMENTS"), QStringLiteral("コメント"));
    // The recordset is let go before the database it reads from is closed.
    borings = dao::Recordset();
    CloseTask();
    if (!ok)
        m_doc.reset();
    return ok;
}

// One boring gives 1 + 1 = 2 sections. Without borings the software section does not count, so a
// single comment gives 1 and two non-empty ones are needed.
bool CExportXMLBORING::WritesManagementFile(dao::Database& db) {
    // With borings the root holds the software section and one section a boring, then one a comment
    // that is not empty, as CreateXMLDoc builds them.
    qint32 sections = 0;
    dao::Recordset borings = db.OpenRecordset(QStringLiteral("SELECT boringid FROM tBORING"), {}, dao::dbOpenSnapshot);
    if (borings && !borings.Eof())
        sections = 1 + borings.RecordCount();
    for (dao::Recordset comments =
             db.OpenRecordset(QStringLiteral("SELECT Comments FROM tBORING_COMMENTS"), {}, dao::dbOpenSnapshot);
         comments && !comments.Eof() && sections < kWrittenListSections; comments.MoveNext())
        if (!Value(comments, QStringLiteral("Comments")).isEmpty())
            ++sections;
    Err::Clear();  // only whether the index names the folder: the writer's own build tells a failure
    return sections >= kWrittenListSections;
}

// Edition 1.30 takes a position as one item in decimal degrees, the other as a group of three
// items named after it, such as 経度_度, 経度_分 and 経度_秒. Both layouts read three degree digits, so a
// latitude has to be stored with its leading zero, as 035.
void CExportXMLBORING::FillPosition(DvXml::LegacyElement& entry, const QString& name, const QString& stored) {
    if (m_standardType == 1) {
        AppendItem(entry, name, ConvText(mdlStringConv::ConvertDefault(stored), 3), false);
        return;
    }
    DvXml::LegacyElement group = Element(name);
    if (!group)
        return;
    const QStringList parts = SplitDegrees(stored);
    const QString units[3] = {QStringLiteral("_度"), QStringLiteral("_分"), QStringLiteral("_秒")};
    for (int i = 0; i < 3; ++i)
        AppendTextElement(group, name + units[i], parts[i]);
    entry.addChild(group);
}

// The choice of folder mirrors the exchange writer, which writes into m_exchangeFolder whenever it
// is set. The two have to stay alike, or files just written would not be found.
GeologyWriterBase::TaskFile CExportXMLBORING::ExchangeFile(const QString& name) {
    if (m_exchangeFolder.isEmpty())
        return FindTaskFile(QStringLiteral("BORING/DATA"), name);
    TaskFile file;
    file.path = m_exchangeFolder + QLatin1Char('/') + name;
    file.exists = QFileInfo(file.path).isFile();
    return file;
}

// The order of the appends is the order of the items in the document. False is returned solely
// when the exchange element cannot be made, and it ends the whole document.
bool CExportXMLBORING::FillBoringInfo(DvXml::LegacyElement& entry, dao::Recordset& row,
                                      const QHash<qint64, QString>& writtenExchangeFiles,
                                      const QSet<QString>& delivered) {
    AppendTextElement(entry, QStringLiteral("ボーリング名"), Value(row, QStringLiteral("boringName")));
    AppendTextElement(entry, QStringLiteral("ボーリング連番"), Value(row, QStringLiteral("boringNo")));
    FillPosition(entry, QStringLiteral("経度"), RawValue(row, QStringLiteral("Longitude")));
    FillPosition(entry, QStringLiteral("緯度"), RawValue(row, QStringLiteral("Latitude")));
    if (m_standardType != 1)
        AppendTextElement(entry, QStringLiteral("測地系"), Value(row, QStringLiteral("Land")));
    AppendTextElement(entry, QStringLiteral("孔口標高"), Value(row, QStringLiteral("Altitude")));
    AppendTextElement(entry, QStringLiteral("掘進長"), Value(row, QStringLiteral("Length")));
    AppendTextElement(entry, QStringLiteral("柱状図区分"), Value(row, QStringLiteral("PillarClass")));

    // The exchange file: the one this run wrote from the boring's title, under the name it gave it, and
    // listed; else the name it would have, said as not made.
    DvXml::LegacyElement exchange = Element(QStringLiteral("ボーリング交換用データ"));
    if (!exchange)
        return false;
    const std::optional<qint64> boringId = WholeNumber(row.Value(QStringLiteral("boringid")));
    Err::Clear();  // a boring without its key has no title nor comments to look up
    // A boring without a written file looks up an empty name. As no number is passed along,
    // ExchangeFileName then returns nothing instead of forming a name for a file that was not
    // made.
    const QString made = boringId
                             ? CExportXMLBORING_DATA::ExchangeFileName(writtenExchangeFiles.value(*boringId), QString())
                             : QString();
    const QString stored = RawValue(row, QStringLiteral("BoringFile"));
    // A boring without a file of its own names no file of another boring (two borings that keep one name,
    // as an older import left them): its number's name instead, or none.
    const QString number = RawValue(row, QStringLiteral("boringNo"));
    QString named = made;
    bool taken = false;
    // Take a boring without a file of its own that stores BED0001.XML, delivered for another
    // boring, and has number 3: the first candidate is taken and the second gives BED0003.XML.
    // With number 1 both are taken and no name is left.
    for (const QString& candidate : {CExportXMLBORING_DATA::ExchangeFileName(stored, number),
                                     CExportXMLBORING_DATA::ExchangeFileName({}, number)}) {
        if (!named.isEmpty() || candidate.isEmpty())
            continue;
        if (delivered.contains(candidate.toUpper()))
            taken = true;
        else
            named = candidate;
    }
    // When no candidate could be formed and none was taken, the stored name is shown as it stands,
    // even if it does not have the BED form.
    const QString boringFile = !named.isEmpty() ? named : taken ? QString() : stored;
    TaskFile source;
    if (!made.isEmpty()) {
        source = ExchangeFile(made);
    } else if (!boringFile.isEmpty()) {
        Note(QStringLiteral("'") + boringFile +
             QStringLiteral("' はボーリング交換用データとして作成されなかったため、提出データに含まれませんでした。"));
    } else if (taken) {
        Note(QStringLiteral("ボーリング名 '") + RawValue(row, QStringLiteral("boringName")) +
             QStringLiteral("' のボーリング交換用データファイル名は他のボーリングのファイルの名前になるため、記入しませ"
                            "んでした。"));
    }
    // A data check's copy holds the files the run wrote outside the task, and reads them there.
    TaskFile checked = source;
    // An existing source implies that named equals made, so the path points at the same file in
    // the check's copy. ListFile below still gets the path in source.
    if (source.exists && !m_checkedExchangeFolder.isEmpty())
        checked.path = m_checkedExchangeFolder + QLatin1Char('/') + named;
    AppendFileElement(exchange, QStringLiteral("ボーリング交換用データファイル名"),
                      mdlStringConv::ConvertDefault(boringFile), checked);
    AppendTextElement(exchange, QStringLiteral("ボーリング交換用データ作成ソフトウェア名"),
                      Value(row, QStringLiteral("boringSoft")));
    entry.addChild(exchange);
    if (source.exists)
        ListFile(QStringLiteral("/BORING/DATA/") + named, source.path, 6);

    FillLog(entry, row, false);
    FillLog(entry, row, true);

    if (boringId)
        ForEachChildRow(QStringLiteral("tBORING_BRGCOMMENTS"), QStringLiteral("boringid"), *boringId,
                        [&](const dao::Recordset& comment) {
                            Yield();
                            AppendItem(entry, QStringLiteral("ボーリングコメント"),
                                       Value(comment, QStringLiteral("Comments")), false);
                            return true;
                        });
    return true;
}

void CExportXMLBORING::FillLog(DvXml::LegacyElement& entry, dao::Recordset& row, bool simplified) {
    const QString field = simplified ? QStringLiteral("PillarSFile") : QStringLiteral("PillarFile");
    const QString output = simplified ? QStringLiteral("outputPillarSFile") : QStringLiteral("OutputPillarFile");
    const QString word = simplified ? QStringLiteral("電子簡略柱状図") : QStringLiteral("電子柱状図");
    const QString folder = simplified ? QStringLiteral("BORING/DRA") : QStringLiteral("BORING/LOG");
    const QString registered = RawValue(row, field);
    const QString delivered = LogFileName(registered, RawValue(row, QStringLiteral("boringNo")));
    // Stored ahead of the early returns, so a boring without a usable log loses the output name an
    // earlier run may have left in its row.
    Store(row, output, delivered);
    if (registered.isEmpty()) {
        // No log to name: say so, and which boring lacks it.
        Note(QStringLiteral("ボーリング名 '") + RawValue(row, QStringLiteral("boringName")) + QStringLiteral("' の") +
             word + QStringLiteral("ファイル名が登録されていないため、提出データに含まれませんでした。"));
        return;
    }
    // The log is registered, but its name has no extension to put behind the boring number.
    if (delivered.isEmpty()) {
        Note(word + QStringLiteral("の") + registered +
             QStringLiteral("の提出データ用ファイル名を作成できませんでした。"));
        return;
    }
    DvXml::LegacyElement log = Element(word);
    if (!log)
        return;
    const TaskFile source = FindTaskFile(folder, registered);
    // The element names the log whether or not its file was found; the list of files to deliver
    // takes it only when it exists.
    AppendFileElement(log, word + QStringLiteral("ファイル名"), delivered, source);
    AppendTextElement(log, word + QStringLiteral("作成ソフトウェア名"),
                      Value(row, simplified ? QStringLiteral("PillarSSoft") : QStringLiteral("PillarSoft")));
    entry.addChild(log);
    if (source.exists)
        ListFile(QLatin1Char('/') + folder + QLatin1Char('/') + delivered, source.path, 6);
    // LogFileName upper-cases the extension, so comparing with "PDF" is enough. The simplified log
    // is not held to this format.
    if (!simplified && !delivered.endsWith(QLatin1String("PDF")))
        Note(word + QStringLiteral("の") + registered + QStringLiteral("はPDF形式ではありません。"));
}

}  // namespace DvXMLD2
