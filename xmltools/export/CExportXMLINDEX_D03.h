#pragma once
// The index file of the 2004 editions (INDEX_D.XML for code 4, INDEX_ED.XML for code 5): medium
// number and count, the folders of the exported parts and the task's business record.
#include "xmltools/export/ExportWriterBase.h"

namespace DvXMLD2 {

class CExportXMLINDEX_D03 : public ExportWriterBase {
    Q_OBJECT
public:
    qint32 MediaNo() const override { return m_mediaNo; }
    void SetMediaNo(qint32 v) override;
    qint32 NeedMediaCount() const override { return m_needMediaCount; }
    void SetNeedMediaCount(qint32 v) override;
    bool ExportReport() const override { return m_exportReport; }
    void SetExportReport(bool v) override { m_exportReport = v; }
    bool ExportDrawing() const override { return m_exportDrawing; }
    void SetExportDrawing(bool v) override { m_exportDrawing = v; }
    bool ExportPhoto() const override { return m_exportPhoto; }
    void SetExportPhoto(bool v) override { m_exportPhoto = v; }
    bool ExportSurvey() const override { return m_exportSurvey; }
    void SetExportSurvey(bool v) override { m_exportSurvey = v; }
    bool ExportBoring() const override { return m_exportBoring; }
    void SetExportBoring(bool v) override { m_exportBoring = v; }
    void SetDrawingStandardType(qint32 v) override { m_drawingStandardType = v; }
    QStringList NamedFolders() const override;
    bool LeaveOutFolder(const QString& folder) override;

    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;

protected:
    // Sets the text of the n-th child (0-based) of the first section.
    void RewriteMediaElement(int index, qint32 value);
    // The business record sections shared with the older edition.
    DvXml::Node BuildShisetsu(dao::Database& db);
    DvXml::Node BuildOrder(dao::Database& db);
    DvXml::Node BuildComp(dao::Database& db);
    DvXml::Node BuildGyomuInfo(dao::Database& db);

    qint32 m_mediaNo = 0;
    qint32 m_needMediaCount = 0;
    bool m_exportReport = false;
    bool m_exportDrawing = false;
    bool m_exportPhoto = false;
    bool m_exportSurvey = false;
    bool m_exportBoring = false;
    qint32 m_drawingStandardType = 0;

private:
    DvXml::Node BuildKiso(dao::Database& db, dao::Database& photoDb);
    DvXml::Node BuildKenmei(dao::Database& db);
    DvXml::Node BuildPlace(dao::Database& db);
};

// The index file of the 2001 and 2003 editions (codes 1 and 2, and any code other than 4 and 5).
class CExportXMLINDEX_D02 : public CExportXMLINDEX_D03 {
    Q_OBJECT
public:
    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;
    // Every folder element of this edition is always written.
    bool LeaveOutFolder(const QString&) override { return false; }
    // This edition has no style-sheet line.
    void SetExportStyleSheet(bool) override {}
};

}  // namespace DvXMLD2
