#pragma once
// The drawing management file DRAWING.XML: the 2004 editions (codes 5 and 6) and the 2003 editions
// (codes 2 and 3). The delivered names are those the drawing editor stored; the writer lists the
// drawing files, their reference images and the added sub-folders.
#include "xmltools/export/ExportWriterBase.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace DvXMLD2 {

class CExportXMLDRAWING_03 : public ExportWriterBase {
    Q_OBJECT
public:
    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;

protected:
    virtual bool Older() const { return false; }

private:
    // The rows of the drawings' own tables, read once for all drawings: by drawing, each row's values.
    struct Rows {
        QHash<qint32, QList<QStringList>> latLong, planar, layers;
        QHash<qint32, QStringList> reserves;
    };
    void ReadRows(dao::Database& db);
    Rows m_rows;
    DvXml::Node BuildCommon(dao::Database& db);
    void AppendTargetKosyu(dao::Database& db, DvXml::Node parent);
    DvXml::Node BuildDrawing(dao::Database& db, dao::Recordset& rs, qint32 zumenId);
    DvXml::Node BuildDrawingOlder(dao::Database& db, dao::Recordset& rs, qint32 zumenId);
    // The name, file, maker, software, scale (under the edition's element name) and number of a drawing.
    void AddDrawingHead(DvXml::Node d, dao::Recordset& rs, const QString& scaleElement);
    void ListDrawing(dao::Recordset& rs);
};

class CExportXMLDRAWING_02 : public CExportXMLDRAWING_03 {
    Q_OBJECT
public:
    void SetExportStyleSheet(bool) override {}

protected:
    bool Older() const override { return true; }
};

}  // namespace DvXMLD2
