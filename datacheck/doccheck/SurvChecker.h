#pragma once
// The survey-result checker shared by the 2003 and 2004 survey guidelines (SURV_KTN.XML and its
// sisters, root SURV_DATA): the result records, the result files they name and the pass over
// those files. The finding categories follow the survey kind (SurvCategory 6 to 11).
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/CFile.h"
#include "datacheck/engine/CSurvInfo.h"

namespace DvDCD2 {

class SurvChecker : public CCheckXMLDom {
public:
    void SetSurvCategory(qint32 category) override;
    std::shared_ptr<CSurvInfos> SurvInfoDt() const override { return m_survInfoDt; }
    bool Check() override;

protected:
    explicit SurvChecker(bool edition2004);

    QString RootName() const override { return QStringLiteral("SURV_DATA"); }
    QString VersionText() const override { return m_2004 ? QStringLiteral("02") : QStringLiteral("01"); }
    bool IsVersionCode(qint32 code) const override { return m_2004 ? (code == 2 || code == 3) : code == 1; }
    qint32 FileTag() const override { return m_fileTag; }
    bool LookupItem(qint32 item, ItemTag& tag) const override;
    qint32 InfoIdOf(qint32 item) const override {
        (void)item;
        return m_counter;
    }
    void ReadCheckSettings() override;
    void CheckRoot(const DvXml::Node& root) override { CheckXMLDocSurvData(root); }
    bool ContentsCheck() const override { return S("SSContensCheck"); }

private:
    qint32 Item(qint32 item2003, qint32 item2004) const { return m_2004 ? item2004 : item2003; }
    void CheckXMLDocSurvData(const DvXml::Node& node);
    void CheckXMLDocSeikaInfo(const DvXml::Node& node);
    void CheckXMLDocSeikaSoftInfo(const DvXml::Node& node, CSurvInfo& record);
    void CheckXMLDocSeikaFileInfo(const DvXml::Node& node, CSurvInfo& record, qint32 ordinal);
    void CheckXMLDocOthers(const DvXml::Node& node);
    // The full path of a result file: in the wizard setting the result folders below the folder of
    // the management file joined with the name (empty when it would leave that folder), else the
    // source path the check copy wrote as the element's comment.
    QString GetSeikaFilePath(const DvXml::Node& node, const CSurvInfo& record) const;
    bool CheckListedFiles();

    bool m_2004;
    qint32 m_fileTag = 0;
    qint32 m_softwareTag = 0;
    qint32 m_resultTag = 0;
    qint32 m_othersTag = 0;
    std::shared_ptr<CSurvInfos> m_survInfoDt = std::make_shared<CSurvInfos>();
    CFiles m_files;
    qint32 m_counter = 0;
};

}  // namespace DvDCD2
