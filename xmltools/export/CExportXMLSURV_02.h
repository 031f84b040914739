#pragma once
// The survey-result file of one survey class (SURV_KTN.XML ... SURV_YCH.XML): one entry per result
// with its delivered files, whose names the writer forms and stores in the task database. The names
// are unique within each delivered folder: results that share a folder and a name prefix share one
// run of serials, in the order the results are walked.
#include "xmltools/export/ExportWriterBase.h"
#include "xmltools/export/SurveyNames.h"

namespace DvXMLD2 {

class CExportXMLSURV_02 : public ExportWriterBase {
    Q_OBJECT
public:
    void SetStandardType(qint32 v) override;
    qint32 SurvResultType() const override { return m_survResultType; }
    void SetSurvResultType(qint32 v) override { m_survResultType = v; }
    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;

    // The delivered name of a result file with serial n; empty when none can be made.
    static QString MakeOutputFileName(const QString& name, const QString& pathMark, const QString& header1,
                                      const QString& header2, qint32 n);
    // What a result's delivered names have before their serial: the class code with the mark, cut to
    // three characters, and the result code cut to two.
    static QString NamePrefix(const QString& pathMark, const QString& header1, const QString& header2);

private:
    bool Edition2004() const { return m_standardType == 2 || m_standardType == 3; }
    SurveyNames::Names m_names;
    qint32 m_survResultType = 0;
};

}  // namespace DvXMLD2
