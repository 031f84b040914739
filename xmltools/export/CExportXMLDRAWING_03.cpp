#include "xmltools/export/CExportXMLDRAWING_03.h"

#include "platform/base/ErrObject.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "taskdb/mdlDBAccess.h"
#include "datacheck/engine/basDOMDocument.h"
#include "xmltools/export/SoftwareInfo.h"
#include "xmltools/export/DeliveredNames.h"

#include <QFileInfo>

namespace DvXMLD2 {

namespace {
const char* const kImageExtensions[] = {".TIF", ".JPG", ".JPE", ".BMP", ".DIB", ".GIF", ".PNG"};
}

bool CExportXMLDRAWING_03::CreateXMLDoc() {
    dao::Database db = OpenReadOnly(m_databaseFile);
    if (!db) {
        ReleaseDatabases();
        return false;
    }
    DvXml::Document doc;
    m_doc = doc;
    DvXml::Node root = doc.createElement(QStringLiteral("drawingdata"));
    root.setAttribute(QStringLiteral("DTD_version"), Older() ? QStringLiteral("02") : QStringLiteral("03"));
    doc.appendChild(root);
    if (Older()) {
        DvXml::Node soft = doc.createElement(QStringLiteral("ソフトウェア情報"));
        AddSoftwareItems(soft, false);
        root.appendChild(soft);
    } else if (DvXml::Node common = BuildCommon(db)) {
        root.appendChild(common);
    }

    ReadRows(db);
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tDRAWING ORDER BY vno"), {}, dao::dbOpenSnapshot);
    bool ok = TableRead(rs, QStringLiteral("tDRAWING"));
    const bool known = KnowsEdition(Older(), m_standardType);
    for (; ok && known && !rs.Eof(); rs.MoveNext()) {
        const QString output = Text(rs, QStringLiteral("OutputFileName"), false);
        const QString name = Text(rs, QStringLiteral("ZumenName"), false);
        const QString source = Text(rs, QStringLiteral("ZumenFileName"), false);
        bool unnamed = false;
        if (!Delivered(rs, Older(), m_dataCheck, &unnamed)) {
            QString prefix;
            if (!name.isEmpty())
                prefix = QStringLiteral("図面名 '") + name + QStringLiteral("' の");
            else if (!source.isEmpty())
                prefix = QStringLiteral("図面ファイル '") + source + QStringLiteral("' の");
            else if (Older())
                prefix = QStringLiteral("図面の");
            // A stored name the medium cannot carry as the management file lists it (a folder part,
            // no extension or one of other characters) is left out with the writers' naming message.
            m_errorLogs.Add(0, 0, 0, kTextFinding,
                            prefix + (unnamed ? QStringLiteral("図面ファイル名が設定されていないため、提出データに"
                                                               "含まれませんでした。")
                                              : QStringLiteral("提出データ用ファイル名を作成できませんでした。")));
            continue;
        }
        const qint32 zumenId = DvD20::mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("zumenid")));
        DvXml::Node drawing = Older() ? BuildDrawingOlder(db, rs, zumenId) : BuildDrawing(db, rs, zumenId);
        if (drawing.hasChildNodes())
            root.appendChild(drawing);
        if (!Older() || (!source.isEmpty() && !output.isEmpty()))
            ListDrawing(rs);
        m_exportXML = true;
    }
    Err::Clear();  // a key or value of a drawing that cannot be read is empty, as a Null is
    if (!Older())
        Add(root, QStringLiteral("ソフトメーカ用TAG"), SoftwareInfo::MakerTag(), true);
    rs = dao::Recordset();
    ReleaseDatabases();
    if (!ok) {
        // A walk that could not run is a failure, never "no data".
        m_doc = DvXml::Document::null();
        m_exportXML = false;
        return false;
    }
    return true;
}

bool CExportXMLDRAWING_03::Delivered(dao::Recordset& rs, bool older, bool dataCheck, bool* unnamed) {
    const QString output = Text(rs, QStringLiteral("OutputFileName"), false);
    if (unnamed)
        *unnamed = output.isEmpty();
    if (dataCheck)
        return true;
    const QString subFolder = Text(rs, QStringLiteral("SubFolder"));
    return !output.isEmpty() && DeliveredNames::IsDeliverable(output) &&
           (older || subFolder.isEmpty() || DeliveredNames::IsFolderName(subFolder));
}

bool CExportXMLDRAWING_03::DeliversDrawings(dao::Database& db, qint32 standardType, bool dataCheck) {
    const bool older =
        DeliveryXml::EditionFor(DeliveryXml::Part::Drawing, standardType).writer == DeliveryXml::Writer::Drawing02;
    if (!KnowsEdition(older, standardType))
        return false;
    bool any = false;
    for (dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tDRAWING"), {}, dao::dbOpenSnapshot);
         !any && rs && !rs.Eof(); rs.MoveNext())
        any = Delivered(rs, older, dataCheck);
    Err::Clear();  // only whether the index names the folder: the drawing writer's own walk tells a failure
    return any;
}

void CExportXMLDRAWING_03::ReadRows(dao::Database& db) {
    m_rows = Rows();
    auto read = [&](const char* table, const char* columns, std::initializer_list<const char*> fields,
                    QHash<qint32, QList<QStringList>>& into) {
        dao::Recordset rows = db.OpenRecordset(QStringLiteral("SELECT LinkID, %1 FROM %2 ORDER BY LinkID, vno")
                                                   .arg(QLatin1String(columns), QLatin1String(table)),
                                               {}, dao::dbOpenSnapshot);
        TableRead(rows, QLatin1String(table));
        for (; rows && !rows.Eof(); rows.MoveNext()) {
            QStringList values;
            for (const char* f : fields)
                values << Text(rows, QLatin1String(f), false);
            into[DvD20::mdlDBAccess::FieldToLong(rows.Value(0))].append(values);
        }
        Err::Clear();  // a link that cannot be read links to no drawing
    };
    read("tDRAWING_COORDINATEBL", "Latitude, Longitude", {"Latitude", "Longitude"}, m_rows.latLong);
    read("tDRAWING_COORDINATEXY", "ZoneNo, X, Y", {"ZoneNo", "X", "Y"}, m_rows.planar);
    read("tDRAWING_LAYER", "LayerName, LayerNote", {"LayerName", "LayerNote"}, m_rows.layers);
    dao::Recordset reserves = db.OpenRecordset(
        QStringLiteral("SELECT zumenid, Reserve FROM tDRAWING_RESERVE ORDER BY zumenid, vno"), {}, dao::dbOpenSnapshot);
    TableRead(reserves, QStringLiteral("tDRAWING_RESERVE"));
    for (; reserves && !reserves.Eof(); reserves.MoveNext()) {
        const QString reserve = Text(reserves, QStringLiteral("Reserve"));
        if (!reserve.isEmpty())
            m_rows.reserves[DvD20::mdlDBAccess::FieldToLong(reserves.Value(0))] << reserve;
    }
    Err::Clear();  // a key that cannot be read links to no drawing
}

DvXml::Node CExportXMLDRAWING_03::BuildCommon(dao::Database& db) {
    if (m_standardType != 5 && m_standardType != 6)
        return {};
    DvXml::Node common = m_doc.createElement(QStringLiteral("共通情報"));
    Add(common, QStringLiteral("適用要領基準"), mdlStringConv::ConvertDefault(m_upperStandardName), true);
    AppendTargetKosyu(db, common);
    dao::Recordset kosyu =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tDRAWING_KOSYU ORDER BY vno"), {}, dao::dbOpenSnapshot);
    TableRead(kosyu, QStringLiteral("tDRAWING_KOSYU"));
    for (; kosyu && !kosyu.Eof(); kosyu.MoveNext()) {
        const QString value = Text(kosyu, QStringLiteral("AddKosyuValue"), false);
        const QString note = Text(kosyu, QStringLiteral("AddKosyuNote"), false);
        if (value.isEmpty() || note.isEmpty())
            continue;
        DvXml::Node added = m_doc.createElement(QStringLiteral("追加工種"));
        Add(added, QStringLiteral("追加対象工種-数値"), value, true);
        Add(added, QStringLiteral("追加対象工種-概要"), note, true);
        common.appendChild(added);
    }
    dao::Recordset folders =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tDRAWING_FOLDER ORDER BY vno"), {}, dao::dbOpenSnapshot);
    TableRead(folders, QStringLiteral("tDRAWING_FOLDER"));
    for (; folders && !folders.Eof(); folders.MoveNext()) {
        const QString folder = Text(folders, QStringLiteral("SubFolderName"), false);
        const QString note = Text(folders, QStringLiteral("SubFolderNote"), false);
        if (folder.isEmpty() || note.isEmpty())
            continue;
        DvXml::Node sub = m_doc.createElement(QStringLiteral("サブフォルダ"));
        Add(sub, QStringLiteral("追加サブフォルダ名称"), folder, true);
        Add(sub, QStringLiteral("追加サブフォルダ名称の概要"), note, true);
        common.appendChild(sub);
        m_files.Add(QStringLiteral("/DRAWING/") + folder, 0, 2048, 0, QString(), 2);
    }
    return common;
}

void CExportXMLDRAWING_03::AppendTargetKosyu(dao::Database& db, DvXml::Node parent) {
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT DISTINCT TargetKosyu FROM tDRAWING ORDER BY TargetKosyu"), {}, dao::dbOpenSnapshot);
    TableRead(rs, QStringLiteral("tDRAWING"));
    bool any = false;
    for (; rs && !rs.Eof(); rs.MoveNext()) {
        const QString kind = Text(rs, QStringLiteral("TargetKosyu"), false);
        if (kind.isEmpty())
            continue;
        Add(parent, QStringLiteral("対象工種-数値"), kind, true);
        any = true;
    }
    if (!any)
        Add(parent, QStringLiteral("対象工種-数値"), QString(), true);
}

void CExportXMLDRAWING_03::AddDrawingHead(DvXml::Node d, dao::Recordset& rs, const QString& scaleElement) {
    Add(d, QStringLiteral("図面名"), Text(rs, QStringLiteral("ZumenName")), true);
    const QString source = Text(rs, QStringLiteral("ZumenFileName"), false);
    const QString found = FindTaskFile(QStringLiteral("DRAWING"), source);
    AddFileElement(
        d, QStringLiteral("図面ファイル名"), Text(rs, QStringLiteral("OutputFileName")),
        source.isEmpty() ? QString() : (found.isEmpty() ? TaskPath(QStringLiteral("DRAWING"), source) : found), true);
    Add(d, QStringLiteral("作成者名"), Text(rs, QStringLiteral("Maker")), true);
    Add(d, QStringLiteral("図面ファイル作成ソフトウェア名"), Text(rs, QStringLiteral("SoftwareName")), true);
    Add(d, scaleElement, Text(rs, QStringLiteral("ZumenSyakudo")), true);
    Add(d, QStringLiteral("図面番号"), Text(rs, QStringLiteral("ZumenNo")), true);
}

DvXml::Node CExportXMLDRAWING_03::BuildDrawing(dao::Database& /*db*/, dao::Recordset& rs, qint32 zumenId) {
    DvXml::Node d = m_doc.createElement(QStringLiteral("図面情報"));
    AddDrawingHead(d, rs, QStringLiteral("縮尺"));
    Add(d, QStringLiteral("対象工種-数値"), Text(rs, QStringLiteral("TargetKosyu")), true);
    if (m_standardType == 5) {
        DvXml::Node added = m_doc.createElement(QStringLiteral("追加図面種類"));
        Add(added, QStringLiteral("追加図面種類-略語"), Text(rs, QStringLiteral("AddedZumenTypeMark")), false);
        Add(added, QStringLiteral("追加図面種類-概要"), Text(rs, QStringLiteral("AddedZumenTypeNote")), false);
        if (added.hasChildNodes())
            d.appendChild(added);
    }
    Add(d, QStringLiteral("格納サブフォルダ"), Text(rs, QStringLiteral("SubFolder")), false);

    DvXml::Node datum = m_doc.createElement(QStringLiteral("基準点情報"));
    Add(datum, QStringLiteral("測地系"), Text(rs, QStringLiteral("Land")), true);
    auto rowsOf = [&](const QList<QStringList>& rows, const char* element, std::initializer_list<const char*> names,
                      DvXml::Node parent) {
        for (const QStringList& values : rows) {
            DvXml::Node e = m_doc.createElement(QString::fromUtf8(element));
            int i = 0;
            for (const char* name : names)
                Add(e, QString::fromUtf8(name), values.value(i++), false);
            if (e.hasChildNodes())
                parent.appendChild(e);
        }
    };
    rowsOf(m_rows.latLong.value(zumenId), "緯度経度", {"基準点情報緯度", "基準点情報経度"}, datum);
    rowsOf(m_rows.planar.value(zumenId), "平面直角座標",
           {"基準点情報平面直角座標系番号", "基準点情報平面直角座標X座標", "基準点情報平面直角座標Y座標"}, datum);
    d.appendChild(datum);

    DvXml::Node other = m_doc.createElement(QStringLiteral("その他"));
    rowsOf(m_rows.layers.value(zumenId), "新規レイヤ", {"新規レイヤ-略語", "新規レイヤ-概要"}, other);
    Add(other, QStringLiteral("受注者説明文"), Text(rs, QStringLiteral("compnote")), false);
    Add(other, QStringLiteral("発注者説明文"), Text(rs, QStringLiteral("ordernote")), false);
    for (const QString& reserve : m_rows.reserves.value(zumenId))
        Add(other, QStringLiteral("予備"), reserve, true);
    if (other.hasChildNodes())
        d.appendChild(other);
    return d;
}

DvXml::Node CExportXMLDRAWING_03::BuildDrawingOlder(dao::Database& /*db*/, dao::Recordset& rs, qint32 zumenId) {
    DvXml::Node d = m_doc.createElement(QStringLiteral("図面情報"));
    AddDrawingHead(d, rs, QStringLiteral("図面尺度"));
    const char* const place[18][2] = {
        {"起点側測点-n", "PlacePSn"},        {"起点側測点-m", "PlacePSm"},        {"終点側測点-n", "PlacePEn"},
        {"終点側測点-m", "PlacePEm"},        {"起点側距離標-n", "PlaceMSn"},      {"起点側距離標-m", "PlaceMSm"},
        {"終点側距離標-n", "PlaceMEn"},      {"終点側距離標-m", "PlaceMEm"},      {"西側境界座標経度", "PlaceDW"},
        {"東側境界座標経度", "PlaceDE"},     {"北側境界座標緯度", "PlaceDN"},     {"南側境界座標緯度", "PlaceDS"},
        {"平面直角座標系", "PlaceF"},        {"西側境界平面直角座標", "PlaceFW"}, {"東側境界平面直角座標", "PlaceFE"},
        {"北側境界平面直角座標", "PlaceFN"}, {"南側境界平面直角座標", "PlaceFS"}, {"詳細住所", "PlaceAddr"}};
    DvXml::Node p = m_doc.createElement(QStringLiteral("場所情報"));
    for (const auto& f : place)
        Add(p, QString::fromUtf8(f[0]), Text(rs, QLatin1String(f[1])), false);
    if (p.hasChildNodes())
        d.appendChild(p);
    const char* const datum[5][2] = {{"基準点情報緯度", "DatumLatitude"},
                                     {"基準点情報経度", "DatumLongitude"},
                                     {"基準点情報平面直角座標系番号", "DatumFNo"},
                                     {"基準点情報平面直角座標X座標", "DatumFX"},
                                     {"基準点情報平面直角座標Y座標", "DatumFY"}};
    DvXml::Node b = m_doc.createElement(QStringLiteral("基準点情報"));
    for (const auto& f : datum)
        Add(b, QString::fromUtf8(f[0]), Text(rs, QLatin1String(f[1])), false);
    if (b.hasChildNodes())
        d.appendChild(b);
    DvXml::Node other = m_doc.createElement(QStringLiteral("その他"));
    Add(other, QStringLiteral("受注者説明文"), Text(rs, QStringLiteral("compnote")), false);
    Add(other, QStringLiteral("発注者説明文"), Text(rs, QStringLiteral("ordernote")), false);
    Add(other, QStringLiteral("成果品保存場所"), Text(rs, QStringLiteral("storage")), false);
    for (const QString& reserve : m_rows.reserves.value(zumenId))
        Add(other, QStringLiteral("予備"), reserve, true);
    if (other.hasChildNodes())
        d.appendChild(other);
    return d;
}

void CExportXMLDRAWING_03::ListDrawing(dao::Recordset& rs) {
    const QString source = Text(rs, QStringLiteral("ZumenFileName"), false);
    const QString output = Text(rs, QStringLiteral("OutputFileName"), false);
    QString folder = QStringLiteral("DRAWING");
    if (!Older()) {
        const QString sub = Text(rs, QStringLiteral("SubFolder"));
        if (!sub.isEmpty())
            folder += QLatin1Char('/') + sub;
    }
    const QString found = FindTaskFile(QStringLiteral("DRAWING"), source);
    const QString sourcePath = found.isEmpty() ? TaskPath(QStringLiteral("DRAWING"), source) : found;
    const qint64 size = found.isEmpty() ? 0 : TaskFileInfo(found).size();
    const qint32 serial = DvD20::mdlDBAccess::FieldToLong(QVariant(Text(rs, QStringLiteral("ZumenNo"), false)));
    m_files.Add(QLatin1Char('/') + folder + QLatin1Char('/') + output, 1, size, serial, sourcePath, 2);
    m_needSpace += size;
    // Reference images beside P21 and SFC drawings, delivered under the drawing's base name.
    const QString extension = basFileIO::GetExtension(source).toUpper();
    if (extension != QLatin1String("P21") && extension != QLatin1String("SFC"))
        return;
    const QString sourceBase = QFileInfo(source).completeBaseName();
    const QString sourceSub = QFileInfo(QStringLiteral("DRAWING/") + source).path();
    const QString deliveredBase = QFileInfo(output).completeBaseName();
    for (const char* ext : kImageExtensions) {
        const QString image = FindTaskFile(sourceSub, sourceBase + QLatin1String(ext));
        if (image.isEmpty())
            continue;
        m_files.Add(QLatin1Char('/') + folder + QLatin1Char('/') + deliveredBase + QLatin1String(ext), 1,
                    TaskFileInfo(image).size(), serial, image, 2);
    }
}

bool CExportXMLDRAWING_03::SaveXMLDoc(const QString& fileName) {
    if (m_doc.isNull())
        return false;
    return DeliveryXml::SaveDeliveryXml(
        m_doc, fileName, DeliveryXml::EditionFor(DeliveryXml::Part::Drawing, m_standardType), m_exportStyleSheet);
}

}  // namespace DvXMLD2
