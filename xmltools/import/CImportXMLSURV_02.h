#pragma once
// One survey-result management file (SURVEY/<class>/SURV_*.XML) of the survey class
// SurvResultType (0 基準点測量 ... 5 用地測量) into the new task: the software records, the survey
// results with their files, the others. A file's name gives its result the naming codes of the
// survey master's naming table (tSurveyResult); a name the table does not know is kept without codes,
// with a note; while that table has no row with codes, every name is taken as it stands and the
// reader says so once.
#include "xmltools/import/ImportReaderBase.h"

#include "platform/dao/Dao.h"

#include <array>

namespace DvXMLD2 {

class CImportXMLSURV_02 : public ImportReaderBase {
    Q_OBJECT
public:
    QString SurvFile() const override { return m_survFile; }
    void SetSurvFile(const QString& path) override { m_survFile = path; }
    qint32 StandardType() const override { return m_standardType; }
    void SetStandardType(qint32 type) override;
    qint32 SurvResultType() const override { return m_type; }
    void SetSurvResultType(qint32 type) override { m_type = type; }
    bool ImportXML() override;

    // The marks of a file name: class code, result code, the sixth to eighth characters and the
    // class note of its naming row; pathMark is the result's sub-class mark. False when the master
    // cannot be read; NameAccepted tells whether the file is taken (a name the table does not know is
    // taken without codes).
    bool ImportXMLDocInfoFileName(const QString& name, const QString& pathMark, std::array<QString, 4>& marks);
    bool NameAccepted() const { return m_nameAccepted; }

private:
    bool Later() const { return m_standardType == 2 || m_standardType == 3; }
    void ReadRoot(const DvXml::Node& root);
    void ReadResult(const DvXml::Node& element, qint32 vno);
    void ReadOthers(const DvXml::Node& element);
    void Finding(const QString& text) { ErrorLogs().Add(0, 0, 0, kTextFinding, text); }
    // Clears the marks of a name taken without naming codes, keeping the path mark it carries.
    void TakeWithoutCodes(const QString& name, std::array<QString, 4>& marks);

    QString m_survFile;
    qint32 m_standardType = 0;
    qint32 m_type = 0;
    bool m_loaded = false;
    bool m_nameAccepted = false;
    bool m_nameUnknown = false;  // the latest name was not in a naming table that has codes
    bool m_uncheckedNoted = false;
    QString m_nameMark;  // the path mark the latest name carries where the table has no naming codes
    QStringList m_root;
    QStringList m_result;
    QStringList m_resultSoft;
    QStringList m_fileInfo;
    QStringList m_others;
    RecordCount m_results;  // survey results of the file against rows stored
    dao::Database m_db;
};

}  // namespace DvXMLD2
