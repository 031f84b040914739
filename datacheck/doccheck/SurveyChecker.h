#pragma once
// The survey-file checker shared by the 2003 and 2004 survey guidelines (SURVEY.XML): base
// information, software (2003), places with their areas, the survey information that steers the
// survey-result checks, and the closing section.
#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/CheckErrTag.h"
#include "datacheck/engine/CSurveyInfo.h"

namespace DvDCD2 {

class SurveyChecker : public CCheckXMLDom {
public:
    std::shared_ptr<CSurveyInfos> SurveyInfoDt() const override { return m_surveyInfoDt; }
    std::shared_ptr<CSurveyInfos> PlaceInfoDt() const override { return m_placeInfoDt; }
    bool Check() override;

protected:
    explicit SurveyChecker(bool edition2004);

    QString RootName() const override { return QStringLiteral("SURVEY"); }
    QString VersionText() const override { return m_2004 ? QStringLiteral("02") : QStringLiteral("01"); }
    bool IsVersionCode(qint32 code) const override { return m_2004 ? (code == 2 || code == 3) : code == 1; }
    qint32 FileTag() const override { return CheckErrTag::SurveyGeneral; }
    bool LookupItem(qint32 item, ItemTag& tag) const override;
    qint32 InfoIdOf(qint32 item) const override;
    void ReadCheckSettings() override;
    void CheckRoot(const DvXml::Node& root) override { CheckXMLDocSurvey(root); }
    bool ContentsCheck() const override { return S("SVContensCheck"); }

private:
    // An item of the edition: the 2003 number or the 2004 number.
    qint32 Item(qint32 item2003, qint32 item2004) const { return m_2004 ? item2004 : item2003; }
    void CheckXMLDocSurvey(const DvXml::Node& node);
    void CheckXMLDocKisoInfo(const DvXml::Node& node);
    void CheckXMLDocBasyoInfo(const DvXml::Node& node);
    void CheckXMLDocAreaInfo(const DvXml::Node& node, CSurveyInfo& record);
    void CheckXMLDocSurveyInfo(const DvXml::Node& node);
    void CheckXMLDocRankAccuracy(const DvXml::Node& node);
    void CheckXMLDocOthers(const DvXml::Node& node);

    bool m_2004;
    std::shared_ptr<CSurveyInfos> m_surveyInfoDt = std::make_shared<CSurveyInfos>();
    std::shared_ptr<CSurveyInfos> m_placeInfoDt = std::make_shared<CSurveyInfos>();
    qint32 m_placeCounter = 0;
    qint32 m_surveyCounter = 0;
};

}  // namespace DvDCD2
