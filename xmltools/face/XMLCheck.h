#pragma once
// The data check of one task: the task's XML files alone are exported into a private folder, the
// data-check library checks that folder, and its events come back as this class's own.
#include "common/IXMLCheck.h"
#include "xmltools/export/IExportOwner.h"

#include <QPointer>
#include <QString>

namespace DvDCD2 {
class DataCheck;
}

namespace DvXMLD2 {

class XMLCheck : public IXMLCheck, public IExportOwner {
    Q_OBJECT
public:
    XMLCheck();
    ~XMLCheck() override;

    qint32 ShowCheckSetting(QObject* modelessOwner) override;
    bool DataChecked() const override;
    void ResetDataCheck() override;
    qint32 ShowCheckList(QObject* modelessOwner, const QString& palam1 = QString(), const QString& palam2 = QString(),
                         qint32 flags1 = 0, qint32 flags2 = 0) override;
    void HideCheckList() override;
    qint32 ErrorLogsCount() const override;
    void Start(const QString& fileName, const QString& palam1 = QString(), const QString& palam2 = QString(),
               qint32 flags1 = 0, qint32 flags2 = 0) override;
    bool LastRunCompleted() const override { return m_lastRunCompleted; }

    // The export's owner.
    void UpdateProgress(float percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    bool QuestionCancel() override;
    qint32 UserDivide() override { return 0; }
    qint32 DiskSize() override { return 2147483647; }
    qint32 SectorSize() override { return 4096; }
    bool Canceled() override { return m_canceled; }
    void SetCanceled(bool v) override { m_canceled = v; }

    qint32 StandardTypeIndexC() const override { return m_codes[0]; }
    void SetStandardTypeIndexC(qint32 v) override { m_codes[0] = v; }
    qint32 StandardTypeIndexD() const override { return m_codes[1]; }
    void SetStandardTypeIndexD(qint32 v) override { m_codes[1] = v; }
    qint32 StandardTypePhoto() const override { return m_codes[2]; }
    void SetStandardTypePhoto(qint32 v) override { m_codes[2] = v; }
    qint32 StandardTypeDrawing() const override { return m_codes[3]; }
    void SetStandardTypeDrawing(qint32 v) override { m_codes[3] = v; }
    qint32 StandardTypeDrawingS() const override { return m_codes[4]; }
    void SetStandardTypeDrawingS(qint32 v) override { m_codes[4] = v; }
    qint32 StandardTypeDrawingF() const override { return m_codes[5]; }
    void SetStandardTypeDrawingF(qint32 v) override { m_codes[5] = v; }
    qint32 StandardTypeSurvey() const override { return m_codes[6]; }
    void SetStandardTypeSurvey(qint32 v) override { m_codes[6] = v; }
    qint32 StandardTypeBoring() const override { return m_codes[7]; }
    void SetStandardTypeBoring(qint32 v) override { m_codes[7] = v; }

    // The messages gathered during the last Start (already shown).
    QString PendingMessage() const { return m_pending; }

    // Removes a folder's files (read-only ones too) and sub-folders, each visited once.
    static void DeleteFolder(const QString& folder);

private:
    bool CreateDataCheck();
    void Append(const QString& text);
    void PushCodes();

    bool m_canceled = false;
    bool m_lastRunCompleted = false;
    QString m_pending;
    qint32 m_codes[8] = {0, 1, 2, 2, 0, 0, 1, 2};
    QPointer<DvDCD2::DataCheck> m_dataCheck;
};

}  // namespace DvXMLD2
