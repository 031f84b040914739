/*
 * Reads the geology part of a delivery into the task database. ImportXML opens the tables, settles
 * the edition and walks the management file's entries; ImportXMLDocBoring meanwhile records which
 * boring owns which exchange file and its serial number. ReadGoverned relies on those records, so
 * it has to follow the entries: it reads the exchange files first, then the lists in PIC, TEST and
 * OTHRS, each through a reader that RunReader makes and sets up. FindMediaFile looks for the lists
 * on the known media and may ask for a disc. Without the management file the lists are still read,
 * but the exchange files only give findings.
 */
#include "xmltools/import/CImportXMLBORING.h"

#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/xml/DvXml.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/import/MediaPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace DvXMLD2 {

namespace {

using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;

// Pads with zeros on the left and then keeps only the last digits characters, so the width is
// fixed: 6 in two digits gives "06", while 1234 in three digits gives "234".
QString Padded(qint64 value, int digits) {
    const QString text = QString::number(value).rightJustified(digits, QLatin1Char('0'));
    return text.right(digits);
}

bool Number(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// A numeric part as "0" repeated digits times would format it, with decimals places after the point.
QString Formatted(const QString& text, int digits, int decimals) {
    // An empty or non-numeric text is returned as it came, so a wrong entry stays visible to the
    // user instead of turning into zeros.
    double value = 0;
    if (text.isEmpty() || !Number(text, value))
        return text;
    // The absolute value is formatted, so that the zeros are counted against the digits alone and
    // the sign can go in front of them: "-5" in three digits gives "-005".
    QString formatted = QString::number(std::fabs(value), 'f', decimals);
    // The width covers only the digits before the point: "5.25" with two digits and four decimals
    // becomes "5.2500", has its point at 1 and gets one zero, "05.2500".
    const int point = decimals > 0 ? formatted.indexOf(QLatin1Char('.')) : formatted.size();
    if (point < digits)
        formatted.prepend(QString(digits - point, QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + formatted : formatted;
}

// The boring exchange files of a DATA folder, in the order of their names.
QStringList ExchangeFileNames(const QString& data) {
    // BED, any four characters and .XML, in upper or lower case. Names starting with a point are
    // left out below as well.
    static const QRegularExpression pattern(QStringLiteral("^BED.{4}\\.XML$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString& name : QDir(data).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (!name.startsWith(QLatin1Char('.')) && pattern.match(name).hasMatch())
            names << name;
    return names;
}

// The DATA folder of a BORING folder on a medium; empty when it has none.
QString DataFolderOf(const QString& boringFolder) {
    // The resolved path is tested against the BORING folder again, because a DATA entry that is a
    // link could lead outside the medium; such a folder counts as absent.
    const QString data = PathRule::FindPath(PathRule::JoinInside(boringFolder, QStringLiteral("DATA")));
    return !data.isEmpty() && QFileInfo(data).isDir() && PathRule::IsInside(boringFolder, data) ? data : QString();
}

}  // namespace

// Paths relative to the BORING folder. They must stay in upper case, since GeologyFolderOf
// compares them with upper-cased names without folding them again.
const QStringList& CImportXMLBORING::ListFiles() {
    static const QStringList lists = {QStringLiteral("PIC/COREPIC.XML"), QStringLiteral("TEST/GRNDTST.XML"),
                                      QStringLiteral("TEST/STLIST.XML"), QStringLiteral("OTHRS/OTHRFLS.XML")};
    return lists;
}

bool CImportXMLBORING::HoldsGeologyFiles(const QString& boringFolder) {
    for (const QString& list : ListFiles())
        if (!ImportText::ExistingFile(PathRule::JoinInside(boringFolder, list)).isEmpty())
            return true;
    const QString data = DataFolderOf(boringFolder);
    return !data.isEmpty() && !ExchangeFileNames(data).isEmpty();
}

QString CImportXMLBORING::GeologyFolderOf(const QString& chosenFile) {
    const QString name = PathRule::FileNameOf(chosenFile).toUpper();
    const QString folder = ImportText::FolderOf(chosenFile);
    if (name == QLatin1String("BORING.XML"))
        return folder;
    for (const QString& list : ListFiles())
        if (name == PathRule::FileNameOf(list) && PathRule::FileNameOf(folder).toUpper() == ImportText::FolderOf(list))
            return ImportText::FolderOf(folder);
    return QString();
}

QString CImportXMLBORING::ConvDegreeText(const QString& text, int digits) {
    double v = 0;
    if (text.isEmpty() || !Number(text, v))
        return QString();
    qint64 d = static_cast<qint64>(std::trunc(v));
    // A decimal degree is rarely exact in binary: 139.1 is held slightly below its value, so
    // truncation here gives 5 minutes and 59 seconds, not 6 minutes. The rounding and the carry
    // below put this right.
    const double frac = v - double(d);
    qint64 m = static_cast<qint64>(std::trunc(frac * 60));
    const double s = (frac - double(m) / 60) * 3600;
    qint64 w = static_cast<qint64>(std::trunc(s));
    // Only this last place is rounded; the larger units are truncated. For 139.1 the rest of the
    // second rounds to 10000 ten-thousandths, which four digits cannot hold and Padded would cut
    // to "0000" without raising the second.
    qint64 f = static_cast<qint64>(std::trunc((s - double(w)) * 10000 + 0.5));
    // Ten-thousandths that round to a whole second carry on, as a written degree would.
    if (f >= 10000) {
        f -= 10000;
        // The carry may run through all the units: for 139.1 the seconds go from 59 to 60 and back
        // to 0, and the minutes from 5 to 6.
        if (++w >= 60) {
            w -= 60;
            if (++m >= 60) {
                m -= 60;
                ++d;
            }
        }
    }
    return Padded(d, digits) + Padded(m, 2) + Padded(w, 2) + QLatin1Char('.') + Padded(f, 4);
}

// Builds the same layout as ConvDegreeText from parts already separate: "139", "6" and "0" with
// three digits give "1390600.0000". A missing part adds nothing to the text, and a non-numeric one
// goes in unchanged.
QString CImportXMLBORING::DegreeParts(const QString& degrees, const QString& minutes, const QString& seconds,
                                      int digits) {
    return Formatted(degrees, digits, 0) + Formatted(minutes, 2, 0) + Formatted(seconds, 2, 4);
}

// Makes the folder the medium in hand and also one of the known media, so that later searches by
// FindMediaFile include it.
void CImportXMLBORING::SetMediaDir(const QString& folder) {
    m_mediaDir = PathRule::RemoveTrailingSeparators(folder);
    AddMediaDir(m_mediaDir);
}

void CImportXMLBORING::AddMediaDir(const QString& folder) { ImportText::AddFolder(m_mediaDirs, folder); }

bool CImportXMLBORING::ImportXML() {
    dao::Recordset soft;
    dao::Recordset borings;
    dao::Recordset comments;
    if (m_db) {
        soft = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_SOFT"));
        borings = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING"));
        comments = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tBORING_COMMENTS"));
    }
    if (!TablesOpen({&soft, &borings, &comments}))
        return false;
    // The management file lies at BORING/BORING.XML below the medium's root, so the root is two
    // folders up. A medium set by the caller is kept unless only the geology part is being
    // imported.
    if (m_boringOnly || m_mediaDir.isEmpty())
        SetMediaDir(ImportText::FolderOf(ImportText::FolderOf(m_xmlFile)));
    // These records describe a single management file. Left over from an earlier run, they would
    // tie exchange files to boring ids that mean nothing in this one.
    m_namedExchangeFiles.clear();
    m_serialOfFile.clear();
    m_boringOfFile.clear();
    m_withoutManagementFile = ImportText::ExistingFile(m_xmlFile).isEmpty();
    // With no entries to walk, the edition has to come from the lists themselves, and it must be
    // known before ReadGoverned, which chooses a reader by it.
    if (m_withoutManagementFile) {
        m_standardType = EditionOfLists();
        return ReadFile({}, [&] { return ReadGoverned(); });
    }

    // The edition, from the root's DTD_version.
    {
        DvXml::Document doc;
        // A file that does not load leaves the standard type as it was set before.
        if (doc.load(m_xmlFile)) {
            const QString version = ImportText::AttributeNoCase(doc.documentElement(), QStringLiteral("DTD_version"));
            if (version == QLatin1String("1.30")) {
                m_standardType = 1;
            } else {
                // An unknown version is read as the second edition, with a warning unless the run
                // is quiet; only "1.30" selects the first.
                m_standardType = 2;
                if (version != QLatin1String("1.40") && !m_quiet)
                    MsgBox::Show(QStringLiteral(
                                     "地質調査管理DTDファイルのバージョンが不明です。データが正しく読み込まれていない可"
                                     "能性があります。"),
                                 MsgBox::vbExclamation);
            }
        }
    }

    // Both counters live for the whole walk and are raised by the handlers, so ids run from 1 in
    // the order of the entries.
    qint32 boringId = 0;
    qint32 commentId = 0;
    return ReadFile(
        [&](const DvXml::Node& child) {
            const QString tag = child.nodeName();
            if (tag == QStringLiteral("ソフトウェア情報"))
                return ImportXMLDocSoft(child, soft);
            if (tag == QStringLiteral("ボーリング情報"))
                return ImportXMLDocBoring(child, borings, boringId);
            if (tag == QStringLiteral("コメント"))
                return ImportXMLDocComments(child, comments, commentId);
            // An element of another name is passed over without stopping the import.
            return true;
        },
        [&] { return ReadGoverned(); });
}

bool CImportXMLBORING::ImportXMLDocSoft(const DvXml::Node& element, dao::Recordset& rs) {
    return !element.hasChildNodes() || ReadSoftware(element, rs);
}

// Returns the cut value of the named child; when several have content, the last one wins. The
// found flag tells an absent or empty element from one that was given, so callers leave the column
// untouched in the first case.
QString CImportXMLBORING::ChildValue(const DvXml::Node& element, const QString& name, bool& found) {
    found = false;
    QString value;
    for (const DvXml::Node& child : element.childNodes()) {
        if (child.nodeName() == name && child.hasChildNodes()) {
            value = CutValue(child);
            found = true;
        }
    }
    return value;
}

// Writes one boring and its comments, and registers its exchange file for ReadExchangeFiles. An
// entry without children takes no row and no id, so ids stay consecutive over the borings stored.
bool CImportXMLBORING::ImportXMLDocBoring(const DvXml::Node& element, dao::Recordset& rs, qint32& id) {
    if (!element.hasChildNodes())
        return true;
    if (!rs || !rs.AddNew())
        return false;
    // This id is also the key under which the exchange file's data is stored later, passed on
    // through m_boringOfFile.
    ++id;
    ImportText::SetField(rs, QStringLiteral("boringid"), id);
    ImportText::SetField(rs, QStringLiteral("vno"), id);
    // Elements whose text goes into one column as it is. The others need a conversion, several
    // columns or a table of their own and are handled in the branches below.
    static const QHash<QString, QString> plain = {
        {QStringLiteral("ボーリング名"), QStringLiteral("boringName")},
        {QStringLiteral("ボーリング連番"), QStringLiteral("boringNo")},
        {QStringLiteral("孔口標高"), QStringLiteral("Altitude")},
        {QStringLiteral("掘進長"), QStringLiteral("Length")},
        {QStringLiteral("柱状図区分"), QStringLiteral("PillarClass")},
        {QStringLiteral("測地系"), QStringLiteral("Land")},
    };
    qint32 comment = 0;
    QString serial, exchangeFile, name;
    for (const DvXml::Node& child : element.childNodes()) {
        // An empty element sets no field, so its column keeps what a new row has.
        if (!child.hasChildNodes())
            continue;
        const QString tag = child.nodeName();
        const auto field = plain.constFind(tag);
        if (field != plain.constEnd()) {
            const QString value = CutValue(child);
            ImportText::SetField(rs, *field, value);
            if (*field == QLatin1String("boringNo"))
                serial = value;
            else if (*field == QLatin1String("boringName"))
                name = value;
        } else if (tag == QStringLiteral("経度") || tag == QStringLiteral("緯度")) {
            QString value;
            // The first edition gives a coordinate as one decimal number, the second as three
            // child elements named after the coordinate with a suffix for degrees, minutes and
            // seconds. Both end in the same text layout with three degree digits.
            if (m_standardType == 1) {
                value = ConvDegreeText(ImportText::Value(child), 3);
            } else {
                QString parts[3];
                const QString suffixes[3] = {QStringLiteral("_度"), QStringLiteral("_分"), QStringLiteral("_秒")};
                for (const DvXml::Node& part : child.childNodes()) {
                    for (int k = 0; k < 3; ++k) {
                        if (part.nodeName() == tag + suffixes[k])
                            parts[k] = ImportText::Value(part);
                    }
                }
                value = DegreeParts(parts[0], parts[1], parts[2], 3);
            }
            ImportText::SetField(
                rs, tag == QStringLiteral("経度") ? QStringLiteral("Longitude") : QStringLiteral("Latitude"), value);
        } else if (tag == QStringLiteral("ボーリング交換用データ")) {
            exchangeFile = ImportXMLDocBRGExchange(child, rs);
        } else if (tag == QStringLiteral("電子柱状図")) {
            ImportXMLDocPillar(child, rs);
        } else if (tag == QStringLiteral("電子簡略柱状図")) {
            ImportXMLDocPillarSimple(child, rs);
        } else if (tag == QStringLiteral("ボーリングコメント")) {
            // Comments are numbered from 1 within each boring and tied to it by its id.
            ++comment;
            Insert(QStringLiteral("tBORING_BRGCOMMENTS"),
                   {QStringLiteral("Boringid"), QStringLiteral("Comments"), QStringLiteral("vno")},
                   {id, CutValue(child), comment});
        }
    }
    if (!exchangeFile.isEmpty()) {
        // Names are compared without regard to case, as ExchangeFileNames matches them: an entry
        // "bed0001.xml" owns the file BED0001.XML. The keys of both maps must be folded the same
        // way as in the lookups.
        const QString file = exchangeFile.toCaseFolded();
        const auto first = m_boringOfFile.constFind(file);
        if (first != m_boringOfFile.constEnd()) {
            // One file is one boring's data: it is read once, for the first entry naming it. This
            // boring keeps no name of it, so that no export names the file twice; it stays in the
            // task without data, for the user to fill in.
            ImportText::SetField(rs, QStringLiteral("BoringFile"), QVariant());
            Finding(QStringLiteral("ボーリング交換用データファイル[") + exchangeFile +
                    QStringLiteral("]は地質情報管理ファイルの") + first->label + QStringLiteral("と") +
                    BoringLabel(name, id) + QStringLiteral("に記載されているため、") + first->label +
                    QStringLiteral("のデータとしてのみ読み込みました。"));
        } else {
            m_boringOfFile.insert(file, {id, BoringLabel(name, id)});
            // The spelling of the entry is kept here because it appears in the finding when the
            // file is missing.
            m_namedExchangeFiles << exchangeFile;
            // A blank serial is not recorded, so TakeMissingSerials gets an empty text for it just
            // as for a file without an entry.
            if (!serial.trimmed().isEmpty())
                m_serialOfFile.insert(file, serial.trimmed());
        }
    }
    SaveRow(rs);
    return true;
}

// The name used in findings. A boring with a blank name is told by its position, which equals its
// id.
QString CImportXMLBORING::BoringLabel(const QString& name, qint32 id) {
    return name.trimmed().isEmpty() ? QString::number(id) + QStringLiteral(" 番目のボーリング")
                                    : QStringLiteral("ボーリング '") + name + QStringLiteral("' ");
}

// Returns the file name as well as storing it, since the caller has to check whether another
// boring has already claimed the file.
QString CImportXMLBORING::ImportXMLDocBRGExchange(const DvXml::Node& element, dao::Recordset& rs) {
    bool found = false;
    const QString file = ChildValue(element, QStringLiteral("ボーリング交換用データファイル名"), found);
    if (found)
        ImportText::SetField(rs, QStringLiteral("BoringFile"), file);
    const QString soft = ChildValue(element, QStringLiteral("ボーリング交換用データ作成ソフトウェア名"), found);
    if (found)
        ImportText::SetField(rs, QStringLiteral("boringSoft"), soft);
    return file;
}

void CImportXMLBORING::ImportXMLDocPillar(const DvXml::Node& element, dao::Recordset& rs) {
    bool found = false;
    const QString file = ChildValue(element, QStringLiteral("電子柱状図ファイル名"), found);
    // The column takes the name that ListFile gives back, not the text of the element, so the row
    // and the list of files to copy agree.
    if (found)
        ImportText::SetField(rs, QStringLiteral("PillarFile"),
                             ListFile(QStringLiteral("LOG"), QStringLiteral("LOG"), file));
    const QString soft = ChildValue(element, QStringLiteral("電子柱状図作成ソフトウェア名"), found);
    if (found)
        ImportText::SetField(rs, QStringLiteral("PillarSoft"), soft);
}

void CImportXMLBORING::ImportXMLDocPillarSimple(const DvXml::Node& element, dao::Recordset& rs) {
    bool found = false;
    const QString file = ChildValue(element, QStringLiteral("電子簡略柱状図ファイル名"), found);
    if (found)
        ImportText::SetField(rs, QStringLiteral("PillarSFile"),
                             ListFile(QStringLiteral("DRA"), QStringLiteral("DRA"), file));
    const QString soft = ChildValue(element, QStringLiteral("電子簡略柱状図作成ソフトウェア名"), found);
    if (found)
        ImportText::SetField(rs, QStringLiteral("PillarSSoft"), soft);
}

// The number goes up for each comment element, empty ones included.
bool CImportXMLBORING::ImportXMLDocComments(const DvXml::Node& element, dao::Recordset& rs, qint32& id) {
    ++id;
    AddRow(rs,
           {{QStringLiteral("ID"), id}, {QStringLiteral("vno"), id}, {QStringLiteral("Comments"), CutValue(element)}});
    return true;
}

// Stops at the first step that returns false, which ends the import. A list that is merely missing
// or passed over returns true, so the next one is still tried.
bool CImportXMLBORING::ReadGoverned() {
    if (!ReadExchangeFiles())
        return false;
    if (!ReadGovernedFile(QStringLiteral("BORING/PIC/COREPIC.XML"),
                          QStringLiteral("コア写真管理ファイルの内容を読み込んでいます..."),
                          QStringLiteral("コア写真管理ファイル["), QStringLiteral("CImportXMLBORING_PIC")))
        return false;
    if (!ReadGovernedFile(QStringLiteral("BORING/TEST/GRNDTST.XML"),
                          QStringLiteral("土質試験及び地盤調査管理ファイルの内容を読み込んでいます..."),
                          QStringLiteral("土質試験及び地盤調査管理ファイル["), QStringLiteral("CImportXMLBORING_GTST")))
        return false;
    // The two editions of this list need different reader classes, so m_standardType must be
    // settled by now.
    if (!ReadGovernedFile(QStringLiteral("BORING/TEST/STLIST.XML"),
                          QStringLiteral("土質試験結果一覧表データファイルの内容を読み込んでいます..."),
                          QStringLiteral("土質試験結果一覧表データファイル["),
                          m_standardType == 1 ? QStringLiteral("CImportXMLBORING_ST")
                                              : QStringLiteral("CImportXMLBORING_ST2")))
        return false;
    if (!ReadGovernedFile(QStringLiteral("BORING/OTHRS/OTHRFLS.XML"),
                          QStringLiteral("その他管理ファイルの内容を読み込んでいます..."),
                          QStringLiteral("その他管理ファイル["), QStringLiteral("CImportXMLBORING_OTHRS")))
        return false;
    // Only the second edition has this PDF. The empty reader class tells ReadGovernedFile to list
    // it for copying without reading it.
    if (m_standardType == 2 && !ReadGovernedFile(QStringLiteral("BORING/TEST/STLIST.PDF"),
                                                 QStringLiteral("電子土質試験結果一覧表ファイルを読み込んでいます..."),
                                                 QStringLiteral("電子土質試験結果一覧表ファイル["), QString()))
        return false;
    return true;
}

// Reads the exchange files found in DATA beside the management file; other media are not searched.
// Files that no entry names and entries whose file is absent both give findings, while a reader's
// failure ends the import.
bool CImportXMLBORING::ReadExchangeFiles() {
    if (m_owner)
        m_owner->UpdateStatus(QString(), QStringLiteral("ボーリング交換データ用ファイルの内容を読み込んでいます..."));
    const QString data = DataFolderOf(ImportText::FolderOf(m_xmlFile));
    QSet<QString> read;
    for (const QString& name : data.isEmpty() ? QStringList() : ExchangeFileNames(data)) {
        const QString path = data + QLatin1Char('/') + name;
        if (!PathRule::IsInside(data, path))
            continue;  // a link that leads off the medium counts as missing
        // A title no boring owns could be neither seen nor removed, and its key and number would
        // stand in the way of the borings': a file no entry names is not read.
        const auto boring = m_boringOfFile.constFind(name.toCaseFolded());
        if (boring == m_boringOfFile.constEnd()) {
            Finding(QStringLiteral("ボーリング交換用データファイル[") + name +
                    (m_withoutManagementFile
                         ? QStringLiteral("]は地質情報管理ファイル[BORING.XML]がないため、読み込みませんでした。")
                         : QStringLiteral("]は地質情報管理ファイルのどのボーリングにも記載されていないため、読み込み"
                                          "ませんでした。")));
            continue;
        }
        // No file list is passed, and the owning boring's id goes along as the key, so the data
        // can be joined to its row in tBORING.
        if (!RunReader(QStringLiteral("CImportXMLBORING_DATA"), path, false, boring->id))
            return false;
        // Recorded only after a successful read, and folded in case, so that the check below finds
        // the entry whatever its spelling.
        read.insert(name.toCaseFolded());
        // Has to follow the reader, as it works on the title row stored for this boring.
        TakeMissingSerials(name, boring->id);
    }
    // A boring whose exchange file the medium lacks comes without its data: said, as for every
    // other file the management file names and the medium lacks.
    for (const QString& name : std::as_const(m_namedExchangeFiles))
        if (!read.contains(name.toCaseFolded()))
            Finding(QStringLiteral("ボーリング交換用データファイル[") + name +
                    QStringLiteral("]は見つかりませんでした。"));
    return true;
}

// Fills an empty serial number in the titles stored under key with the one the management file
// gives for the same file. A number the exchange file brought itself is never replaced, and when
// neither source has one a finding says so.
void CImportXMLBORING::TakeMissingSerials(const QString& name, qint32 key) {
    dao::Recordset titles = m_db.OpenRecordset(
        QStringLiteral("SELECT dataid, boringNo FROM tBORING_DATA_A WHERE dataid = ? ORDER BY dataid"), {key});
    for (; titles && !titles.Eof(); titles.MoveNext()) {
        if (!titles.Value(QStringLiteral("boringNo")).toString().trimmed().isEmpty())
            continue;
        const QString serial = m_serialOfFile.value(name.toCaseFolded());
        if (serial.isEmpty()) {
            Finding(QStringLiteral("ボーリング交換用データファイル[") + name +
                    QStringLiteral("]にはボーリング連番がなく、地質情報管理ファイルにもこのファイルのボーリング連番"
                                   "がありません。"));
            continue;
        }
        if (!titles.Edit())
            break;
        ImportText::SetField(titles, QStringLiteral("boringNo"), serial);
        // The finding claims that the number was taken, so it is added only once the row is saved.
        if (SaveRow(titles))
            Finding(QStringLiteral("ボーリング交換用データファイル[") + name +
                    QStringLiteral("]にはボーリング連番がないため、地質情報管理ファイルでこのファイルのボーリングの"
                                   "ボーリング連番 ") +
                    serial + QStringLiteral(" を読み込みました。"));
    }
    Err::Clear();  // a title that cannot be taken up keeps its empty number, which the export says
}

// Finds one list on the media, then reads it or only lists it. False means a confirmed cancel or a
// failed reader; a file passed over counts as success, with a finding if the management file
// exists. Without that file nothing has announced the list, so its absence is not worth a message.
bool CImportXMLBORING::ReadGovernedFile(const QString& rel, const QString& status, const QString& kind,
                                        const QString& readerClass) {
    if (m_owner)
        m_owner->UpdateStatus(QString(), status);
    const QString name = PathRule::FileNameOf(rel);
    const qint32 found = FindMediaFile(rel);
    if (found == 2) {
        if (!m_withoutManagementFile)
            Finding(kind + name + QStringLiteral("]は見つかりませんでした。"));
        return true;
    }
    if (found == 0) {
        Finding(kind + name + QStringLiteral("]は見つかりませんでした。読み込みを中止しました。"));
        ShowPendingError();
        return false;
    }
    if (readerClass.isEmpty()) {
        ListFile(QStringLiteral("TEST"), QStringLiteral("TEST"), name);
        return true;
    }
    // The path can be built only after FindMediaFile, which sets m_mediaDir to the medium that
    // holds the file.
    const QString path = ImportText::ExistingFile(PathRule::JoinInside(m_mediaDir, rel));
    return RunReader(readerClass, path, true);
}

// Makes the reader by its class name, gives it this run's workspace, database, owner and edition,
// and gathers its findings. The files flag is set for the lists, whose readers may name files to
// copy; they get the shared file list and the save folder.
bool CImportXMLBORING::RunReader(const QString& readerClass, const QString& path, bool files, qint32 key) {
    std::unique_ptr<GeologyReader> reader(
        ComponentFactory::CreateAs<GeologyReader>(QStringLiteral("DvXMLD2.") + readerClass));
    if (!reader) {
        Err::Clear();  // a reader that cannot be made is skipped, as its file would be
        return true;
    }
    reader->SetWorkspace(m_ws);
    reader->SetDatabase(m_db);
    reader->SetOwner(m_owner);
    reader->SetQuiet(m_quiet);
    if (files)
        reader->SetFiles(&Files());
    reader->SetXMLFile(path);
    if (files)
        reader->SetSaveFolder(m_saveFolder);
    reader->SetStandardType(m_standardType);
    // Ids start at 1, so the default of no key is told by a value that is not positive, and the
    // reader's own key is then left alone.
    if (key > 0)
        reader->SetKey(key);
    const bool read = reader->ImportXML();
    // A failed reader's findings say why it failed.
    m_errorLogs.Take(reader->ErrorLogs());
    if (!read)
        return false;
    // Only ever set, never reset here: one shortened text in any of the readers marks the whole
    // import.
    if (reader->CutString())
        m_cutString = true;
    return true;
}

// Returns 1 when the file is found, with m_mediaDir set to its medium, 2 when it is passed over
// and 0 when the user confirms a cancel. The outer loop searches the known media; the inner one
// repeats the prompt until the answer is usable.
qint32 CImportXMLBORING::FindMediaFile(const QString& rel) {
    for (;;) {
        // Iterates over a copy because SetMediaDir hands m_mediaDirs to AddFolder, and a change to
        // the list would upset a loop running over it.
        for (const QString& folder : QStringList(m_mediaDirs)) {
            const QString joined = PathRule::JoinInside(folder, rel);
            if (joined.isEmpty() || PathRule::FindPath(joined).isEmpty())
                continue;
            SetMediaDir(folder);
            return 1;
        }
        // Nobody can answer in a quiet run, and without the management file it is not known
        // whether the list was delivered at all, so neither case asks for a disc.
        if (m_withoutManagementFile || m_quiet)
            return 2;
        for (;;) {
            const ReplaceDiskAnswer answer =
                MediaPrompts::AskPrompt(m_owner, MediaPrompts::MissingFileMessage(rel), m_mediaDir);
            if (answer.Answer == ReplaceDiskAnswer::Ignore || answer.Answer == ReplaceDiskAnswer::IgnoreAll)
                return 2;
            if (answer.Answer == ReplaceDiskAnswer::Cancel) {
                if (!m_owner)
                    return 0;
                // The cancel goes through the owner's own cancel question. If the user takes it
                // back there, the search starts again from the known media; without an owner the
                // cancel counts at once.
                m_owner->PressCancel();
                QCoreApplication::processEvents();
                if (m_owner->QuestionCancel())
                    return 0;
                break;  // look on the known media again
            }
            const QString location = PathRule::RemoveTrailingSeparators(answer.Path);
            const QString root = ImportText::FolderOf(ImportText::FolderOf(location));
            // The location must hold the file, and the medium root above it the whole path.
            if (PathRule::FindPath(PathRule::JoinInside(location, PathRule::FileNameOf(rel))).isEmpty() ||
                PathRule::FindPath(PathRule::JoinInside(root, rel)).isEmpty())
                continue;
            // The caller may refuse a medium, for example one of another delivery; the prompt then
            // comes up again.
            if (m_mediumTest && !m_mediumTest(root))
                continue;
            SetMediaDir(root);
            return 1;
        }
    }
}

// Tells the edition by the version of the first list that gives a known one: GRNDTST.XML with
// "1.10" means 2, with "1.00" it means 1. If none of the three decides, the second edition is
// assumed.
qint32 CImportXMLBORING::EditionOfLists() {
    // The DTD_version of each edition's lists: the first, then the second edition.
    static const struct {
        const char* rel;
        const char* versions[2];
    } kLists[] = {{"BORING/TEST/GRNDTST.XML", {"1.00", "1.10"}},
                  {"BORING/TEST/STLIST.XML", {"1.00", "2.00"}},
                  {"BORING/OTHRS/OTHRFLS.XML", {"1.00", "1.01"}}};
    for (const auto& list : kLists) {
        for (const QString& folder : std::as_const(m_mediaDirs)) {
            const QString path = ImportText::ExistingFile(PathRule::JoinInside(folder, QLatin1String(list.rel)));
            if (path.isEmpty())
                continue;
            QString version;
            DvXml::RecordReader reader;
            reader.onRoot = [&](const DvXml::Node& root) {
                version = ImportText::AttributeNoCase(root, QStringLiteral("DTD_version"));
                return false;  // the root tells it; the records are read later
            };
            reader.read(path);
            for (int edition = 1; edition <= 2; ++edition)
                if (version == QLatin1String(list.versions[edition - 1]))
                    return edition;
            // The list was found but its version is unknown: go on with the next list, not with
            // the same list on another medium.
            break;
        }
    }
    return 2;
}

}  // namespace DvXMLD2
