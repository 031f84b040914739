/*
 * Builds the photograph XML as a document in memory, saves it, and spreads the photos over the
 * delivery media. CreateXMLDoc loads the photo tables into hashes, writes the head, then walks the
 * folder tree and appends one element per photo marked for export. UpdateXMLMediaNo runs on that
 * finished document: it packs each photo with its drawings onto a medium, rewrites the medium
 * numbers and fills m_files. The 2002 edition inherits this course and replaces the virtual steps
 * and the save. m_savedSize links saving and packing and holds only while the document is
 * unchanged.
 */
#include "xmltools/export/CExportXMLPHOTO_03.h"

#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "common/RunTempFolder.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"
#include "common/mdlStringConv.h"
#include "taskdb/ExportRun.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/CExportXML.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "xmltools/export/mdlKanriGrid.h"
#include "xmltools/export/DeliveredNames.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <functional>

namespace DvXMLD2 {

namespace {

// The medium's boxes bear the caption of the wizard that runs the export, else the program's title.
QString BoxTitle() {
    const QString caption = MsgBox::ScopeCaption();
    return caption.isEmpty() ? mdlAppCommon::GetTitle() : caption;
}

}  // namespace

CExportXMLPHOTO_03::CExportXMLPHOTO_03() { m_upperStandardName = QStringLiteral("土木200406-01"); }

// True means that nothing failed, not that there is something to deliver: m_exportXML tells that,
// and BuildPhotoInfo sets it with the first photo. After a failed query in the walk or an abort
// the document is null, so SaveXMLDoc refuses.
bool CExportXMLPHOTO_03::CreateXMLDoc() {
    m_exportXML = false;
    // -1 says that no saved file matches the document, so IsSavedAs answers false and
    // UpdateXMLMediaNo has to measure the XML afresh.
    m_savedSize = -1;
    // A task without a photo database (one made by the geology import) holds no photographs: no data,
    // no failure.
    if (!basFileExist::FileExists(m_databaseFile))
        return true;
    dao::Database db = OpenReadOnly(m_databaseFile);
    if (!db) {
        ReleaseDatabases();
        return false;
    }
    DvXml::Document doc;
    // Must be set before BuildHead and BuildPhotoInfo, which create their elements through m_doc.
    m_doc = doc;
    DvXml::Node root = doc.createElement(QStringLiteral("photodata"));
    root.setAttribute(QStringLiteral("DTD_version"), RootVersion());
    doc.appendChild(root);
    BuildHead(db, root);
    // Has to come before the walk: the walk hands over ids only, and BuildPhotoInfo takes the
    // fields from the hashes filled here.
    ReadPhotoRows(db);

    // The photos in the order of the folder walk; the build stops at an abort.
    qint32 photos = 0;
    // An abort requested before the walk skips it altogether. The walk also returns true when the
    // visitor stops it, so an abort needs this flag of its own to be told from a complete run.
    bool aborted = m_abort;
    QSet<qint32> visited;
    const bool walked = aborted || WalkExportedPhotos(db, [&](qint32 id) {
                            // The abort flag is looked at for the 1st, 11th, 21st photo and so on,
                            // so up to ten more photos may be built after a request.
                            if (photos++ % 10 == 0 && m_abort) {
                                aborted = true;
                                return false;
                            }
                            // Noted even if BuildPhotoInfo were to yield no element: NoteLeftOut
                            // reports photos the walk did not reach, not photos without an
                            // element.
                            visited.insert(id);
                            if (DvXml::Node photo = BuildPhotoInfo(db, id))
                                root.appendChild(photo);
                            return true;
                        });
    const bool ok = walked && !aborted;
    // Only a complete walk may be compared with the rows. After an early end, photos not yet
    // reached would be reported as left out. It also needs the database, so it runs before the
    // release.
    if (ok)
        NoteLeftOut(db, visited);
    ReleaseDatabases();
    if (!ok) {
        // Drops the half-built document, and with it the flag that photos already built had set.
        m_doc = DvXml::Document::null();
        m_exportXML = false;
        return false;
    }
    return true;
}

bool CExportXMLPHOTO_03::WalkExportedPhotos(dao::Database& db, const std::function<bool(qint32)>& visit) {
    // The folder tree, level by level; a folder whose parent is not in the tree is left out with its
    // descendants, and so are folders below level 10.
    mdlXMLExport::TreeNode tree;
    // Finds a folder's node by "K" and its FolderID. The pointers belong to the tree and are good
    // only as long as it lives.
    QHash<QString, mdlXMLExport::TreeNode*> byKey;
    // Levels are read from the top down so that a parent is in byKey before its children look for
    // it. Each level is a query of its own, and one failure ends the walk before any photo is
    // visited.
    for (int level = 1; level <= 10; ++level) {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral(
                "SELECT ParentID, FolderID, Namae FROM tPicInfoFolder WHERE Level = ? ORDER BY ParentID, ViewNo"),
            {level}, dao::dbOpenSnapshot);
        if (!rs)
            return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint32 parentId = DvD20::mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("ParentID")));
            const QString key = QStringLiteral("K") +
                                QString::number(DvD20::mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("FolderID"))));
            // For a FolderID that occurs twice the first row read counts; a second node would list
            // the folder's photos twice.
            if (byKey.contains(key))
                continue;
            // ParentID 0 hangs the folder under the tree itself. Any other parent must already be
            // in byKey; if it was dropped, the lookup gives null and this folder is dropped too,
            // which is how a whole branch falls out.
            mdlXMLExport::TreeNode* parent =
                parentId == 0 ? &tree : byKey.value(QStringLiteral("K") + QString::number(parentId));
            if (!parent)
                continue;
            mdlXMLExport::TreeNode* node = parent->AddChild(key, Text(rs, QStringLiteral("Namae"), false));
            node->Parent = parentId == 0 ? nullptr : parent;  // the roots stand side by side
            byKey.insert(key, node);
        }
    }
    // Pre-order over the roots and their subtrees.
    bool ok = true;
    // Two reasons to end early: ok turns false on a failed query, stopped turns true when the
    // visitor has had enough. Only ok reaches the caller, so a stop counts as success.
    bool stopped = false;
    std::function<void(mdlXMLExport::TreeNode*)> walk = [&](mdlXMLExport::TreeNode* node) {
        // After a failure or a stop the remaining calls return here at once, without further
        // queries.
        if (!ok || stopped)
            return;
        // The folder number is recovered from the node's key by cutting the leading K: "K12" gives
        // 12. The folder's own photos come first, in ViewNo order, then its subfolders.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT PicInfoID FROM tPicInfo WHERE FolderID = ? AND FlagsXMLExport <> 0 ORDER BY ViewNo"),
            {node->Key.mid(1).toInt()}, dao::dbOpenSnapshot);
        if (!rs) {
            ok = false;
            return;
        }
        for (; !rs.Eof() && !stopped; rs.MoveNext())
            stopped = !visit(DvD20::mdlDBAccess::FieldToLong(rs.Value(0)));
        for (auto& child : node->Children)
            walk(child.get());
    };
    for (auto& rootNode : tree.Children)
        walk(rootNode.get());
    return ok;
}

// Works from m_photos, so ReadPhotoRows must have run. The folder table is read without regard to
// level or parent, which lets the finding tell a photo in no known folder from one in a folder
// that the walk left out.
void CExportXMLPHOTO_03::NoteLeftOut(dao::Database& db, const QSet<qint32>& visited) {
    QHash<qint32, QString> folders;
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT FolderID, Namae FROM tPicInfoFolder"), {}, dao::dbOpenSnapshot);
    for (; rs && !rs.Eof(); rs.MoveNext())
        folders.insert(DvD20::mdlDBAccess::FieldToLong(rs.Value(0)), Text(rs, QStringLiteral("Namae"), false));
    Err::Clear();  // a folder table that cannot be read: every photograph is then named as in no folder
    // In the order the photographs are listed, each by its title and serial number.
    QList<qint32> ids = m_photos.keys();
    // Hash keys come in no fixed order. Sorting by ViewNo and, for equal values, by id gives the
    // findings the same order on each run.
    std::sort(ids.begin(), ids.end(), [this](qint32 a, qint32 b) {
        const qint32 viewA = DvD20::mdlDBAccess::FieldToLong(Photo(a).Raw("ViewNo"));
        const qint32 viewB = DvD20::mdlDBAccess::FieldToLong(Photo(b).Raw("ViewNo"));
        return viewA != viewB ? viewA < viewB : a < b;
    });
    for (qint32 id : std::as_const(ids)) {
        const PhotoRecord& photo = Photo(id);
        // Photos not marked for export are left out on purpose and give no finding.
        if (visited.contains(id) || DvD20::mdlDBAccess::FieldToLong(photo.Raw("FlagsXMLExport")) == 0)
            continue;
        const QString title = photo.Text("PicFileTitle", false);
        const QString serial = photo.Text("SerialNo", false);
        // The label begins a sentence that the reason completes. Without a title the serial number
        // alone names the photo: serial 12 gives "シリアル番号 12 の写真".
        const QString label = title.isEmpty() ? QStringLiteral("シリアル番号 ") + serial + QStringLiteral(" の写真")
                                              : QStringLiteral("写真 '") + title + QStringLiteral("' (シリアル番号 ") +
                                                    serial + QStringLiteral(") ");
        const auto folder = folders.constFind(DvD20::mdlDBAccess::FieldToLong(photo.Raw("FolderID")));
        const QString why =
            folder == folders.cend()
                ? QStringLiteral("はどの写真フォルダにも属していないため、提出データに含めませんでした。")
                : QStringLiteral("は写真フォルダ '") + *folder +
                      QStringLiteral("' にありますが、このフォルダは上位のフォルダがないか 10 階層より深いため、"
                                     "提出データに含めませんでした。");
        m_errorLogs.Add(0, 0, 0, kTextFinding, label + why);
    }
}

// The visitor stops at the first photo, so the walk goes no further than needed. A query that
// fails before a photo is found also gives false.
bool CExportXMLPHOTO_03::DeliversPhotos(dao::Database& db) {
    bool any = false;
    WalkExportedPhotos(db, [&any](qint32) {
        any = true;
        return false;
    });
    Err::Clear();  // only whether the index names the folder: the photo writer's own walk tells a failure
    return any;
}

QString CExportXMLPHOTO_03::PhotoRecord::Text(const char* field, bool converted) const {
    const QString text = mdlDBAccess::FieldToText(Raw(field));
    return converted ? mdlStringConv::ConvertDefault(text) : text;
}

// Reads whole tables once and groups the rows by photo id, so that building a photo needs no
// queries for its own rows, drawings and notes. The ORDER BY clauses matter: the lists keep the
// order in which rows arrive.
void CExportXMLPHOTO_03::ReadPhotoRows(dao::Database& db) {
    // The lists below are appended to, so without clearing, a second build would repeat drawings
    // and notes.
    m_photos.clear();
    m_drawings.clear();
    m_drawingNotes.clear();
    m_notes.clear();
    // The field names of a recordset, lower-cased once for all its rows.
    auto fieldNames = [](dao::Recordset& rs) {
        QStringList names;
        // A query that failed gives no names, and the row loops, which test the recordset as well,
        // then do nothing.
        if (!rs)
            return names;
        const dao::Fields fields = rs.Fields();
        for (int i = 0; i < fields.Count(); ++i)
            names << fields.Item(i).Name().toLower();
        return names;
    };
    // Pairs names and values by column position, so names must come from the same recordset.
    auto record = [](dao::Recordset& rs, const QStringList& names) {
        PhotoRecord r;
        for (int i = 0; i < names.size(); ++i)
            r.Values.insert(names[i], rs.Value(i));
        return r;
    };
    dao::Recordset photos =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfo ORDER BY ViewNo, PicInfoID"), {}, dao::dbOpenSnapshot);
    const QStringList photoFields = fieldNames(photos);
    for (; photos && !photos.Eof(); photos.MoveNext()) {
        const qint32 id = DvD20::mdlDBAccess::FieldToLong(photos.Value(QStringLiteral("PicInfoID")));
        // The first row of a repeated PicInfoID is kept, which is the one with the lowest ViewNo.
        if (!m_photos.contains(id))
            m_photos.insert(id, record(photos, photoFields));
    }
    dao::Recordset drawings = db.OpenRecordset(
        QStringLiteral("SELECT * FROM tPicInfoDra ORDER BY PicInfoID, ViewNo, ID"), {}, dao::dbOpenSnapshot);
    const QStringList drawingFields = fieldNames(drawings);
    for (; drawings && !drawings.Eof(); drawings.MoveNext())
        m_drawings[DvD20::mdlDBAccess::FieldToLong(drawings.Value(QStringLiteral("PicInfoID")))].append(
            record(drawings, drawingFields));
    // The key is photo id and draviewno. BuildPhotoInfo asks with the drawing's position in its
    // list, counted from 1, and not with the drawing's ID. These notes are stored unconverted; the
    // builders convert them.
    dao::Recordset notes = db.OpenRecordset(
        QStringLiteral(
            "SELECT PicInfoID, draviewno, Note FROM tPicInfoDraNote ORDER BY PicInfoID, draviewno, ViewNo, ID"),
        {}, dao::dbOpenSnapshot);
    for (; notes && !notes.Eof(); notes.MoveNext())
        m_drawingNotes[{DvD20::mdlDBAccess::FieldToLong(notes.Value(0)),
                        DvD20::mdlDBAccess::FieldToLong(notes.Value(1))}]
            << mdlDBAccess::FieldToText(notes.Value(2));
    // The table names come from this fixed list, which is why they can be joined into the SQL
    // text. The reference byPhoto is used within one pass only, because a later insertion into
    // m_notes may move the entries.
    for (const char* table : {"tPicInfoFolderNote", "tPicInfoShootNote", "tPicInfoManageNote", "tPicInfoNote"}) {
        QHash<qint32, QStringList>& byPhoto = m_notes[QString::fromLatin1(table)];
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT PicInfoID, Note FROM ") + QLatin1String(table) +
                                                 QStringLiteral(" ORDER BY PicInfoID, ViewNo, ID"),
                                             {}, dao::dbOpenSnapshot);
        for (; rs && !rs.Eof(); rs.MoveNext()) {
            // Converted here once, so the builders pass these notes on as they are. Notes that are
            // empty after conversion are dropped and give no element.
            const QString note = mdlStringConv::ConvertDefault(mdlDBAccess::FieldToText(rs.Value(1)));
            if (!note.isEmpty())
                byPhoto[DvD20::mdlDBAccess::FieldToLong(rs.Value(0))] << note;
        }
    }
    // A photo database of an edition without one of these tables has none of their rows.
    Err::Clear();
}

// An unknown id gives a shared empty record whose fields all read as empty, so callers need no
// check. The reference points into m_photos and must not be kept across another ReadPhotoRows.
const CExportXMLPHOTO_03::PhotoRecord& CExportXMLPHOTO_03::Photo(qint32 id) const {
    static const PhotoRecord none;
    auto it = m_photos.constFind(id);
    return it == m_photos.constEnd() ? none : *it;
}

const QList<CExportXMLPHOTO_03::PhotoRecord>& CExportXMLPHOTO_03::Drawings(qint32 id) const {
    static const QList<PhotoRecord> none;
    auto it = m_drawings.constFind(id);
    return it == m_drawings.constEnd() ? none : *it;
}

// A drawing without notes gives an empty list.
QStringList CExportXMLPHOTO_03::DrawingNotes(qint32 id, qint32 drawing) const {
    return m_drawingNotes.value({id, drawing});
}

// Both conditions must hold for "04": code 9 without the flag, or code 5 with it, gives "03".
QString CExportXMLPHOTO_03::RootVersion() const {
    return (m_standardType == 9 && m_photo04) ? QStringLiteral("04") : QStringLiteral("03");
}

void CExportXMLPHOTO_03::BuildHead(dao::Database&, DvXml::Node root) {
    DvXml::Node basic = m_doc.createElement(QStringLiteral("基礎情報"));
    Add(basic, QStringLiteral("写真フォルダ名"), QStringLiteral("PHOTO/PIC"), true);
    Add(basic, QStringLiteral("参考図フォルダ名"), QStringLiteral("PHOTO/DRA"), true);
    Add(basic, QStringLiteral("適用要領基準"), mdlStringConv::ConvertDefault(m_upperStandardName), true);
    root.appendChild(basic);
}

// Served from what ReadPhotoRows loaded; the database and the drawing position are not used.
QStringList CExportXMLPHOTO_03::Notes(dao::Database&, const QString& table, qint32 id, qint32) {
    return m_notes.value(table).value(id);
}

// A data check gets no message box. The abort flag is set in both cases, and UpdateXMLMediaNo
// returns false right after the call.
void CExportXMLPHOTO_03::NoRoom() {
    if (!m_dataCheck)
        MsgBox::Show(QStringLiteral("ディスク容量が少な過ぎるため作成できません。"), MsgBox::vbCritical, BoxTitle());
    m_abort = true;
}

DvXml::Node CExportXMLPHOTO_03::BuildCategory(dao::Database& db, qint32 id, const PhotoRecord& photo) {
    DvXml::Node category = m_doc.createElement(QStringLiteral("撮影工種区分"));
    Add(category, QStringLiteral("写真-大分類"), photo.Text("Folder1"), true);
    Add(category, QStringLiteral("写真区分"), photo.Text("Folder2"), false);
    Add(category, QStringLiteral("工種"), photo.Text("Folder3"), false);
    Add(category, QStringLiteral("種別"), photo.Text("Folder4"), false);
    Add(category, QStringLiteral("細別"), photo.Text("Folder5"), false);
    Add(category, QStringLiteral("写真タイトル"), photo.Text("PicFileTitle"), true);
    // One element per note, in the ViewNo order of the note table.
    for (const QString& note : Notes(db, QStringLiteral("tPicInfoFolderNote"), id))
        Add(category, QStringLiteral("工種区分予備"), note, true);
    return category;
}

// The order of the calls is the order of the elements in the file. Photo fields come from the rows
// already in memory; the database serves only the management value.
DvXml::Node CExportXMLPHOTO_03::BuildPhotoInfo(dao::Database& db, qint32 id) {
    DvXml::Node info = m_doc.createElement(QStringLiteral("写真情報"));

    DvXml::Node file = m_doc.createElement(QStringLiteral("写真ファイル情報"));
    const PhotoRecord& f = Photo(id);
    auto value = [&](const PhotoRecord& rs, const char* field) { return rs.Text(field); };
    Add(file, QStringLiteral("シリアル番号"), value(f, "SerialNo"), true);
    const QString picture = value(f, "PicFileName");
    const QString found = FindTaskFile(QStringLiteral("PHOTO/PIC"), picture);
    // The source path has three cases: empty without a picture name, the file found in the task,
    // or else the path where it would be expected under PHOTO/PIC.
    AddFileElement(file, QStringLiteral("写真ファイル名"), picture,
                   picture.isEmpty() ? QString()
                                     : (found.isEmpty() ? TaskPath(QStringLiteral("PHOTO/PIC"), picture) : found),
                   true);
    Add(file, QStringLiteral("写真ファイル日本語名"), value(f, "PicFileNameJP"), false);
    // Provisional: UpdateXMLMediaNo finds this element by its name and puts in the real number
    // once the sizes are known.
    Add(file, QStringLiteral("メディア番号"), QStringLiteral("1"), true);
    info.appendChild(file);

    info.appendChild(BuildCategory(db, id, f));

    const QList<PhotoRecord>& drawingRows = Drawings(id);
    // Counted from 1 because DrawingNotes is asked by that position; the list itself starts at 0,
    // hence j - 1.
    for (qint32 j = 1; j <= drawingRows.size(); ++j) {
        const PhotoRecord& drawings = drawingRows[j - 1];
        DvXml::Node added = m_doc.createElement(QStringLiteral("付加情報"));
        const QString drawing = drawings.Text("DraFileName");
        const QString drawingFound = FindTaskFile(QStringLiteral("PHOTO/DRA"), drawing);
        AddFileElement(added, QStringLiteral("参考図ファイル名"), drawing,
                       drawingFound.isEmpty() ? TaskPath(QStringLiteral("PHOTO/DRA"), drawing) : drawingFound, false);
        Add(added, QStringLiteral("参考図ファイル日本語名"), drawings.Text("DraFileNameJP"), false);
        Add(added, QStringLiteral("参考図タイトル"), drawings.Text("DraFileTitle"), false);
        for (const QString& note : DrawingNotes(id, j))
            Add(added, QStringLiteral("付加情報予備"), mdlStringConv::ConvertDefault(note), false);
        // A group that received no child is not written; the same holds for the shooting group
        // below.
        if (added.hasChildNodes())
            info.appendChild(added);
    }

    DvXml::Node shooting = m_doc.createElement(QStringLiteral("撮影情報"));
    const PhotoRecord& s = f;
    Add(shooting, QStringLiteral("撮影箇所"), value(s, "Place"), false);
    Add(shooting, QStringLiteral("撮影年月日"), DeliveryDate(value(s, "ShootDate")), false);
    if (shooting.hasChildNodes())
        info.appendChild(shooting);

    const PhotoRecord& r = f;
    Add(info, QStringLiteral("代表写真"), value(r, "KeyFlags"), false);
    // The stored value goes in unconverted and the text that comes back is converted once, below.
    const QString managed = mdlKanriGrid::ManagedValue(
        db, r.Text("ManagedVal", false), DvD20::mdlDBAccess::FieldToLong(r.Raw("ManagedTableID")), m_grid);
    Add(info, QStringLiteral("施工管理値"), mdlStringConv::ConvertDefault(managed), false);
    Add(info, QStringLiteral("請負者説明文"), value(r, "ContractorNote"), false);
    // One photo is enough for the file to count as having content.
    m_exportXML = true;
    return info;
}

// Besides writing, notes size, settings and path, from which IsSavedAs and UpdateXMLMediaNo judge
// whether the file still stands for the document.
bool CExportXMLPHOTO_03::SaveXMLDoc(const QString& fileName) {
    if (m_doc.isNull())
        return false;
    DeliveryXml::Options options;
    options.exportPhoto04DTD = m_photo04;
    const bool saved = DeliveryXml::SaveDeliveryXml(
        m_doc, fileName, DeliveryXml::EditionFor(DeliveryXml::Part::Photo, m_standardType, options),
        m_exportStyleSheet);
    // A failed save leaves -1, so nothing takes the file for current.
    m_savedSize = saved ? QFileInfo(fileName).size() : -1;
    m_savedWith = SaveSettings();
    m_savedPath = fileName;
    return saved;
}

// All four must agree: a recorded save, the same settings, the same path and the same size on
// disk. A missing file has size 0 and so does not match a document that was written.
bool CExportXMLPHOTO_03::IsSavedAs(const QString& fileName) const {
    return m_savedSize >= 0 && m_savedWith == SaveSettings() && m_savedPath == fileName &&
           QFileInfo(fileName).size() == m_savedSize;
}

// The settings that shape the written file, as one comparable text: code 9 with the 04 flag on and
// no style sheet gives "9/1/0".
QString CExportXMLPHOTO_03::SaveSettings() const {
    return QStringLiteral("%1/%2/%3").arg(m_standardType).arg(m_photo04).arg(m_exportStyleSheet);
}

// Rounds up to whole units, as a file occupies them on a medium: 5000 bytes in units of 4096 give
// (5000 + 4095) / 4096 = 2 units, or 8192. An empty file takes 0, and a unit of 0 or less gives
// the plain size.
qint64 CExportXMLPHOTO_03::SizeInUnits(const QString& path, qint64 unit) const {
    const qint64 size = TaskFileInfo(path).size();
    if (unit <= 0)
        return size;
    return (size + unit - 1) / unit * unit;
}

// Packs in document order and never goes back: once a photo has opened a new medium, later photos
// go there or further on, even if a small one would still fit on an earlier medium. Needs the
// document from CreateXMLDoc; a null one counts as no data and succeeds.
bool CExportXMLPHOTO_03::UpdateXMLMediaNo() {
    qint64 first = m_firstMediaSize, medium = m_mediaSize, unit = m_sectorSize;
    // For a removable drive the drive's own figures replace the set sizes. The first medium offers
    // its free bytes, the following ones the total of the same drive; if that total is unknown it
    // counts as 0.
    if (!m_saveFolder.isEmpty() && basFileIO::GetDriveType(m_saveFolder) == basFileIO::DriveKind::Removable) {
        first = static_cast<qint64>(basFileIO::GetDiskFreeBytes(m_saveFolder));
        medium = static_cast<qint64>(basFileIO::GetDiskTotalBytes(m_saveFolder).value_or(0));
        unit = basFileIO::GetSectorSize(m_saveFolder);
        if (unit <= 0)
            unit = basFileIO::DefaultSectorSize;
    }
    // Without a document nothing is added, so the used space is only what was taken on the first
    // medium before.
    if (m_doc.isNull()) {
        m_needSpace = 0;
        m_needMediaCount = m_firstMediaNo;
        m_useSpace = medium - first;
        return true;
    }
    // The XML file's own size, before the medium numbers are rewritten.
    qint64 xml = 0;
    // The recorded size serves only if the settings are still the same, since they change what is
    // written. It is rounded up just as SizeInUnits does.
    if (m_savedSize >= 0 && m_savedWith == SaveSettings()) {
        xml = unit <= 0 ? m_savedSize : (m_savedSize + unit - 1) / unit * unit;
    } else {
        // Saves to a temporary file just to learn the size. If that fails, xml stays 0 and the
        // packing goes on without it. For the 2004 and 2006 editions m_savedPath then names the
        // temporary file, so IsSavedAs does not mistake it for the delivered one.
        RunTempFolder dir(DvD20::ExportRun::TempFolderPrefix());
        const QString temp = dir.FilePath(QStringLiteral("~tm.xml"));
        if (dir.IsValid() && SaveXMLDoc(temp))
            xml = SizeInUnits(temp, unit);
    }
    // The medium numbers are rewritten below; the saved file stays current where none changes.
    const qint64 savedSize = m_savedSize;
    // Invalid while numbers may change, and put back at the end only if none did. The early return
    // for lack of room leaves it at -1.
    m_savedSize = -1;
    bool renumbered = false;
    // The XML file goes on the first medium. If it does not fit there, remaining is negative, and
    // the next element, even one of size 0, moves on to a new medium.
    qint64 remaining = first - xml;
    qint64 need = xml;
    qint32 n = m_firstMediaNo;
    const DvXml::Node root = m_doc.documentElement();
    // The head sections pass through here as well; they have no matching parts and so count as
    // size 0 without files.
    for (DvXml::Node photo = root.firstChild(); photo; photo = photo.nextSibling()) {
        // The photo's own files: its image and its reference drawings, on one medium.
        QList<QPair<QString, QString>> files;  // name on the medium, source
        DvXml::Node mediaElement;
        for (DvXml::Node part = photo.firstChild(); part; part = part.nextSibling()) {
            const bool picture = part.nodeName() == QStringLiteral("写真ファイル情報");
            const bool drawing = part.nodeName() == QStringLiteral("付加情報");
            if (!picture && !drawing)
                continue;
            const QString wanted = picture ? QStringLiteral("写真ファイル名") : QStringLiteral("参考図ファイル名");
            // A separate pass for the medium number: it follows the file name in the element, and
            // the loop below ends at the name.
            for (DvXml::Node e = part.firstChild(); e; e = e.nextSibling()) {
                if (picture && e.nodeName() == QStringLiteral("メディア番号"))
                    mediaElement = e;
            }
            for (DvXml::Node e = part.firstChild(); e; e = e.nextSibling()) {
                if (e.nodeName() != wanted)
                    continue;
                // The name counts only if the element's first child is text; otherwise it is empty
                // and no file is added.
                const QString name =
                    e.firstChild().nodeType() == DvXml::NODE_TEXT ? e.firstChild().nodeValue().trimmed() : QString();
                const QString sub = picture ? QStringLiteral("PHOTO/PIC") : QStringLiteral("PHOTO/DRA");
                if (!name.isEmpty() && !DeliveredNames::IsDeliverable(name)) {
                    // Listed as stored, the file could not stand on the medium under that name.
                    m_errorLogs.Add(0, 0, 0, kTextFinding,
                                    (picture ? QStringLiteral("写真ファイル '") : QStringLiteral("参考図ファイル '")) +
                                        name + QStringLiteral("' の提出データ用ファイル名を作成できませんでした。"));
                    break;
                }
                // A file that is not found takes no space and does not enter m_files, though its
                // name stays in the document.
                const QString source = FindTaskFile(sub, name);
                if (!name.isEmpty() && !source.isEmpty())
                    files.append({QLatin1Char('/') + sub + QLatin1Char('/') + name, source});
                break;
            }
        }
        qint64 size = 0;
        // Each file is rounded by itself: two files of 5000 bytes in units of 4096 take 16384, not
        // the 12288 of their sum.
        for (const auto& f : files)
            size += SizeInUnits(f.second, unit);
        need += size;
        // The photo and its drawings move together. With 3 MB left, a picture of 2 MB and a
        // drawing of 2 MB both go to the next medium.
        if (size > remaining) {
            ++n;
            remaining = medium;
            // Too large even for an empty medium, so no further one would help. The space and
            // count results are not updated in this case.
            if (size > remaining) {
                NoRoom();
                return false;
            }
        }
        remaining -= size;
        // The list gets the exact byte size; the rounded one serves only the packing.
        for (const auto& f : files)
            m_files.Add(f.first, n, TaskFileInfo(f.second).size(), 0, f.second, 3);
        // Numbers that already fit are left alone. If all photos stay on medium 1, the provisional
        // values stand and the saved file remains valid.
        if (mediaElement && mediaElement.text() != QString::number(n)) {
            mediaElement.setText(QString::number(n));
            renumbered = true;
        }
    }
    if (!renumbered)
        m_savedSize = savedSize;
    // Fill of the last medium, including what was on it before: with medium 700, first 600 and 50
    // added, remaining is 550 and the result 150.
    m_useSpace = medium - remaining;
    m_needSpace = need;
    // This is the number of the last medium, equal to a count only when m_firstMediaNo is 1:
    // starting at 3 with one change gives 4.
    m_needMediaCount = n;
    return true;
}

// ---- The 2002 edition -----------------------------------------------------------------------------------

QString CExportXMLPHOTO_02::Mime(const QString& stored, const QString& fileName) {
    // A stored type wins and is returned as it stands; one made of blanks counts as missing.
    if (!stored.trimmed().isEmpty())
        return stored;
    // Compares the last four characters without regard to case. Everything else, an empty name
    // included, is taken as JPEG.
    return fileName.right(4).toUpper() == QLatin1String(".TIF") ? QStringLiteral("image/tiff")
                                                                : QStringLiteral("image/jpeg");
}

// Unlike the base version this leaves m_abort alone; the caller learns of it from the false that
// UpdateXMLMediaNo returns.
void CExportXMLPHOTO_02::NoRoom() {
    if (!m_dataCheck)
        MsgBox::Show(QStringLiteral("空きディスク容量が足りません。"), MsgBox::vbCritical, BoxTitle());
}

void CExportXMLPHOTO_02::BuildHead(dao::Database& db, DvXml::Node root) {
    // Changes the folder texts in the head only. UpdateXMLMediaNo places the files under
    // /PHOTO/PIC and /PHOTO/DRA for these codes too.
    const bool highway = m_standardType == 3 || m_standardType == 4;
    DvXml::Node basic = m_doc.createElement(QStringLiteral("基礎情報"));
    Add(basic, QStringLiteral("写真フォルダ名"), highway ? QStringLiteral("./PIC") : QStringLiteral("PHOTO/PIC"),
        false);
    Add(basic, QStringLiteral("参考図フォルダ名"), highway ? QStringLiteral("./DRA") : QStringLiteral("PHOTO/DRA"),
        false);
    Add(basic, QStringLiteral("適用基準"),
        m_standardType == 3 ? QStringLiteral("工事記録写真等撮影要領 平成14年12月 日本道路公団")
        : m_standardType == 4 ? QStringLiteral("工事記録写真等撮影要領(施設編) 平成16年4月 日本道路公団")
                              : QStringLiteral("デジタル写真管理情報基準(案) 平成14年7月 国土交通省"),
        false);
    Add(basic, QStringLiteral("媒体情報予備"), mdlStringConv::ConvertDefault(m_mediaInfo), false);
    root.appendChild(basic);

    DvXml::Node soft = m_doc.createElement(QStringLiteral("ソフトウェア情報"));
    AddSoftwareItems(soft, false, QStringLiteral("Version 5.0"));
    root.appendChild(soft);

    // With the portal setting the head ends after the software block, and tManageInfo is not read.
    if (m_portal)
        return;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tManageInfo"), {}, dao::dbOpenSnapshot);
    Err::Clear();  // see below
    if (!rs)
        return;  // no such table: the block is left out whole
    // A table without rows differs from a missing table: the block is still written, with every
    // value read as empty.
    const bool row = !rs.Eof();
    auto v = [&](const char* field) { return row ? Text(rs, QLatin1String(field)) : QString(); };
    DvXml::Node koji = m_doc.createElement(QStringLiteral("工事情報"));
    DvXml::Node title = m_doc.createElement(QStringLiteral("工事件名等"));
    Add(title, QStringLiteral("発注年度"), v("KojiNendo"), true);
    Add(title, QStringLiteral("工事番号"), v("KojiNo"), true);
    Add(title, QStringLiteral("河川-路線名等"), v("KojiRosen"), false);
    Add(title, QStringLiteral("工事名称"), v("KojiName"), true);
    Add(title, QStringLiteral("工事箇所"), v("KojiPlace"), true);
    Add(title, QStringLiteral("工期開始日"), DeliveryDate(v("KojiBegin")), true);
    Add(title, QStringLiteral("工期終了日"), DeliveryDate(v("KojiEnd")), true);
    koji.appendChild(title);
    DvXml::Node order = m_doc.createElement(QStringLiteral("発注者情報"));
    Add(order, QStringLiteral("発注者-大分類"), v("OrderName1"), true);
    Add(order, QStringLiteral("発注者-中分類"), v("OrderName2"), false);
    Add(order, QStringLiteral("発注者-小分類"), v("OrderName3"), false);
    // A DataType that is no number, as when the field is empty or there is no row, is treated like
    // 2 and takes GyomuOrderCode. A DataType of 1, for example, takes OrderCode.
    bool numeric = false;
    const int dataType = v("DataType").toInt(&numeric);
    Add(order, QStringLiteral("発注者コード"), (!numeric || dataType == 2) ? v("GyomuOrderCode") : v("OrderCode"),
        true);
    koji.appendChild(order);
    DvXml::Node comp = m_doc.createElement(QStringLiteral("請負者情報"));
    Add(comp, QStringLiteral("請負者名"), v("CompName"), true);
    Add(comp, QStringLiteral("請負者コード"), v("CompCode"), false);
    koji.appendChild(comp);
    Add(koji, QStringLiteral("請負者備考"), v("CompNote"), false);
    root.appendChild(koji);
}

// Replaces the base version without calling it, so it must itself write the provisional medium
// number and set m_exportXML. The part and file name elements must keep the names that
// UpdateXMLMediaNo searches for.
DvXml::Node CExportXMLPHOTO_02::BuildPhotoInfo(dao::Database& db, qint32 id) {
    const PhotoRecord& f = Photo(id);
    auto value = [&](const PhotoRecord& rs, const char* field) { return rs.Text(field); };
    DvXml::Node info = m_doc.createElement(QStringLiteral("写真情報"));

    DvXml::Node file = m_doc.createElement(QStringLiteral("写真ファイル情報"));
    Add(file, QStringLiteral("シリアル番号"), value(f, "SerialNo"), true);
    const QString picture = value(f, "PicFileName");
    const QString found = FindTaskFile(QStringLiteral("PHOTO/PIC"), picture);
    AddFileElement(file, QStringLiteral("写真ファイル名"), picture,
                   picture.isEmpty() ? QString()
                                     : (found.isEmpty() ? TaskPath(QStringLiteral("PHOTO/PIC"), picture) : found),
                   true);
    Add(file, QStringLiteral("写真ファイル日本語名"), value(f, "PicFileNameJP"), false);
    Add(file, QStringLiteral("メディア番号"), QStringLiteral("1"), true);
    Add(file, QStringLiteral("写真MIME"), Mime(value(f, "PicFileMIME"), picture), true);
    Add(file, QStringLiteral("写真ファイル情報予備"), value(f, "PicFileNote"), false);
    info.appendChild(file);

    info.appendChild(BuildCategory(db, id, f));

    const QList<PhotoRecord>& drawingRows = Drawings(id);
    for (qint32 j = 1; j <= drawingRows.size(); ++j) {
        const PhotoRecord& drawings = drawingRows[j - 1];
        DvXml::Node added = m_doc.createElement(QStringLiteral("付加情報"));
        const QString drawing = drawings.Text("DraFileName");
        const QString drawingFound = FindTaskFile(QStringLiteral("PHOTO/DRA"), drawing);
        AddFileElement(added, QStringLiteral("参考図ファイル名"), drawing,
                       drawing.isEmpty()
                           ? QString()
                           : (drawingFound.isEmpty() ? TaskPath(QStringLiteral("PHOTO/DRA"), drawing) : drawingFound),
                       true);
        Add(added, QStringLiteral("参考図ファイル日本語名"), drawings.Text("DraFileNameJP"), false);
        Add(added, QStringLiteral("参考図タイトル"), drawings.Text("DraFileTitle"), true);
        Add(added, QStringLiteral("参考図MIME"), Mime(drawings.Text("DraFileMIME"), drawing), true);
        // Every note of the drawing in one element, line by line.
        QString joined;
        // Notes "a" and "b" give two lines. Empty notes before the first text leave no line, as
        // joined is still empty then; an empty one between two texts leaves a blank line.
        for (const QString& note : DrawingNotes(id, j))
            joined = joined.isEmpty() ? note : joined + QStringLiteral("\r\n") + note;
        Add(added, QStringLiteral("付加情報予備"), mdlStringConv::ConvertDefault(joined), false);
        // Added without a check for children, unlike in the later editions: every drawing row
        // gives an element here.
        info.appendChild(added);
    }

    DvXml::Node shooting = m_doc.createElement(QStringLiteral("撮影情報"));
    const PhotoRecord& s = f;
    Add(shooting, QStringLiteral("撮影箇所"), value(s, "Place"), false);
    Add(shooting, QStringLiteral("撮影年月日"), DeliveryDate(value(s, "ShootDate")), false);
    // These notes were converted when the rows were read, so they are not converted again.
    for (const QString& note : Notes(db, QStringLiteral("tPicInfoShootNote"), id))
        Add(shooting, QStringLiteral("撮影情報予備"), note, true);
    if (shooting.hasChildNodes())
        info.appendChild(shooting);

    DvXml::Node managed = m_doc.createElement(QStringLiteral("施工管理値情報"));
    const QString managedValue = mdlKanriGrid::ManagedValue(
        db, f.Text("ManagedVal", false), DvD20::mdlDBAccess::FieldToLong(f.Raw("ManagedTableID")), m_grid);
    Add(managed, QStringLiteral("施工管理値"), mdlStringConv::ConvertDefault(managedValue), false);
    for (const QString& note : Notes(db, QStringLiteral("tPicInfoManageNote"), id))
        Add(managed, QStringLiteral("施工管理値予備"), note, true);
    if (managed.hasChildNodes())
        info.appendChild(managed);

    Add(info, QStringLiteral("状況説明予備"), value(f, "StateNote"), false);
    DvXml::Node other = m_doc.createElement(QStringLiteral("その他"));
    Add(other, QStringLiteral("請負者説明文"), value(f, "ContractorNote"), false);
    for (const QString& note : Notes(db, QStringLiteral("tPicInfoNote"), id))
        Add(other, QStringLiteral("写真情報予備"), note, true);
    if (other.hasChildNodes())
        info.appendChild(other);
    m_exportXML = true;
    return info;
}

// Records neither size nor settings, so m_savedSize stays -1: IsSavedAs answers false for this
// edition, and UpdateXMLMediaNo measures the XML through a temporary file on each call.
bool CExportXMLPHOTO_02::SaveXMLDoc(const QString& fileName) {
    if (m_doc.isNull())
        return false;
    return DeliveryXml::SaveDeliveryXml(m_doc, fileName,
                                        DeliveryXml::EditionFor(DeliveryXml::Part::Photo, m_standardType), false);
}

}  // namespace DvXMLD2
