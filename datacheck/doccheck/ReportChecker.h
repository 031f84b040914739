#pragma once
// The report-file checker shared by the 2001 and 2004 editions (REPORT.XML): the walk of the
// report sections, the files they name and the pass over those files.
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/CheckErrTag.h"
#include "datacheck/engine/CFile.h"
#include "datacheck/engine/CReportInfo.h"

namespace DvDCD2 {

class ReportChecker : public CCheckXMLDom {
public:
    std::shared_ptr<CReportInfos> ReportInfoDt() const override { return m_reportInfoDt; }
    bool Check() override;

protected:
    explicit ReportChecker(bool edition2004);

    QString RootName() const override { return QStringLiteral("reportdata"); }
    QString VersionText() const override { return m_2004 ? QStringLiteral("03") : QStringLiteral("02"); }
    bool IsVersionCode(qint32 code) const override {
        return m_2004 ? (code == 4 || code == 5) : (code == 1 || code == 2);
    }
    qint32 FileTag() const override { return CheckErrTag::ReportGeneral; }
    bool LookupItem(qint32 item, ItemTag& tag) const override;
    qint32 InfoIdOf(qint32 item) const override {
        (void)item;
        return m_ordinal;
    }
    void ReadCheckSettings() override;
    void CheckRoot(const DvXml::Node& root) override { CheckXMLDocReportData(root); }
    bool ContentsCheck() const override { return S("REContensCheck"); }

private:
    // The item numbers of the edition.
    struct Items {
        qint32 software, softLeaves, reportFile, name, subTitle, fileName, fileNameJP, soft, sekkei, seika, orgMissing,
            orgName, orgNameJP, orgSoft, others, compNote, reserve, makerTag;
    };
    void CheckXMLDocReportData(const DvXml::Node& node);
    void CheckXMLDocReportFile(const DvXml::Node& node);
    void CheckXMLDocOrgFile(const DvXml::Node& node, CReportInfo& record, qint32 position);
    void CheckXMLDocOthers(const DvXml::Node& node);
    QString GetReportFilePath(const DvXml::Node& node, const QString& folder) const {
        return NamedFilePath(node, folder);
    }
    // The file rule of a file-name element.
    void FileRule(const Walk& w, const QString& element, const QString& path, bool required, qint32 item,
                  bool (*nameRule)(const QString&), bool ruleOn, const QString& label, bool original);
    // The pass over the listed files; false when the user stopped at a prompt.
    bool CheckListedFiles();

    bool m_2004;
    Items m_items;
    std::shared_ptr<CReportInfos> m_reportInfoDt = std::make_shared<CReportInfos>();
    CFiles m_files;
    qint32 m_ordinal = 0;
};

}  // namespace DvDCD2
