#include "xmltools/import/CImportXMLDRAWING_03.h"

#include "common/PathRule.h"
#include "platform/base/ErrObject.h"

#include <QCoreApplication>

namespace DvXMLD2 {

namespace {

using ImportText::NextId;
using ImportText::SaveRow;
using ImportText::SetField;
using ImportText::Value;

QStringList Fields(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names)
        list << QLatin1String(name);
    return list;
}

const QStringList kSoftFields =
    Fields({"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr", "SoftMakerTag"});
const QStringList kPlaceFields =
    Fields({"PlacePSn", "PlacePSm", "PlacePEn", "PlacePEm", "PlaceMSn", "PlaceMSm", "PlaceMEn", "PlaceMEm", "PlaceDW",
            "PlaceDE", "PlaceDN", "PlaceDS", "PlaceF", "PlaceFW", "PlaceFE", "PlaceFN", "PlaceFS", "PlaceAddr"});
const QStringList kDatumFields02 = Fields({"DatumLatitude", "DatumLongitude", "DatumFNo", "DatumFX", "DatumFY"});
// The reference images looked for beside a P21 or SFC drawing, in this order.
const char* const kImageExtensions[] = {".TIF", ".JPG", ".JPE", ".BMP", ".DIB", ".GIF", ".PNG"};

}  // namespace

CImportXMLDRAWING_02::CImportXMLDRAWING_02(bool edition03) : m_03(edition03) {
    using ImportText::Names;
    if (m_03) {
        m_root = Names(34001, 34003);
        m_common = Names(34011, 34014);
        m_kosyu = Names(34021, 34022);
        m_folder = Names(34031, 34032);
        m_drawing = Names(34041, 34051);
        m_kind = Names(34061, 34062);
        m_datum = Names(34071, 34073);
        m_bl = Names(34081, 34082);
        m_xy = Names(34091, 34093);
        m_other = Names(34101, 34104);
        m_layer = Names(34111, 34112);
    } else {
        m_root = Names(24001, 24002);
        m_soft = Names(21041, 21045);
        m_drawing = Names(24021, 24029);
        m_place = Names(24041, 24058);
        m_datum = Names(24071, 24075);
        m_other = Names(24091, 24094);
    }
}

bool CImportXMLDRAWING_02::ImportXML() {
    m_db = ImportText::OpenTaskDatabase(DatabaseFile());
    if (!m_db)
        return false;
    if (!m_drawFile.isEmpty() && PathRule::PathExists(m_drawFile)) {
        DvXml::Document doc;
        if (doc.load(m_drawFile)) {
            for (const DvXml::Node& node : doc.childNodes()) {
                if (node.nodeType() == DvXml::NODE_ELEMENT && node.nodeName() == QLatin1String("drawingdata"))
                    ReadRoot(node);
            }
        }
    }
    m_tables.clear();
    m_db = dao::Database();
    // A drawing or another record the database refused would be missing from a task that looked
    // whole.
    const QString file = PathRule::FileNameOf(m_drawFile);
    if (m_drawingsStored < m_drawingsHeld) {
        ErrorLogs().Add(0, 0, 0, kTextFinding,
                        ImportText::RecordCountFinding(QStringLiteral("図面管理ファイル"), file, QStringLiteral("図面"),
                                                       m_drawingsHeld, m_drawingsStored));
        return false;
    }
    return RecordsStored(QStringLiteral("図面管理ファイル"), file);
}

void CImportXMLDRAWING_02::ReadRoot(const DvXml::Node& root) {
    if (ImportText::AttributeNoCase(root, QStringLiteral("DTD_version")) !=
        (m_03 ? QLatin1String("03") : QLatin1String("02")))
        return;
    qint32 n = 0;
    QStringList tags;
    for (const DvXml::Node& child : root.childNodes()) {
        const int at = m_root.indexOf(child.nodeName());
        if (m_03) {
            if (at == 0)
                ReadCommon(child);
            else if (at == 1)
                ReadDrawing(child, ++n);
            else if (at == 2 && !Cut(Value(child)).isEmpty())
                tags << Cut(Value(child));
        } else if (at == 0) {
            ReadSoftware(child);
        } else if (at == 1) {
            ReadDrawing(child, ++n);
        }
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < tags.size(); ++i)
        AddRow(QStringLiteral("tDRAWING_SOFT"), QStringLiteral("ID"), {QStringLiteral("SoftMakerTag")}, {tags.at(i)},
               {{QStringLiteral("vno"), i + 1}});
}

dao::Recordset CImportXMLDRAWING_02::TableRows(const QString& table) {
    if (const auto kept = m_tables.constFind(table); kept != m_tables.constEnd())
        return kept.value();
    dao::Recordset rs = m_db.OpenRecordset(table);
    if (rs)
        m_tables.insert(table, rs);
    return rs;
}

void CImportXMLDRAWING_02::AddRow(const QString& table, const QString& key, const QStringList& fields,
                                  const QStringList& values, const QList<QPair<QString, qint32>>& numbers) {
    dao::Recordset rs = TableRows(table);
    if (!NewRecordRow(rs))
        return;
    if (!key.isEmpty())
        SetField(rs, key, NextId(m_db, table, key));
    for (const auto& number : numbers)
        SetField(rs, number.first, number.second);
    for (int i = 0; i < fields.size(); ++i)
        SetField(rs, fields.at(i), values.value(i));
    SaveRecord(rs);
}

void CImportXMLDRAWING_02::ReadSoftware(const DvXml::Node& block) {
    QStringList values(5);
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_soft.indexOf(child.nodeName());
        if (at >= 0)
            values[at] = Cut(Value(child));
    }
    // The template's key is a plain Long: each row takes the next free value.
    AddRow(QStringLiteral("tDRAWING_SOFT"), QStringLiteral("ID"), kSoftFields, values, {});
}

void CImportXMLDRAWING_02::ReadCommon(const DvXml::Node& block) {
    qint32 k = 0;
    qint32 j = 0;
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_common.indexOf(child.nodeName());
        const bool kosyu = at == 2;
        if (!kosyu && at != 3)
            continue;
        const QStringList& names = kosyu ? m_kosyu : m_folder;
        QStringList values(2);
        for (const DvXml::Node& item : child.childNodes()) {
            const int i = names.indexOf(item.nodeName());
            if (i >= 0)
                values[i] = Cut(Value(item));
        }
        if (kosyu) {
            ++k;
            AddRow(QStringLiteral("tDRAWING_KOSYU"), QString(), Fields({"AddKosyuValue", "AddKosyuNote"}), values,
                   {{QStringLiteral("AddKosyuID"), k}, {QStringLiteral("vno"), k}});
        } else {
            ++j;
            AddRow(QStringLiteral("tDRAWING_FOLDER"), QString(), Fields({"SubFolderName", "SubFolderNote"}), values,
                   {{QStringLiteral("SubFolderID"), j}, {QStringLiteral("vno"), j}});
        }
    }
}

void CImportXMLDRAWING_02::ReadInto(const DvXml::Node& block, const QStringList& names, const QStringList& fields,
                                    dao::Recordset& row) {
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = names.indexOf(child.nodeName());
        if (at >= 0)
            SetField(row, fields.at(at), Cut(Value(child)));
    }
}

void CImportXMLDRAWING_02::ReadDrawing(const DvXml::Node& block, qint32 n) {
    ++m_drawingsHeld;
    dao::Recordset row = TableRows(QStringLiteral("tDRAWING"));
    if (!row || !row.AddNew()) {
        Err::Clear();  // the drawing is counted as held and not stored: the reader fails with the finding
        return;
    }
    SetField(row, QStringLiteral("zumenid"), n);
    SetField(row, QStringLiteral("vno"), n);
    QString fileName;
    QString subFolder;
    QStringList reserves;
    // The plain values by place in the drawing table (empty: a container read below).
    const QStringList plain =
        m_03 ? Fields({"ZumenName", "ZumenFileName", "Maker", "SoftwareName", "ZumenNo", "ZumenSyakudo", "TargetKosyu",
                       "", "SubFolder", "", ""})
             : Fields({"ZumenName", "ZumenFileName", "Maker", "SoftwareName", "ZumenSyakudo", "ZumenNo", "", "", ""});
    const int datumAt = m_03 ? 9 : 7;
    const int otherAt = m_03 ? 10 : 8;
    for (const DvXml::Node& child : block.childNodes()) {
        const int at = m_drawing.indexOf(child.nodeName());
        if (at < 0)
            continue;
        if (!plain.at(at).isEmpty()) {
            const QString value = Cut(Value(child));
            SetField(row, plain.at(at), value);
            if (plain.at(at) == QLatin1String("ZumenFileName")) {
                SetField(row, QStringLiteral("OutputFileName"), value);
                fileName = value;
            } else if (plain.at(at) == QLatin1String("SubFolder")) {
                subFolder = value;
            }
        } else if (!m_03 && at == 6) {
            ReadInto(child, m_place, kPlaceFields, row);
        } else if (m_03 && at == 7) {
            ReadInto(child, m_kind, Fields({"AddedZumenTypeMark", "AddedZumenTypeNote"}), row);
        } else if (at == datumAt && !m_03) {
            ReadInto(child, m_datum, kDatumFields02, row);
        } else if (at == datumAt) {
            qint32 bl = 0;
            qint32 xy = 0;
            for (const DvXml::Node& item : child.childNodes()) {
                const int i = m_datum.indexOf(item.nodeName());
                if (i == 0) {
                    SetField(row, QStringLiteral("Land"), Cut(Value(item)));
                } else if (i == 1 || i == 2) {
                    const QStringList& names = i == 1 ? m_bl : m_xy;
                    QStringList values(names.size());
                    for (const DvXml::Node& v : item.childNodes()) {
                        const int f = names.indexOf(v.nodeName());
                        if (f >= 0)
                            values[f] = Cut(Value(v));
                    }
                    if (i == 1)
                        AddRow(QStringLiteral("tDRAWING_COORDINATEBL"), QStringLiteral("CoordinateBLID"),
                               Fields({"Latitude", "Longitude"}), values,
                               {{QStringLiteral("LinkID"), n}, {QStringLiteral("vno"), ++bl}});
                    else
                        AddRow(QStringLiteral("tDRAWING_COORDINATEXY"), QStringLiteral("CoordinateXYID"),
                               Fields({"ZoneNo", "X", "Y"}), values,
                               {{QStringLiteral("LinkID"), n}, {QStringLiteral("vno"), ++xy}});
                }
            }
        } else if (at == otherAt) {
            // 02: 受注者説明文, 発注者説明文, 成果品保存場所, 予備; 03: 新規レイヤ, 受注者説明文, 発注者説明文, 予備.
            const QStringList notes =
                m_03 ? Fields({"", "compnote", "ordernote", ""}) : Fields({"compnote", "ordernote", "storage", ""});
            qint32 layers = 0;
            for (const DvXml::Node& item : child.childNodes()) {
                const int i = m_other.indexOf(item.nodeName());
                if (i < 0)
                    continue;
                if (i == 3) {
                    const QString value = Cut(Value(item));
                    if (!value.isEmpty())
                        reserves << value;
                } else if (m_03 && i == 0) {
                    QStringList values(2);
                    for (const DvXml::Node& v : item.childNodes()) {
                        const int f = m_layer.indexOf(v.nodeName());
                        if (f >= 0)
                            values[f] = Cut(Value(v));
                    }
                    AddRow(QStringLiteral("tDRAWING_LAYER"), QStringLiteral("LayerID"),
                           Fields({"LayerName", "LayerNote"}), values,
                           {{QStringLiteral("LinkID"), n}, {QStringLiteral("vno"), ++layers}});
                } else {
                    SetField(row, notes.at(i), Cut(Value(item)));
                }
            }
            for (int i = 0; i < reserves.size(); ++i)
                AddRow(QStringLiteral("tDRAWING_RESERVE"), QStringLiteral("ID"), {QStringLiteral("Reserve")},
                       {reserves.at(i)}, {{QStringLiteral("zumenid"), n}, {QStringLiteral("vno"), i + 1}});
            reserves.clear();
        }
    }
    if (!fileName.isEmpty()) {
        const QString stored = ListDrawing(fileName, m_03 ? subFolder : QString());
        if (stored != fileName)
            SetField(row, QStringLiteral("ZumenFileName"), stored);
    }
    if (SaveRow(row))
        ++m_drawingsStored;
}

QString CImportXMLDRAWING_02::ListDrawing(const QString& fileName, const QString& subFolder) {
    const QString source = subFolder.isEmpty() ? QStringLiteral("/DRAWING/") + fileName
                                               : QStringLiteral("/DRAWING/") + subFolder + QLatin1Char('/') + fileName;
    const QString stored = ListStored(QStringLiteral("DRAWING"), fileName, source);
    const int dot = source.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : source.mid(dot + 1);
    if (extension.compare(QLatin1String("P21"), Qt::CaseInsensitive) != 0 &&
        extension.compare(QLatin1String("SFC"), Qt::CaseInsensitive) != 0)
        return stored;
    const QString folder = ImportText::FolderOf(source);
    const QString name = PathRule::FileNameOf(fileName);
    const int nameDot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = nameDot < 0 ? name : name.left(nameDot);
    // A drawing's pictures go with its stored name, so that a renamed drawing keeps them.
    const QString storedName = PathRule::FileNameOf(stored);
    const int storedDot = storedName.lastIndexOf(QLatin1Char('.'));
    const QString storedBase = storedDot < 0 ? storedName : storedName.left(storedDot);
    const QString mediumRoot = ImportText::FolderOf(ImportText::FolderOf(m_drawFile));
    for (const char* ext : kImageExtensions) {
        const QString imageSource = folder + QLatin1Char('/') + base + QLatin1String(ext);
        // Probed only inside the medium: a name that leads out counts as missing.
        const QString onMedium = PathRule::JoinInside(mediumRoot, ImportText::Relative(imageSource));
        if (ImportText::ExistingFile(onMedium).isEmpty())
            continue;
        ListStored(QStringLiteral("DRAWING"), storedBase + QLatin1String(ext), imageSource);
    }
    return stored;
}

}  // namespace DvXMLD2
