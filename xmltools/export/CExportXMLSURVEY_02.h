#pragma once
// The survey information file SURVEY.XML for every edition of the survey guideline: its basic data
// and folder names, places, one entry per survey work of each class, and notes.
#include "xmltools/export/ExportWriterBase.h"
#include "xmltools/export/SurveyNames.h"

namespace DvXMLD2 {

class CExportXMLSURVEY_02 : public ExportWriterBase {
    Q_OBJECT
public:
    // Also loads the edition's element names.
    void SetStandardType(qint32 v) override;
    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;
    // Whether the writer writes SURVEY.XML: a class has both a survey information and a result. The
    // index names the survey folder only then.
    static bool DeliversWorks(dao::Database& db);

private:
    // A class (0 to 5) with a survey information and a result: its works are written.
    static bool ClassDelivered(dao::Database& db, int classIndex);
    bool Edition2004() const { return m_standardType == 2 || m_standardType == 3; }
    DvXml::Node Element(SurveyNames::Key key);
    void AddPath(DvXml::Node parent, SurveyNames::Key key, const QString& path, bool always);
    QString RegisteredResultPath(dao::Database& db, const QString& resultPath, int classIndex);
    QString RegisteredOtherPath(dao::Database& db, const QString& className);

    SurveyNames::Names m_names;
};

}  // namespace DvXMLD2
