#pragma once
// The readers of the drawing management file DRAWING.XML: edition 02 (CImportXMLDRAWING_02) and 03
// (CImportXMLDRAWING_03). One tDRAWING row per drawing with its reserve, coordinate and layer rows;
// each drawing file and the reference images found beside a P21 or SFC drawing are listed for
// copying into the task's DRAWING folder.
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "xmltools/import/ImportReaderBase.h"

namespace DvXMLD2 {

class CImportXMLDRAWING_02 : public ImportReaderBase {
    Q_OBJECT
public:
    CImportXMLDRAWING_02() : CImportXMLDRAWING_02(false) {}
    QString DrawFile() const override { return m_drawFile; }
    void SetDrawFile(const QString& path) override { m_drawFile = path; }
    bool ImportXML() override;

protected:
    explicit CImportXMLDRAWING_02(bool edition03);

private:
    void ReadRoot(const DvXml::Node& root);
    void ReadSoftware(const DvXml::Node& block);
    void ReadCommon(const DvXml::Node& block);
    void ReadDrawing(const DvXml::Node& block, qint32 n);
    void ReadInto(const DvXml::Node& block, const QStringList& names, const QStringList& fields, dao::Recordset& row);
    void AddRow(const QString& table, const QString& key, const QStringList& fields, const QStringList& values,
                const QList<QPair<QString, qint32>>& numbers);
    // The table's recordset, opened once a run (one opened a row would read the table's rows each
    // time); a recordset that does not open is not kept.
    dao::Recordset TableRows(const QString& table);
    // Returns the name the drawing is stored under (CFiles::AddStored).
    QString ListDrawing(const QString& fileName, const QString& subFolder);

    bool m_03;
    qint32 m_drawingsHeld = 0;    // drawing blocks of the file
    qint32 m_drawingsStored = 0;  // drawing rows the database took
    QString m_drawFile;
    dao::Database m_db;
    QHash<QString, dao::Recordset> m_tables;
    QStringList m_root, m_soft, m_common, m_kosyu, m_folder, m_drawing, m_kind, m_place, m_datum, m_bl, m_xy, m_other,
        m_layer;
};

class CImportXMLDRAWING_03 : public CImportXMLDRAWING_02 {
    Q_OBJECT
public:
    CImportXMLDRAWING_03() : CImportXMLDRAWING_02(true) {}
};

}  // namespace DvXMLD2
