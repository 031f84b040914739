/*
 * Imports the photographs listed in a PHOTO.XML into the photo database, for the edition given at
 * construction. BuildTables maps that edition's element names to entries, and the later steps look
 * child elements up there. ImportXML reads the file twice: a checking pass (RootFault,
 * RecordFault, EndFault) that writes nothing, then ReadDocument, which hands each record to
 * ReadPhotoChild. A photograph passes through FillPicture, TakeValue and WritePicture inside a
 * transaction level of its own, and its files join m_files after the commit. The recordsets, the
 * sets of taken names and the folder caches are members shared by these steps, so ImportXML must
 * prepare them first, and a rollback must drop the cached folder ids.
 */
#include "xmltools/photoimport/PhotoXmlReader.h"

#include "common/PathRule.h"
#include "common/StringTable.h"
#include "common/basErrTrap.h"
#include "datacheck/engine/CErrorLogs.h"
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "taskdb/PhotoRows.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/photoimport/PhotoTaskSteps.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace DvXMLD2 {

namespace TaskDb = DvD20::mdlDBAccess;

namespace {

const QString kDeliverable = QStringLiteral("DvXMLD2");
// The limit in characters for Cut::Chars; CutToBytes has its own limit, 255 bytes.
constexpr int kMaxChars = 255;
using DvD20::PhotoRows::kNoteTables;

// Takes off plain spaces alone, where trimmed() would also take tabs, line breaks and full-width
// spaces.
QString TrimBlanks(const QString& text) {
    int start = 0, end = int(text.size());
    while (start < end && text[start] == QLatin1Char(' '))
        ++start;
    while (end > start && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

// The text after the file name's last "."; the whole name when it has none.
QString Extension(const QString& fileName) {
    // "a.b.jpg" gives "jpg"; "a." gives an empty text, for which NumberedName leaves the dot out.
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

// ('P', 12, "JPG") gives "P0000012.JPG". Seven digits are kept, so a number above 9999999 loses
// its leading ones; the callers therefore test the finished base name, not the number, against the
// names already taken.
QString NumberedName(QChar letter, qint64 number, const QString& extension) {
    const QString digits = (QStringLiteral("0000000") + QString::number(number)).right(7);
    return QString(letter) + digits + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

// The leading number of a text ("3", "12abc"), 0 when there is none.
qint32 LeadingNumber(const QString& text) {
    // A run of digits too long for an int gives 0 as well, since toInt() answers 0 when it fails.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The serial number as a Long; 0, and *isNumber false, for a text that is not a number a Long holds.
qint32 SerialNumber(const QString& text, bool* isNumber = nullptr) {
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    ok = ok && n >= INT_MIN && n <= INT_MAX;
    if (isNumber)
        *isNumber = ok;
    return ok ? qint32(std::lround(n)) : 0;
}

bool IsElement(const DvXml::Node& node) { return node.nodeType() == DvXml::NODE_ELEMENT; }

}  // namespace

// The range of medium numbers starts at 0 to 0 for edition 01 and as an empty range (INT_MAX to
// INT_MIN) otherwise, which the first number found replaces. Photographs on media 2 and 3 thus end
// as 0 to 3 in edition 01 and as 2 to 3 in the others.
PhotoXmlReader::PhotoXmlReader(Edition edition) : m_edition(edition) {
    if (edition == Edition01) {
        m_progressMin = 0;
        m_progressMax = 0;
        m_startMediaNo = 0;
        m_endMediaNo = 0;
    } else {
        m_startMediaNo = INT_MAX;
        m_endMediaNo = INT_MIN;
    }
    BuildTables();
}

// INT_MAX is the mark for "no start yet" and must not reach a caller: the end number stands in for
// it, or 0 when that is unset too. EndMediaNo mirrors this with INT_MIN.
qint32 PhotoXmlReader::StartMediaNo() const {
    if (m_startMediaNo == INT_MAX)
        return m_endMediaNo == INT_MIN ? 0 : m_endMediaNo;
    return m_startMediaNo;
}

qint32 PhotoXmlReader::EndMediaNo() const {
    if (m_endMediaNo == INT_MIN)
        return m_startMediaNo == INT_MAX ? 0 : m_startMediaNo;
    return m_endMediaNo;
}

QString PhotoXmlReader::Name(long id) const { return StringTable::Text(kDeliverable, id); }

// The mapping of each edition's elements (names from the string table, by id).
void PhotoXmlReader::BuildTables() {
    // An element whose text goes into a field of Picture, chosen by slot in TakeValue. It is cut
    // by bytes unless told otherwise.
    auto leaf = [](Slot slot, Cut cut = Cut::Bytes) {
        Entry e;
        e.slot = slot;
        e.cut = cut;
        return e;
    };
    auto add = [&](QHash<QString, Entry>& table, long id, const Entry& e) { table.insert(Name(id), e); };
    // An element whose text goes straight into the tManageInfo column of that name. WriteKojiGroup
    // converts it when date is set and cuts it to bytes when it is not.
    auto field = [](const char* name, bool date = false) {
        Entry e;
        e.field = QString::fromLatin1(name);
        e.date = date;
        e.cut = date ? Cut::None : Cut::Bytes;
        return e;
    };
    const char* const kojiFields[] = {"KojiNendo", "KojiNo",    "KojiRosen", "KojiName",
                                      "KojiPlace", "KojiBegin", "KojiEnd"};
    // Enters elements whose text the table does not store. Being in the table makes them known to
    // the edition, so PassUnknownElements leaves no note about them.
    auto named = [&](QHash<QString, Entry>& table, long first, long last) {
        for (long id = first; id <= last; ++id)
            add(table, id, leaf(Slot::Ignore));
    };
    // Collects the names below the root from the three editions, whichever one this reader has.
    // RecordFault needs them to tell an element of another edition, which it notes, from one it
    // does not know, which fails the file.
    for (const auto& [first, last] : {std::pair{20001L, 20004L}, {20501L, 20503L}, {30001L, 30003L}})
        for (long id = first; id <= last; ++id)
            m_anyEditionRoots.insert(Name(id));

    if (m_edition == Edition01) {
        m_rootName = QStringLiteral("photodata");
        m_basicName = Name(20501);
        m_kojiName = Name(20502);
        m_photoName = Name(20503);
        named(m_basic, 20504, 20506);
        const char* const fields[] = {"KojiNendo", "KojiNo",   "KojiRosen",  "KojiName",   "KojiPlace",
                                      "KojiBegin", "KojiEnd",  "OrderName1", "OrderName2", "OrderName3",
                                      "OrderCode", "CompName", "CompCode",   "ordernote",  "compnote"};
        // Indexes 5 and 6 are KojiBegin and KojiEnd, the two dates.
        for (int i = 0; i < 15; ++i)
            add(m_koji, 20541 + i, field(fields[i], i == 5 || i == 6));
        // The position is the offset from id 20561: index 19, Slot::ShootDate, belongs to id
        // 20580. An entry put in or taken out shifts those after it, and the loop's 35 must equal
        // the length. This edition is flat, so repeated slots such as FolderNote stand for
        // separate elements.
        const Slot mapping[] = {
            Slot::SerialNo,      Slot::PicFileName,    Slot::MediaNo,      Slot::OldFlag,          Slot::PicFileNote,
            Slot::Folder1,       Slot::Folder2,        Slot::Folder3,      Slot::Folder4,          Slot::Folder5,
            Slot::PicFileTitle,  Slot::FolderNote,     Slot::FolderNote,   Slot::FolderNote,       Slot::DrawingByName,
            Slot::DrawingByName, Slot::DrawingByName,  Slot::Place,        Slot::DrawingNoteFirst, Slot::ShootDate,
            Slot::OldFilmNo,     Slot::OldKomaNo,      Slot::ShootNote,    Slot::ManagedVal,       Slot::ManagedNote,
            Slot::StateNote,     Slot::ContractorNote, Slot::OldOrderNote, Slot::PicInfoNote,      Slot::PicInfoNote,
            Slot::PicInfoNote,   Slot::PicFileMIME,    Slot::DrawingMime1, Slot::DrawingMime2,     Slot::DrawingMime3};
        for (int i = 0; i < 35; ++i)
            add(m_photo, 20561 + i, leaf(mapping[i]));
        m_serialName = Name(20561);
        m_fileNameName = Name(20562);
        return;
    }
    m_rootName = QStringLiteral("photodata");
    // A group is recognised later by its children not being empty, so it must be given at least
    // one; FillPicture and PassUnknownElements then go down into it with that table.
    auto group = [&](Slot slot, const QList<QPair<long, Entry>>& children) {
        Entry e;
        e.slot = slot;
        for (const auto& c : children)
            e.children.insert(Name(c.first), c.second);
        return e;
    };
    if (m_edition == Edition02) {
        m_basicName = Name(20001);
        m_softwareName = Name(20002);
        m_kojiName = Name(20003);
        m_photoName = Name(20004);
        m_standardName = Name(20021);
        named(m_basic, 20021, 20024);
        named(m_software, 20041, 20045);
        QList<QPair<long, Entry>> g1, g2, g3;
        for (int i = 0; i < 7; ++i)
            g1.append({20081 + i, field(kojiFields[i], i >= 5)});
        const char* const order[] = {"OrderName1", "OrderName2", "OrderName3", "OrderCode"};
        for (int i = 0; i < 4; ++i)
            g2.append({20101 + i, field(order[i])});
        g3 = {{20121, field("CompName")}, {20122, field("CompCode")}};
        add(m_koji, 20061, group(Slot::Group, g1));
        add(m_koji, 20062, group(Slot::Group, g2));
        add(m_koji, 20063, group(Slot::Group, g3));
        add(m_koji, 20064, field("compnote"));

        // The serial number and the shooting date are taken uncut here and in edition 03, since
        // SerialNumber and ConvertDate judge the whole text.
        add(m_photo, 20161,
            group(Slot::Group, {{20181, leaf(Slot::SerialNo, Cut::None)},
                                {20182, leaf(Slot::PicFileName)},
                                {20183, leaf(Slot::PicFileNameJP)},
                                {20184, leaf(Slot::MediaNo)},
                                {20185, leaf(Slot::PicFileMIME)},
                                {20186, leaf(Slot::PicFileNote)}}));
        add(m_photo, 20162,
            group(Slot::Group, {{20201, leaf(Slot::Folder1)},
                                {20202, leaf(Slot::Folder2)},
                                {20203, leaf(Slot::Folder3)},
                                {20204, leaf(Slot::Folder4)},
                                {20205, leaf(Slot::Folder5)},
                                {20206, leaf(Slot::PicFileTitle)},
                                {20207, leaf(Slot::FolderNote)}}));
        // Each occurrence of this group opens a new Drawing in FillPicture, and the slots below it
        // fill the one opened last.
        add(m_photo, 20163,
            group(Slot::DrawingGroup, {{20221, leaf(Slot::DraFileName)},
                                       {20222, leaf(Slot::DraFileNameJP)},
                                       {20223, leaf(Slot::DraFileTitle)},
                                       {20224, leaf(Slot::DraFileMIME)},
                                       {20225, leaf(Slot::DraNote)}}));
        add(m_photo, 20164,
            group(Slot::Group, {{20241, leaf(Slot::Place)},
                                {20242, leaf(Slot::ShootDate, Cut::None)},
                                {20243, leaf(Slot::ShootNote)}}));
        add(m_photo, 20165, group(Slot::Group, {{20261, leaf(Slot::ManagedVal)}, {20262, leaf(Slot::ManagedNote)}}));
        add(m_photo, 20166, leaf(Slot::StateNote));
        add(m_photo, 20167,
            group(Slot::Group, {{20301, leaf(Slot::ContractorNote)}, {20302, leaf(Slot::PicInfoNote)}}));
        m_serialName = Name(20181);
        m_fileNameName = Name(20182);
        return;
    }
    // Edition 03 is what remains. It sets no name for construction or software information, so
    // RecordFault and ReadPhotoChild test the edition before they compare with those names.
    m_basicName = Name(30001);
    m_photoName = Name(30002);
    m_softTagName = Name(30003);
    m_standardName = Name(30021);
    named(m_basic, 30021, 30023);
    add(m_photo, 30041,
        group(Slot::Group, {{30061, leaf(Slot::SerialNo, Cut::None)},
                            {30062, leaf(Slot::PicFileName)},
                            {30063, leaf(Slot::PicFileNameJP)},
                            {30064, leaf(Slot::MediaNo)}}));
    // Cut::Chars counts characters: a text of 200 full-width characters, 400 bytes in CP932, stays
    // whole here, while Cut::Bytes would shorten it.
    add(m_photo, 30042,
        group(Slot::Group, {{30081, leaf(Slot::Folder1, Cut::Chars)},
                            {30082, leaf(Slot::Folder2, Cut::Chars)},
                            {30083, leaf(Slot::Folder3, Cut::Chars)},
                            {30084, leaf(Slot::Folder4, Cut::Chars)},
                            {30085, leaf(Slot::Folder5, Cut::Chars)},
                            {30086, leaf(Slot::PicFileTitle, Cut::Chars)},
                            {30087, leaf(Slot::FolderNote, Cut::Chars)}}));
    add(m_photo, 30043,
        group(Slot::DrawingGroup, {{30101, leaf(Slot::DraFileName, Cut::Chars)},
                                   {30102, leaf(Slot::DraFileNameJP, Cut::Chars)},
                                   {30103, leaf(Slot::DraFileTitle, Cut::Chars)},
                                   {30104, leaf(Slot::DraNote, Cut::Chars)}}));
    add(m_photo, 30044, group(Slot::Group, {{30121, leaf(Slot::Place)}, {30122, leaf(Slot::ShootDate, Cut::None)}}));
    add(m_photo, 30045, leaf(Slot::KeyFlags, Cut::Chars));
    add(m_photo, 30046, leaf(Slot::ManagedVal, Cut::Chars));
    add(m_photo, 30047, leaf(Slot::ContractorNote, Cut::Chars));
    m_serialName = Name(30061);
    m_fileNameName = Name(30062);
}

// Returns whether it cut. 127 full-width characters are 254 bytes and stay; 128 are 256 bytes and
// are cut. The blanks are trimmed after a cut alone, so a text that fits keeps its own.
bool PhotoXmlReader::CutToBytes(QString& text) {
    if (Cp932::ByteLength(text) < 256)
        return false;
    text = TrimBlanks(Cp932::LeftBytes(text, 255));
    return true;
}

// m_cutString remembers a cut beyond this one text, flag reports it to the caller. Neither is set
// back here, so the caller starts flag at false. A maxChars of 0 or less means no limit.
QString PhotoXmlReader::CutText(const QString& text, bool& flag, int maxChars) {
    if (maxChars > 0 && maxChars < text.size()) {
        m_cutString = true;
        flag = true;
        return text.left(maxChars);
    }
    return text;
}

// The back reference \2 demands the same separator twice: "2005-4-1" gives "20050401", "2005/4-1"
// gives an empty text. QDate turns down days that do not exist, such as 2005-02-30. An empty
// result tells the callers to leave their field alone.
QString PhotoXmlReader::ConvertDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return QString();
    const QDate d(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

void PhotoXmlReader::AddError(const QString& text) { m_errorLogs.Add(0, 0, 0, kTextFinding, text); }

void PhotoXmlReader::UpdateProgress(double value) {
    if (m_owner)
        m_owner->UpdateProgress(value);
}

// True means that the file was imported whole, or that no PHOTO.XML exists to import. On false,
// photographs committed before the failure are not taken back here: each had its own transaction
// level, and undoing them is up to the caller's.
bool PhotoXmlReader::ImportXML() {
    m_drawingCounter = 0;
    m_cancel = false;
    m_stopped = false;
    // These caches hold folder ids, counts and column positions of one database; kept for another
    // they would name the wrong rows and fields.
    m_folderPhotos.clear();
    m_folderIds.clear();
    m_picInfoColumns.clear();
    if (!QFileInfo(m_databaseFile).isFile()) {
        MsgBox::Show(QStringLiteral("データファイルが見つかりません。"), MsgBox::vbExclamation);
        return false;
    }
    dao::Workspace ws = PhotoTaskSteps::ImportWorkspace();
    // Opened for exclusive use and for writing, unlike the read-only look in
    // AddedPhotographsStored.
    m_db = ws ? ws.OpenDatabase(m_databaseFile, true, false, PhotoTaskSteps::ConnectText(m_databaseFile))
              : dao::Database();
    if (!m_db) {
        const QString text = QStringLiteral("データベースが開けません。読み込みを中止します。");
        AddError(text + QStringLiteral(" (") + Err::Take().Description + QLatin1Char(')'));
        MsgBox::Show(text, MsgBox::vbExclamation);
        return false;
    }
    // Drops the recordsets before the database they belong to. From here on each return must call
    // it first, or the database stays open in the member.
    auto release = [&]() {
        m_picInfo = dao::Recordset();
        m_dra = dao::Recordset();
        for (auto& rs : m_notes)
            rs = dao::Recordset();
        m_draNote = dao::Recordset();
        m_db = dao::Database();
    };
    m_picInfo = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfo ORDER BY picinfoid"));
    m_dra = m_db.OpenRecordset(QStringLiteral("tPicInfoDra"), {}, dao::dbOpenTable);
    for (int i = 0; i < 4; ++i)
        m_notes[i] = m_db.OpenRecordset(QString::fromLatin1(kNoteTables[i]), {}, dao::dbOpenTable);
    m_draNote = m_db.OpenRecordset(QStringLiteral("tPicInfoDraNote"), {}, dao::dbOpenTable);
    bool opened = m_picInfo && m_dra && m_draNote;
    for (const auto& rs : m_notes)
        opened = opened && rs;
    if (!opened) {
        AddError(QStringLiteral("写真データベースの表を開けませんでした。読み込みを中止します。 (") +
                 Err::Take().Description + QLatin1Char(')'));
        release();
        return false;
    }
    // The drawings and photographs the target's PHOTO already holds keep their names: a copy a killed
    // add left, which no row names, is never written over nor stops the run.
    const QString photoFolder = QFileInfo(m_databaseFile).absolutePath() + QStringLiteral("/PHOTO/");
    // A name is taken by its part before the first dot, in upper case: d0000003.tif blocks
    // D0000003 for any extension. Hidden and system entries are listed too, since they also occupy
    // a name. "." and ".." give an empty base, which matches no numbered name.
    for (auto [sub, bases] : {std::pair{"DRA", &m_drawingBases}, std::pair{"PIC", &m_pictureBases}}) {
        const QDir folder(photoFolder + QLatin1String(sub));
        for (const QFileInfo& fi : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System))
            bases->insert(fi.fileName().section(QLatin1Char('.'), 0, 0).toUpper());
    }

    bool result = true;
    if (QFileInfo(m_photoFile).isFile()) {
        // The file is read a record at a time, twice: first to learn that all of it is readable and
        // of this reader's edition (no row is written from a file that is not) and how many records
        // it holds, then to import them.
        DvXml::RecordReader whole;
        bool rootFound = false;
        QString fault;
        qint64 records = 0;
        qint64 held = 0;  // the photograph elements below the root
        // (The read goes on past the first fault: a file that does not parse is told as such.)
        whole.onRoot = [&](const DvXml::Node& root) {
            rootFound = root.nodeName() == m_rootName;
            fault = rootFound ? RootFault(root) : QString();
            return rootFound;
        };
        whole.onRecord = [&](const DvXml::Node& child) {
            ++records;
            if (child.nodeName() == m_photoName)
                ++held;
            // The first fault is kept and ends the checking, though the reading goes on to the end
            // of the file.
            if (fault.isEmpty())
                fault = RecordFault(child);
            return true;
        };
        m_readError = DvXml::ParseError();
        const bool read = whole.read(m_photoFile);
        // A reading that onRoot ended by answering false is no parse error. m_readError then stays
        // clear, and the message below speaks of the missing root element instead.
        if (!read && !whole.stopped())
            m_readError = whole.parseError();
        if (read && rootFound && fault.isEmpty())
            fault = EndFault();
        // A parse error outranks a fault found in the content: it takes the else branch, where the
        // failed read leads to the message with its reason and line.
        if (!fault.isEmpty() && !m_readError.errorCode) {
            AddError(fault);
            result = false;
        } else {
            // The notes of the checking pass go to the log here, before the second pass writes its
            // first row.
            for (const QString& note : std::as_const(m_passedOver))
                AddError(note);
            // The table may hold photographs from before, so the import is measured by the
            // difference of two counts.
            const qint32 rowsBefore = read && rootFound ? PhotoRows() : 0;
            m_refused = 0;
            // The tests run from left to right: ReadDocument, the first step that writes
            // photographs, is reached when the whole file was read and has the right root.
            if (!read || !rootFound || !ReadDocument(records)) {
                const DvXml::ParseError& e = m_readError;
                if (e.errorCode) {
                    AddError(FileFault(QStringLiteral("%1, %2 行目").arg(e.reason).arg(e.line)));
                } else {
                    AddError(FileFault(QStringLiteral("ルート要素 '%1' がありません").arg(m_rootName)));
                }
                result = false;
            } else if (m_stopped) {
                // A walk the user ended holds only the photographs before it: no whole import.
                AddError(QStringLiteral("写真属性情報ファイル 'PHOTO.XML' の読み込みが中断されました。"));
                result = false;
            } else {
                // Every photograph of the file is in the database or has a finding of its own: a run
                // that lost any other way must not look whole.
                const qint32 rowsAfter = PhotoRows();
                // With 10 rows before and 14 after, 4 were imported. If 1 was refused, a file
                // holding 5 photographs is accounted for and one holding 6 is not. A count that
                // failed (-1) on either side makes the result -1, which fails as well.
                const qint32 imported = rowsBefore < 0 || rowsAfter < 0 ? -1 : rowsAfter - rowsBefore;
                if (imported < 0 || imported + m_refused < held) {
                    AddError(PhotoCountFinding(qint32(held), imported));
                    result = false;
                }
            }
        }
    }
    release();
    return result;
}

QString PhotoXmlReader::PhotoCountFinding(qint32 held, qint32 imported) {
    return QStringLiteral("写真属性情報ファイル 'PHOTO.XML' には写真が %1 件ありますが、読み込んだのは %2 件です。"
                          "読み込みを中止しました。")
        .arg(held)
        .arg(imported);
}

qint32 PhotoXmlReader::PhotoRows() {
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS [n] FROM tPicInfo"));
    const qint32 rows = rs && !rs.Eof() ? rs.Value(QStringLiteral("n")).toInt() : -1;
    Err::Clear();  // a count that fails answers -1, which fails the run's count of its photographs
    return rows;
}

// The second pass. It answers whether the root was found, not whether everything was imported: it
// is also true after the user stopped the walk, which ImportXML tells by m_stopped. A parse error
// is left in m_readError, which must be clear when this is called.
bool PhotoXmlReader::ReadDocument(qint64 records) {
    DvXml::RecordReader reader;
    bool found = false;
    bool fits = false;
    qint64 index = 0;
    reader.onRoot = [&](const DvXml::Node& root) {
        found = root.nodeName() == m_rootName;
        fits = found && EditionFits(root);
        return fits;
    };
    reader.onRecord = [&](const DvXml::Node& child) { return ReadPhotoChild(child, index++, records); };
    if (!reader.read(m_photoFile) && !reader.stopped())
        m_readError = reader.parseError();
    if (m_readError.errorCode)
        return false;
    // The tags are gathered during the walk and written once it ends, also when the user ended it
    // early.
    if (fits)
        WriteSoftTags();
    return found;
}

// True ends the walk. processEvents lets a waiting cancel request set m_cancel. It also runs other
// handlers, so this is called between records, when the transaction of the last one is closed; a
// stop then never splits a photograph.
bool PhotoXmlReader::YieldAndAsk() {
    QCoreApplication::processEvents();
    if (!m_cancel)
        return false;
    // A request answered is no request any more: No goes on as if none had been made.
    m_cancel = false;
    m_stopped = MsgBox::Show(QStringLiteral("読み込みを中断しますか?"), MsgBox::vbExclamation | MsgBox::vbYesNo) ==
                MsgBox::vbYes;
    return m_stopped;
}

// The attribute name is matched without regard to case. A missing attribute and an empty one both
// give an empty text, which EditionFits accepts for edition 01.
QString PhotoXmlReader::VersionOf(const DvXml::Node& root) {
    for (const DvXml::Node& a : root.attributes()) {
        if (a.nodeName().compare(QLatin1String("DTD_version"), Qt::CaseInsensitive) == 0)
            return a.nodeValue();
    }
    return QString();
}

// 04 shares the reader of 03. Any other text, an empty or unknown one included, goes to the first
// edition's class; a reader set to Edition01 then turns down all but an empty version and "01" in
// EditionFits.
QString PhotoXmlReader::ReaderClassFor(const QString& version) {
    if (version == QLatin1String("03") || version == QLatin1String("04"))
        return QStringLiteral("DvXMLD2.CImportXMLPHOTO_03");
    if (version == QLatin1String("02"))
        return QStringLiteral("DvXMLD2.CImportXMLPHOTO_02");
    return QStringLiteral("DvXMLD2.CImportXMLPHOTO_01");
}

bool PhotoXmlReader::EditionFits(const DvXml::Node& root) const {
    const QString version = VersionOf(root);
    // The files of the first edition may carry no DTD_version.
    if (m_edition == Edition01)
        return version.isEmpty() || version == QLatin1String("01");
    if (m_edition == Edition02)
        return version == QLatin1String("02");
    return version == QLatin1String("03") || version == QLatin1String("04");
}

QString PhotoXmlReader::FileFault(const QString& reason) {
    return QStringLiteral("写真属性情報ファイル 'PHOTO.XML' を読み込めませんでした。 (") + reason + QLatin1Char(')');
}

// Begins a checking pass and must come before the first RecordFault: it empties the element counts
// and the notes, and sets the edition that the messages name. A file without a version is named as
// 01.
QString PhotoXmlReader::RootFault(const DvXml::Node& root) {
    m_elementsSeen.clear();
    m_passedOver.clear();
    m_noted.clear();
    const QString version = VersionOf(root);
    m_fileEdition = version.isEmpty() ? QStringLiteral("01") : version;
    if (!EditionFits(root)) {
        // An edition no reader knows (a later guideline's) is said with the last one the program reads.
        const bool known = version.isEmpty() || QStringList{QStringLiteral("01"), QStringLiteral("02"),
                                                            QStringLiteral("03"), QStringLiteral("04")}
                                                    .contains(version);
        return FileFault(QStringLiteral("DTD_version '%1' の版は読み込めません").arg(version) +
                         (known ? QString() : QStringLiteral("。読み込める版は 04 までです")));
    }
    return QString();
}

// To be asked after the last record, as it relies on the counts RecordFault kept. Without
// m_requirePhotos a file holding no photograph passes.
QString PhotoXmlReader::EndFault() const {
    if (m_requirePhotos && m_elementsSeen.value(m_photoName) == 0)
        return DvDCD2::MissingElementMessage(m_photoName);
    return QString();
}

// Told once for each path. The path carries no record number, so the same foreign element in 500
// photographs gives a single line.
void PhotoXmlReader::Note(const QString& path) {
    if (m_noted.contains(path))
        return;
    m_noted.insert(path);
    m_passedOver
        << QStringLiteral("要素 '%1' は版 %2 の要素ではないため、読み込みませんでした。").arg(path, m_fileEdition);
}

// Walks a record beside its table, notes elements the table lacks and collects what RecordFault
// must judge: the first unknown element, the first serial number that is not blank, and whether a
// file name is given. path works as a stack and is as before on return. An unknown element is
// noted as a whole, its children are not visited.
void PhotoXmlReader::PassUnknownElements(const DvXml::Node& node, const QHash<QString, Entry>& table, QStringList& path,
                                         QString* first, QString* serial, bool* fileName) {
    for (const DvXml::Node& child : node.childNodes()) {
        if (!IsElement(child))
            continue;
        const QString name = child.nodeName();
        const auto it = table.constFind(name);
        if (it == table.constEnd()) {
            Note(path.join(QLatin1Char('/')) + QLatin1Char('/') + name);
            // path starts with the root and the record, which mid(2) drops: for root, record,
            // group and an unknown x, the note says root/record/group/x and *first becomes
            // group/x.
            if (first->isEmpty())
                *first = (path.mid(2) << name).join(QLatin1Char('/'));  // below the record
        } else if (!it->children.isEmpty()) {
            path << name;
            PassUnknownElements(child, it->children, path, first, serial, fileName);
            path.removeLast();
        } else if (it->slot == Slot::SerialNo && serial->isEmpty()) {
            *serial = child.text().trimmed();
        } else if (it->slot == Slot::PicFileName && !child.text().trimmed().isEmpty()) {
            *fileName = true;
        }
    }
}

// Judges one element below the root; an empty answer means that it can be read. A photograph needs
// a numeric serial number and a file name, while in the other known records foreign elements are
// noted and nothing is demanded.
QString PhotoXmlReader::RecordFault(const DvXml::Node& record) {
    const QString name = record.nodeName();
    // Counted before any return, since EndFault and the [n] in the messages depend on each record
    // having been counted.
    const qint64 nth = ++m_elementsSeen[name];
    // Named as XPath names it: the nth element of its name below the root.
    auto path = [&]() { return m_rootName + QLatin1Char('/') + name + QStringLiteral("[%1]").arg(nth); };
    auto notOfEdition = [&](const QString& element) {
        return FileFault(QStringLiteral("要素 '%1' は版 %2 の要素ではありません").arg(element, m_fileEdition));
    };
    const bool photo = name == m_photoName;
    const QHash<QString, Entry>* table = photo                                              ? &m_photo
                                         : m_edition != Edition03 && name == m_kojiName     ? &m_koji
                                         : name == m_basicName                              ? &m_basic
                                         : m_edition == Edition02 && name == m_softwareName ? &m_software
                                                                                            : nullptr;
    if (!table) {
        // This element holds just a text, which ReadPhotoChild takes directly, so there is no
        // table to check it against.
        if (m_edition == Edition03 && name == m_softTagName)
            return QString();
        // Records below an element no edition names would be lost; one another edition names holds
        // nothing this edition reads.
        if (!m_anyEditionRoots.contains(name))
            return notOfEdition(path());
        Note(m_rootName + QLatin1Char('/') + name);
        return QString();
    }
    QString first;
    QString serial;
    bool fileName = false;
    QStringList trail{m_rootName, name};
    PassUnknownElements(record, *table, trail, &first, &serial, &fileName);
    if (!photo)
        return QString();
    // A foreign element in the record is blamed first. Without one the message names what is
    // missing, the serial number when both are.
    if (serial.isEmpty() || !fileName) {
        // What the record lacks stands in elements of another edition's layout, as a rule.
        if (!first.isEmpty())
            return notOfEdition(path() + QLatin1Char('/') + first);
        return FileFault(
            QStringLiteral("要素 '%1' に%2がありません").arg(path(), serial.isEmpty() ? m_serialName : m_fileNameName));
    }
    // Stored as 0, a serial number that is no number would be lost as one without any.
    bool number = false;
    SerialNumber(serial, &number);
    if (!number)
        return FileFault(
            QStringLiteral("要素 '%1' の%2 '%3' を数値として読めません").arg(path(), m_serialName, serial));
    return QString();
}

// Puts a file on the photograph's own list; ReadPhotoInfo passes the list on to m_files after the
// commit. A.JPG in PIC gets the source "/PIC/A.JPG", relative to a medium. A refused name is
// logged and kept in m_refusedFiles under its target, while the database row is still written with
// the new name.
void PhotoXmlReader::ListFile(const QString& kindFolder, const QString& name, const QString& target, qint32 mediaNo,
                              QList<CFile>& files) {
    // A name that leaves the medium by its text alone (a root, a drive, "..") is never looked for:
    // joined to the medium it would name another file, and as the first of its medium it would make
    // the copy ask for another disc. Named as the copy names the files it refuses.
    if (!PathRule::IsRelativeName(name)) {
        const QString shown = PathRule::FileNameOf(QFileInfo(m_photoFile).absolutePath()) + QLatin1Char('/') +
                              kindFolder + QLatin1Char('/') + name;
        AddError(QStringLiteral("ファイル '") + shown +
                 QStringLiteral("' は提出データの外を指すため、コピーしませんでした。"));
        m_refusedFiles.insert(target, shown);
        return;
    }
    CFile f;
    f.MediaNo = mediaNo;
    f.FileName = target;
    f.SrcFileName = QLatin1Char('/') + kindFolder + QLatin1Char('/') + name;
    f.Category = 3;
    files.append(f);
}

// Handles one record of the second pass; false stops the reader. Elements that match no branch are
// skipped without a word, because the checking pass has already noted them.
bool PhotoXmlReader::ReadPhotoChild(const DvXml::Node& child, qint64 index, qint64 count) {
    // Edition 02 reports its progress from ReadBasicInfo instead. With a range of 20 to 80, the
    // record at index 5 of 10 shows 50. The max() keeps a count of 0 from dividing by zero.
    if (m_edition != Edition02)
        UpdateProgress(m_progressMin +
                       (m_progressMax - m_progressMin) * double(index) / double(std::max<qint64>(count, 1)));
    const QString name = child.nodeName();
    if (name == m_basicName) {
        ReadBasicInfo(child, m_edition == Edition02);
    } else if (m_edition != Edition03 && name == m_kojiName) {
        ReadKojiInfo(child);
    } else if (name == m_photoName) {
        ReadPhotoInfo(child);
    } else if (m_edition == Edition03 && name == m_softTagName) {
        bool flag = false;
        const QString tag = CutText(child.text(), flag, kMaxChars);
        if (!tag.isEmpty())
            m_softTags << tag;
    }
    // The software information of edition 02 holds nothing the import keeps.
    return !YieldAndAsk();
}

void PhotoXmlReader::WriteSoftTags() {
    if (m_edition == Edition03 && !m_softTags.isEmpty()) {
        for (int k = 0; k < m_softTags.size(); ++k) {
            // The next id is asked for before each insert, because the insert before it has used
            // one up. A tag that cannot be inserted is shown to the user and the loop goes on with
            // the next.
            const qint32 id = TaskDb::GetNextId(m_db, QStringLiteral("tPicInfoSoft"), QStringLiteral("ID"));
            if (!m_db.Execute(QStringLiteral("INSERT INTO tPicInfoSoft (ID, SoftMakerTag, vno) VALUES (?, ?, ?)"),
                              {id, m_softTags[k], k + 1}))
                basErrTrap::ShowErrorMessage();
        }
    }
}

// Keeps one value, the name of the standard, and that not in edition 01; if the element is
// repeated the last one holds. With no children the loop does not run, so the division by n is not
// reached.
void PhotoXmlReader::ReadBasicInfo(const DvXml::Node& node, bool reportProgress) {
    const int n = node.childCount();
    for (int i = 0; i < n; ++i) {
        if (reportProgress)
            UpdateProgress(m_progressMin + (m_progressMax - m_progressMin) * double(i) / n);
        const DvXml::Node child = node.childAt(i);
        if (m_edition != Edition01 && IsElement(child) && child.nodeName() == m_standardName)
            m_standardTypeName = child.text();
    }
}

// Writes the texts into the record ReadKojiInfo has opened, going down into groups. A refused
// value is reported through Err alone, which the caller tests afterwards, so nothing here may
// clear it.
void PhotoXmlReader::WriteKojiGroup(const DvXml::Node& node, const QHash<QString, Entry>& table, dao::Recordset& rs) {
    for (const DvXml::Node& child : node.childNodes()) {
        if (!IsElement(child))
            continue;
        const auto it = table.constFind(child.nodeName());
        if (it == table.constEnd())
            continue;
        const Entry& entry = it.value();
        if (!entry.children.isEmpty()) {
            WriteKojiGroup(child, entry.children, rs);
            continue;
        }
        QString text = child.text();
        if (text.isEmpty())
            continue;
        if (entry.date) {
            // A date that cannot be converted is skipped and the column keeps its former value.
            text = ConvertDate(text);
            if (text.isEmpty())
                continue;
        } else {
            CutToBytes(text);
        }
        if (!rs.SetValue(entry.field, text))
            return;
    }
}

// Fills the first record of tManageInfo, or adds one with ID 1 when the table is empty. The fields
// go in together or not at all: one refused value rolls the record back. That is shown to the
// user, but does not stop the import.
void PhotoXmlReader::ReadKojiInfo(const DvXml::Node& node) {
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tManageInfo;"));
    if (!rs) {
        basErrTrap::ShowErrorMessage();
        return;
    }
    dao::Workspace ws = PhotoTaskSteps::ImportWorkspace();
    Err::Clear();  // what is pending is no failure of this record's: the test below is of its writes alone
    // (Without a level of its own a rollback would end the caller's.)
    if (!ws.BeginTrans()) {
        basErrTrap::ShowErrorMessage();
        return;
    }
    bool ok = rs.Eof() ? rs.AddNew() && rs.SetValue(QStringLiteral("ID"), 1) : rs.Edit();
    if (ok) {
        WriteKojiGroup(node, m_koji, rs);
        // WriteKojiGroup returns nothing, so Err, cleared above, tells whether one of its writes
        // failed.
        ok = Err::Number() == 0 && rs.Update();
    }
    if (ok) {
        ws.CommitTrans();
    } else {
        ws.Rollback();
        basErrTrap::ShowErrorMessage();
    }
}

// Cuts the text as its entry says and stores it by slot. FillPicture passes no empty text, so an
// empty element cannot overwrite a value or add a blank line.
void PhotoXmlReader::TakeValue(const Entry& entry, const QString& raw, Picture& p) {
    QString text = raw;
    bool flag = false;
    if (entry.cut == Cut::Bytes)
        CutToBytes(text);
    else if (entry.cut == Cut::Chars)
        text = CutText(text, flag, kMaxChars);
    DvDCD2::CPicInfo2& r = p.info;
    // The drawing opened last is the one whose group is being read. It is null when there is none,
    // and the drawing slots then drop their text.
    auto lastDrawing = [&]() -> Drawing* { return p.drawings.isEmpty() ? nullptr : &p.drawings.last(); };
    // Notes pile up instead of replacing each other: three FolderNote elements of edition 01 give
    // three lines and later three rows.
    auto addLine = [&](DvDCD2::CPicInfo2Lines& lines) { lines.Add()->Note = text; };
    switch (entry.slot) {
    case Slot::SerialNo:
        p.serialText = text;
        p.id = SerialNumber(text);
        break;
    case Slot::PicFileName:
        // Kept twice: p.fileName names the source to copy and stays as it is, while the row's
        // PicFileName is later replaced by a new name.
        p.fileName = text;
        r.PicFileName = text;
        break;
    case Slot::PicFileNameJP: r.PicFileNameJP = text; break;
    case Slot::MediaNo: r.MediaNo = text; break;
    case Slot::PicFileMIME: r.PicFileMIME = text; break;
    case Slot::PicFileNote: r.PicFileNote = text; break;
    case Slot::Folder1: r.Folder1 = text; break;
    case Slot::Folder2: r.Folder2 = text; break;
    case Slot::Folder3: r.Folder3 = text; break;
    case Slot::Folder4: r.Folder4 = text; break;
    case Slot::Folder5: r.Folder5 = text; break;
    case Slot::PicFileTitle: r.PicFileTitle = text; break;
    case Slot::FolderNote: addLine(*r.FolderNote); break;
    case Slot::ShootNote: addLine(*r.ShootNote); break;
    case Slot::ManagedNote: addLine(*r.ManagedNote); break;
    case Slot::PicInfoNote: addLine(*r.PicInfoNote); break;
    case Slot::Place: r.Place = text; break;
    case Slot::ShootDate: {
        const QString date = ConvertDate(text);
        if (!date.isEmpty())
            r.ShootDate = date;
        break;
    }
    case Slot::ManagedVal: r.ManagedVal = text; break;
    case Slot::StateNote: r.StateNote = text; break;
    case Slot::ContractorNote: r.ContractorNote = text; break;
    case Slot::OldFlag: r.OldFlag = text; break;
    case Slot::OldFilmNo: r.OldFilmNo = text; break;
    case Slot::OldKomaNo: r.OldKomaNo = text; break;
    case Slot::OldOrderNote: r.OldOrderNote = text; break;
    case Slot::KeyFlags: r.PicKeyFlags = text; break;
    case Slot::DrawingByName: {
        // In the flat layout of edition 01 each file name opens a drawing of its own, where the
        // later editions open one for each group.
        Drawing d;
        d.fileName = text;
        p.drawings.append(d);
        break;
    }
    case Slot::DrawingNoteFirst:
        if (!p.drawings.isEmpty())
            p.drawings.first().note = text;
        break;
    case Slot::DrawingMime1:
    case Slot::DrawingMime2:
    case Slot::DrawingMime3: {
        // The type belongs to a drawing by position, the first to index 0. The drawings must have
        // been opened by then: a type without its drawing is dropped.
        const int k = entry.slot == Slot::DrawingMime1 ? 0 : entry.slot == Slot::DrawingMime2 ? 1 : 2;
        if (k < p.drawings.size())
            p.drawings[k].mime = text;
        break;
    }
    case Slot::DraFileName:
        if (Drawing* d = lastDrawing())
            d->fileName = text;
        break;
    case Slot::DraFileNameJP:
        if (Drawing* d = lastDrawing())
            d->fileNameJP = text;
        break;
    case Slot::DraFileTitle:
        if (Drawing* d = lastDrawing())
            d->title = text;
        break;
    case Slot::DraFileMIME:
        if (Drawing* d = lastDrawing())
            d->mime = text;
        break;
    case Slot::DraNote:
        if (Drawing* d = lastDrawing()) {
            if (m_edition == Edition02)
                text = CutText(text, flag, kMaxChars);
            // Repeated notes are joined with CR LF: "a" and "b" become "a\r\nb". WritePicture
            // splits edition 03 notes at the same mark, so the two must agree.
            d->note = d->note.isEmpty() ? text : d->note + QStringLiteral("\r\n") + text;
        }
        break;
    default: break;
    }
}

// Each element of a group is judged by its own text: an empty first child drops only itself.
void PhotoXmlReader::FillPicture(const DvXml::Node& node, const QHash<QString, Entry>& table, Picture& p) {
    for (const DvXml::Node& child : node.childNodes()) {
        if (!IsElement(child))
            continue;
        const auto it = table.constFind(child.nodeName());
        if (it == table.constEnd())
            continue;
        const Entry& entry = it.value();
        // Opened before going down, so that the slots below find it as the last one. A group whose
        // children are all empty still leaves a drawing, which gets a row without a file name.
        if (entry.slot == Slot::DrawingGroup)
            p.drawings.append(Drawing());
        if (!entry.children.isEmpty()) {
            FillPicture(child, entry.children, p);
            continue;
        }
        const QString text = child.text();
        if (!text.isEmpty())
            TakeValue(entry, text, p);
    }
}

// Counts on until a number is free both in the task's DRA folder and among the names given in this
// run: with D0000001 and D0000002 present, the first drawing becomes D0000003. A number taken for
// a photograph that is then rolled back is not handed out again.
QString PhotoXmlReader::NextDrawingName(const QString& extension) {
    QString base;
    do {
        ++m_drawingCounter;
        base = NumberedName(QLatin1Char('D'), m_drawingCounter, QString());
    } while (m_drawingBases.contains(base.toUpper()));
    m_drawingBases.insert(base.toUpper());
    return NumberedName(QLatin1Char('D'), m_drawingCounter, extension);
}

// Starts at the photograph's id: 5 gives P0000005, or P0000006 if that base is taken, and
// photograph 6 then becomes P0000007. The number in the file name need not equal the id, so the
// row's PicFileName is what links them. The 64-bit counter can pass the largest id without
// overflowing.
QString PhotoXmlReader::FreePictureName(qint32 id, const QString& extension) {
    qint64 number = id;
    while (m_pictureBases.contains(NumberedName(QLatin1Char('P'), number, QString())))
        ++number;
    m_pictureBases.insert(NumberedName(QLatin1Char('P'), number, QString()));
    return NumberedName(QLatin1Char('P'), number, extension);
}

// Counts the folder's photographs by a query the first time and keeps the number; ReadPhotoInfo
// raises it after each commit. Any other way of adding rows to a folder during the run would have
// to do the same.
qint32 PhotoXmlReader::FolderPhotos(qint32 folderId) {
    // (A count a row would read the folder's whole index each time: the run would grow with the
    // square of its photographs.)
    auto kept = m_folderPhotos.constFind(folderId);
    if (kept == m_folderPhotos.constEnd())
        kept = m_folderPhotos.insert(folderId,
                                     TaskDb::CountRecords(m_db, QStringLiteral("tPicInfo"),
                                                          QStringLiteral("FolderID = ?"), QString(), {folderId}));
    return kept.value();
}

qint32 PhotoXmlReader::CountSubFolders(qint32 parentId) {
    return TaskDb::CountRecords(m_db, QStringLiteral("tPicInfoFolder"), QStringLiteral("ParentID = ?"), QString(),
                                {parentId});
}

// Gives the id of the folder with that name below parentId, adding it if need be. -1 means that
// the database failed, with the reason left in Err; it is not cached, so a later call tries again.
qint32 PhotoXmlReader::FindOrAddFolder(int level, const QString& name, qint32 parentId) {
    if (level < 1 || level > 5)
        return 0;
    // (Most photographs name the folders the one before named: a lookup each would be a query each.)
    const QPair<qint32, QString> key{parentId, name};
    if (const auto known = m_folderIds.constFind(key); known != m_folderIds.constEnd())
        return known.value();
    QList<QVariantList> rows;
    if (!m_db.Execute(QStringLiteral("SELECT FolderID FROM tPicInfoFolder WHERE Namae = ? AND ParentID = ?"),
                      {name, parentId}, dao::dbFailOnError, &rows))
        return -1;
    if (!rows.isEmpty())
        return m_folderIds[key] = rows.first().value(0).toInt();
    const qint32 id = TaskDb::GetNextId(m_db, QStringLiteral("tPicInfoFolder"), QStringLiteral("FolderID"));
    // A new folder goes behind its siblings: with two below the parent it gets ViewNo 3.
    if (!m_db.Execute(
            QStringLiteral(
                "INSERT INTO tPicInfoFolder (FolderID, Namae, ParentID, Level, ViewNo) VALUES (?, ?, ?, ?, ?)"),
            {id, name, parentId, level, CountSubFolders(parentId) + 1}))
        return -1;
    return m_folderIds[key] = id;
}

// Follows the names downwards, each looked up below the one before, and returns the last id, or 0
// when all are empty. An empty level is skipped without breaking the chain: "A", "", "C" puts C
// directly below A, with Level 3. The chain has its own transaction level, so a failure leaves no
// half of it behind.
qint32 PhotoXmlReader::ResolveFolderID(const QString names[5], bool* failed, QString* reason) {
    if (std::all_of(names, names + 5, [](const QString& name) { return name.isEmpty(); }))
        return 0;
    dao::Workspace ws = PhotoTaskSteps::ImportWorkspace();
    Err::Clear();  // what is pending is no failure of this chain's: its reason must be its own
    // (Without a level of its own a rollback would end the caller's.)
    if (!ws.BeginTrans()) {
        *failed = true;
        *reason = Err::Description();
        basErrTrap::ShowErrorMessage();
        return 0;
    }
    qint32 id = 0;
    for (int level = 1; level <= 5; ++level) {
        if (names[level - 1].isEmpty())
            continue;
        id = FindOrAddFolder(level, names[level - 1], id);
        // The reason is read before the rollback and the message box can replace what Err holds.
        if (id < 0) {
            *failed = true;
            *reason = Err::Description();
            m_folderIds.clear();  // (what this transaction added is gone)
            ws.Rollback();
            basErrTrap::ShowErrorMessage();
            return 0;
        }
    }
    ws.CommitTrans();
    return id;
}

// Searches the column by name once and afterwards writes by position, which saves a search for
// each field of each photograph. -1 is kept for a column the table lacks. The positions fit the
// open m_picInfo, so ImportXML empties them for each run.
bool PhotoXmlReader::SetPictureField(const char* name, const QVariant& value) {
    auto column = m_picInfoColumns.find(name);
    if (column == m_picInfoColumns.end()) {
        const QString field = QString::fromLatin1(name);
        const dao::Fields fields = m_picInfo.Fields();
        int found = -1;
        for (int i = 0; i < fields.Count() && found < 0; ++i)
            if (fields.Item(i).Name().compare(field, Qt::CaseInsensitive) == 0)
                found = i;
        column = m_picInfoColumns.emplace(name, found).first;
    }
    // (A field the table lacks raises its error by name.)
    return column->second >= 0 ? m_picInfo.SetValue(column->second, value)
                               : m_picInfo.SetValue(QString::fromLatin1(name), value);
}

// Writes the photograph's row, then its drawings and notes, within the transaction ReadPhotoInfo
// has begun. False leaves the reason in Err and the clearing up to the caller, including a row
// still open from AddNew. The files it lists are mere intentions until the commit.
bool PhotoXmlReader::WritePicture(Picture& p, QList<CFile>& files) {
    const DvDCD2::CPicInfo2& r = p.info;
    auto set = [&](const char* name, const QVariant& value) { return SetPictureField(name, value); };
    if (!m_picInfo.AddNew())
        return false;
    // The && chains stop at the first field that fails, so Err holds the reason of that one and no
    // later write is tried.
    bool ok = set("PicInfoID", p.id) && set("SerialNo", QString::number(p.id));
    if (m_edition == Edition03)
        ok = ok && set("PicFileName", r.PicFileName) && set("PicFileNameJP", r.PicFileNameJP);
    ok = ok && set("PicFileOrg", QString()) && set("PicFileSize", 0) && set("PicFileWidth", 0) &&
         set("PicFileHeight", 0) && set("PicFileRotate", 0) && set("MediaNo", r.MediaNo);
    // The table of edition 03 has no element for these two, so they are not written for it.
    if (m_edition != Edition03)
        ok = ok && set("PicFileMIME", r.PicFileMIME) && set("PicFileNote", r.PicFileNote);
    const QString names[5] = {r.Folder1, r.Folder2, r.Folder3, r.Folder4, r.Folder5};
    const char* const folderFields[5] = {"Folder1", "Folder2", "Folder3", "Folder4", "Folder5"};
    const char* const rtfFields[5] = {"Folder1RTF", "Folder2RTF", "Folder3RTF", "Folder4RTF", "Folder5RTF"};
    for (int i = 0; i < 5; ++i)
        ok = ok && set(folderFields[i], names[i]) && set(rtfFields[i], QString());
    ok = ok && set("PicFileTitle", r.PicFileTitle) && set("PicFileTitleRTF", QString()) &&
         set("FigFileName", QString()) && set("FigFileFlags", 0) && set("Place", r.Place) &&
         set("PlaceRTF", QString()) && set("ShootDate", r.ShootDate) && set("ManagedVal", r.ManagedVal) &&
         set("ManagedValRTF", QString()) && set("ManagedTableID", 0) && set("StateNote", r.StateNote) &&
         set("ContractorNote", r.ContractorNote) && set("OldFlag", r.OldFlag) && set("OldFilmNo", r.OldFilmNo) &&
         set("OldKomaNo", r.OldKomaNo) && set("OldOrderNote", r.OldOrderNote) &&
         set("FlagsInputChk", r.FlagsInputChk) && set("FlagsPrint1", r.FlagsPrint1) &&
         set("FlagsPrint2", r.FlagsPrint2) && set("FlagsPrint3", r.FlagsPrint3) &&
         set("FlagsXMLExport", r.FlagsXMLExport);
    if (m_edition == Edition03)
        ok = ok && set("KeyFlags", r.PicKeyFlags);
    if (!ok)
        return false;

    bool folderFailed = false;
    QString folderReason;
    // A folder that cannot be made does not cost the photograph: the failure is logged and the row
    // is stored with FolderID 0.
    const qint32 folderId = ResolveFolderID(names, &folderFailed, &folderReason);
    if (folderFailed)
        AddError(QStringLiteral("シリアル番号 %1 の写真をフォルダに登録できませんでした。 (%2)")
                     .arg(p.serialText, folderReason));
    p.folderId = folderId;
    // The count is taken before this row is saved, so ViewNo starts at 0: the first photograph of
    // a folder gets 0, the fourth gets 3.
    if (!set("FolderID", folderId) || !set("ViewNo", FolderPhotos(folderId)))
        return false;

    // A picture with a file needs a medium number that is a number (none counts as 0).
    qint32 mediaNo = 0;
    // " 2 " gives 2 and "1.6" rounds to 2, while "A" raises a type mismatch that refuses the
    // photograph. The range is tested before the rounding so that the result fits.
    if (!p.fileName.isEmpty() && !r.MediaNo.trimmed().isEmpty()) {
        bool isNumber = false;
        const double n = r.MediaNo.trimmed().toDouble(&isNumber);
        if (!isNumber || n < INT_MIN || n > INT_MAX) {
            Err::Raise(13, QStringLiteral("型が一致しません。"));
            return false;
        }
        mediaNo = qint32(std::lround(n));
    }
    if (!p.fileName.isEmpty()) {
        // The file gets a new name in the task and keeps just its extension. The row stores that
        // name, while ListFile remembers where the original lies on the medium.
        const QString newName = FreePictureName(p.id, Extension(p.fileName));
        ListFile(QStringLiteral("PIC"), p.fileName, QStringLiteral("/PHOTO/PIC/") + newName, mediaNo, files);
        if (!set("PicFileName", newName))
            return false;
    }
    // Saved before the drawings and notes are inserted, as their rows refer to this PicInfoID.
    if (!m_picInfo.Update())
        return false;

    for (int k = 0; k < p.drawings.size(); ++k) {
        Drawing& d = p.drawings[k];
        const qint32 draId = TaskDb::GetNextId(m_db, QStringLiteral("tPicInfoDra"), QStringLiteral("ID"));
        QString draName;
        if (!d.fileName.isEmpty()) {
            draName = NextDrawingName(Extension(d.fileName));
            ListFile(QStringLiteral("DRA"), d.fileName, QStringLiteral("/PHOTO/DRA/") + draName, mediaNo, files);
        }
        const int print = m_edition == Edition01 ? 0 : 1;
        // %1 and %2 take the DraFileNote column and its question mark, which edition 03 goes
        // without. Column, mark and parameter have to be added together: there are 11 values
        // without the note and 12 with it.
        QString sql = QStringLiteral(
            "INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName, DraFileNameJP, DraFileTitle, "
            "DraFileTitleRTF, "
            "DraFileMIME, DraFilePrint1, DraFilePrint2, DraFilePrint3%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)");
        dao::Params params{draId, p.id, k + 1, draName, d.fileNameJP, d.title, QString(), d.mime, print, print, print};
        if (m_edition != Edition03) {
            sql = sql.arg(QStringLiteral(", DraFileNote"), QStringLiteral(", ?"));
            params << d.note;
        } else {
            sql = sql.arg(QString(), QString());
        }
        if (!m_db.Execute(sql, params))
            return false;
        QStringList lines;
        // Edition 03 writes one row for each line of the joined note, the others a single row.
        // Empty lines are skipped but keep their number: "a\r\n\r\nb" gives rows with ViewNo 1 and
        // 3.
        if (m_edition == Edition03)
            lines = d.note.split(QStringLiteral("\r\n"));
        else if (!d.note.isEmpty())
            lines << d.note;
        for (int line = 0; line < lines.size(); ++line) {
            if (lines[line].isEmpty())
                continue;
            const qint32 id = TaskDb::GetNextId(m_db, QStringLiteral("tPicInfoDraNote"), QStringLiteral("ID"));
            if (!m_db.Execute(QStringLiteral("INSERT INTO tPicInfoDraNote (ID, PicInfoID, draviewno, ViewNo, Note) "
                                             "VALUES (?, ?, ?, ?, ?)"),
                              {id, p.id, k + 1, line + 1, lines[line]}))
                return false;
        }
    }
    // The order must match kNoteTables, since list t is written to table t.
    const DvDCD2::CPicInfo2Lines* lists[4] = {r.FolderNote.get(), r.ShootNote.get(), r.ManagedNote.get(),
                                              r.PicInfoNote.get()};
    // Edition 03 fills the first of these lists alone, the folder notes; its table has no slot for
    // the other three.
    for (int t = 0; t < (m_edition == Edition03 ? 1 : 4); ++t) {
        int k = 0;
        for (const auto& line : *lists[t]) {
            const QString table = QString::fromLatin1(kNoteTables[t]);
            const qint32 id = TaskDb::GetNextId(m_db, table, QStringLiteral("ID"));
            if (!m_db.Execute(
                    QStringLiteral("INSERT INTO %1 (ID, PicInfoID, ViewNo, Note) VALUES (?, ?, ?, ?)").arg(table),
                    {id, p.id, ++k, line->Note}))
                return false;
        }
    }
    // A medium number of 0, or a text that does not begin with a number, leaves the range as it
    // is. These members lie outside the transaction, so ReadPhotoInfo must set them back when the
    // photograph is not stored.
    const qint32 v = LeadingNumber(r.MediaNo);
    if (v != 0) {
        m_startMediaNo = std::min(m_startMediaNo, v);
        m_endMediaNo = std::max(m_endMediaNo, v);
    }
    return true;
}

// Imports one photograph completely or not at all. A failure is logged and counted in m_refused,
// and the walk goes on with the next record; ImportXML needs that count to tell a photograph with
// a finding from one that was lost.
void PhotoXmlReader::ReadPhotoInfo(const DvXml::Node& node) {
    Picture p;
    FillPicture(node, m_photo, p);
    dao::Workspace ws = PhotoTaskSteps::ImportWorkspace();
    Err::Clear();  // what is pending is no failure of this photograph's: its reason must be its own
    // (Without a level of its own a rollback would end the caller's.)
    if (!ws.BeginTrans()) {
        const QString reason = Err::Description();
        basErrTrap::ShowErrorMessage();
        AddError(QStringLiteral("シリアル番号 %1 の写真を読み込めませんでした。 (%2)").arg(p.serialText, reason));
        ++m_refused;
        return;
    }
    // Read type 1 gives the photograph the table's next id in place of the serial number of the
    // file, so it cannot meet a number already there. serialText follows, so later messages name
    // the new number.
    if (m_readType == 1) {
        p.id = TaskDb::GetNextId(m_db, QStringLiteral("tPicInfo"), QStringLiteral("PicInfoID"));
        p.serialText = QString::number(p.id);
    }
    QList<CFile> files;
    // Kept because WritePicture widens the range before the commit has succeeded.
    const qint32 startBefore = m_startMediaNo, endBefore = m_endMediaNo;
    // The files are handed over after the commit, so no copy is listed for a photograph the
    // database does not hold. The folder's count rises at the same point, which keeps the next
    // ViewNo right.
    if (WritePicture(p, files) && ws.CommitTrans()) {
        ++m_folderPhotos[p.folderId];
        for (const CFile& f : files)
            m_files->Add(f.FileName, f.MediaNo, 0, p.id, f.SrcFileName, f.Category);
        return;
    }
    m_startMediaNo = startBefore;
    m_endMediaNo = endBefore;
    // Read before the cancelling and the rollback, which could change Err. The open row is then
    // given up before the transaction that holds it ends.
    const QString reason = Err::Description();
    m_picInfo.CancelUpdate();
    m_folderIds.clear();  // (folders this photograph added are gone)
    ws.Rollback();
    basErrTrap::ShowErrorMessage();
    AddError(QStringLiteral("シリアル番号 %1 の写真を読み込めませんでした。 (%2)").arg(p.serialText, reason));
    ++m_refused;
}

}  // namespace DvXMLD2
