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
    // Whether the writer of the drawing edition (standardType) writes DRAWING.XML for the task: it
    // delivers a drawing. The index names the drawing folder only then.
    static bool DeliversDrawings(dao::Database& db, qint32 standardType, bool dataCheck);

protected:
    virtual bool Older() const { return false; }

private:
    // Whether a writer of the older editions (older) or of the 2004 ones for standardType writes its
    // drawings at all.
    static bool KnowsEdition(bool older, qint32 standardType) {
        return older || standardType == 5 || standardType == 6;
    }
    // Whether the current row's drawing is delivered: it has a delivered name the medium can carry as
    // the management file lists it (a data check delivers every drawing). unnamed: it has no name.
    static bool Delivered(dao::Recordset& rs, bool older, bool dataCheck, bool* unnamed = nullptr);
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
