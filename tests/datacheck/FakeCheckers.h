#pragma once
// Stand-in checkers registered under the real class names, recording how the orchestrator drives
// them.
#include "datacheck/engine/CheckerFactory.h"
#include "datacheck/engine/ICheckOwner.h"

#include <QStringList>

#include <functional>

using namespace DvDCD2;

namespace DcTest {

struct DomCall {
    QString className;
    QString fileName;
    qint32 standardType = 0;
    qint32 survCategory = 0;
    bool wizard = false;
    qint32 dateMin = 0;
};

class FakeDom : public ICheckXMLDom {
public:
    FakeDom(QString name, QList<DomCall>* calls, std::function<bool(FakeDom&)> behaviour)
        : m_name(std::move(name)), m_calls(calls), m_behaviour(std::move(behaviour)) {}
    void SetFileName(const QString& path) override { m_call.fileName = path; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override { logs_ = logs; }
    void SetStandardType(qint32 code) override { m_call.standardType = code; }
    void SetSurvCategory(qint32 c) override { m_call.survCategory = c; }
    void SetCheckWizard(bool w) override { m_call.wizard = w; }
    void SetDateMin(qint32 d) override { m_call.dateMin = d; }
    qint32 DateMin() const override { return 20040101; }
    qint32 DateMax() const override { return 20041231; }
    bool Check() override {
        m_call.className = m_name;
        m_calls->append(m_call);
        return m_behaviour ? m_behaviour(*this) : true;
    }
    std::shared_ptr<CSurveyInfos> SurveyInfoDt() const override { return surveyInfo; }
    std::shared_ptr<CSurvInfos> SurvInfoDt() const override { return survInfo; }

    std::shared_ptr<CErrorLogs> logs_;
    std::shared_ptr<CSurveyInfos> surveyInfo;
    std::shared_ptr<CSurvInfos> survInfo = std::make_shared<CSurvInfos>();

private:
    QString m_name;
    QList<DomCall>* m_calls;
    std::function<bool(FakeDom&)> m_behaviour;
    DomCall m_call;
};

class FakePhoto : public ICheckXMLPhoto {
public:
    FakePhoto(QString name, QStringList* calls) : m_name(std::move(name)), m_calls(calls) {}
    void SetPhotoFile(const QString& path) override { m_file = path; }
    void SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) override { m_logs = logs; }
    bool CheckXML() override {
        if (stops) {
            // A finding, then the user's stop in the middle of the records: the edition is not asked.
            m_logs->Add(4, 0, 0, 99, m_name + QStringLiteral(" finding"));
            m_calls->append(m_name + " " + m_file.section('/', -2) + " stopped");
            return false;
        }
        m_refused = askEdition && m_stands && !m_stands(std::nullopt);
        m_calls->append(m_name + " " + m_file.section('/', -2) + (m_refused ? " refused" : ""));
        return !m_refused;
    }
    void SetEditionStands(EditionStands stands) override { m_stands = std::move(stands); }
    bool EditionRefused() const override { return m_refused; }
    bool askEdition = false;  // asks whether the edition stands, as the photo checkers do
    bool stops = false;       // stopped by the user

private:
    QString m_name;
    QStringList* m_calls;
    QString m_file;
    EditionStands m_stands;
    bool m_refused = false;
    std::shared_ptr<CErrorLogs> m_logs;
};

inline void RegisterDom(const QStringList& names, QList<DomCall>* calls,
                        std::function<bool(FakeDom&)> behaviour = nullptr) {
    for (const QString& name : names)
        CheckerFactory::RegisterDom(name, [=] { return std::make_unique<FakeDom>(name, calls, behaviour); });
}

}  // namespace DcTest
