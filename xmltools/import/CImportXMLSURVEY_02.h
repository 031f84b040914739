#pragma once
// The survey information management file SURVEY/SURVEY.XML (editions 01 and 02, chosen by the
// survey code StandardType: 2 or 3 edition 02, else 01) into the new task: the base information,
// software records, places, survey informations and the others; then the six survey-result files
// (CImportXMLSURV_02, sharing this reader's file list) and the documents of SURVEY/DOC, which are
// listed for copying.
#include "xmltools/import/ImportReaderBase.h"

#include "platform/dao/Dao.h"

namespace DvXMLD2 {

class CImportXMLSURVEY_02 : public ImportReaderBase {
    Q_OBJECT
public:
    QString SurveyFile() const override { return m_surveyFile; }
    void SetSurveyFile(const QString& path) override { m_surveyFile = path; }
    qint32 StandardType() const override { return m_standardType; }
    void SetStandardType(qint32 type) override;
    bool ImportXML() override;

    QString DirKiten() const { return m_dirs[0]; }
    QString DirSuijun() const { return m_dirs[1]; }
    QString DirChikei() const { return m_dirs[2]; }
    QString DirRosen() const { return m_dirs[3]; }
    QString DirKasen() const { return m_dirs[4]; }
    QString DirYouchi() const { return m_dirs[5]; }
    QString DirDoc() const { return m_dirs[6]; }

    // 1 for a document whose name begins with "SPECS", 2 with "MEETS", else 3.
    static qint32 SurveyDocType(const QString& name);

private:
    bool Later() const { return m_standardType == 2 || m_standardType == 3; }
    void ReadRoot(const DvXml::Node& root);
    void ReadBase(const DvXml::Node& element);
    void ReadPlace(const DvXml::Node& element, qint32 id);
    void ReadInfo(const DvXml::Node& element, qint32 id);
    void ReadOthers(const DvXml::Node& element);
    // The survey-result files; False when the user cancelled or a file failed (its findings say why).
    bool ReadResults();
    // False, with a count finding, when the database refused a place or survey information.
    bool StoredEveryRecord();
    // 1 found (path possibly changed), 2 skipped, 0 cancelled.
    qint32 Locate(QString& path);
    void ReadDocuments();
    void Finding(const QString& text) { ErrorLogs().Add(0, 0, 0, kTextFinding, text); }

    QString m_surveyFile;
    qint32 m_standardType = 1;
    bool m_loaded = false;
    QStringList m_root;
    QStringList m_base;
    QStringList m_place;
    QStringList m_area;
    QStringList m_info;
    QStringList m_grade;
    QStringList m_others;
    QString m_dirs[7];
    RecordCount m_places;  // 場所情報 of the file against rows stored
    RecordCount m_infos;   // 測量情報 likewise
    dao::Database m_db;
};

}  // namespace DvXMLD2
