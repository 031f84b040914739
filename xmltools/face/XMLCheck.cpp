#include "xmltools/face/XMLCheck.h"

#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "common/ComponentFactory.h"
#include "common/mdlAppCommon.h"
#include "datacheck/face/DataCheck.h"
#include "xmltools/export/CExportXML.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace DvXMLD2 {

XMLCheck::XMLCheck() = default;

XMLCheck::~XMLCheck() {
    if (m_dataCheck) {
        m_dataCheck->Initialize();
        delete m_dataCheck.data();
    }
}

void XMLCheck::Append(const QString& text) {
    if (!m_pending.isEmpty())
        m_pending += QStringLiteral("\r\n");
    m_pending += text;
}

bool XMLCheck::CreateDataCheck() {
    if (!m_dataCheck) {
        auto* check = ComponentFactory::CreateAs<DvDCD2::DataCheck>(QStringLiteral("DvDCD2.DataCheck"));
        Err::Clear();  // a check that cannot be made is told in the run's box below
        if (check) {
            m_dataCheck = check;
            connect(check, &DvDCD2::DataCheck::UpdateProgress, this, [this](float p) {
                UpdateProgress(p);
                if (m_dataCheck)
                    m_dataCheck->SetCanceled(m_canceled);
            });
            connect(check, &DvDCD2::DataCheck::UpdateStatus, this, [this](const QString& a, const QString& b) {
                UpdateStatus(a, b);
                if (m_dataCheck)
                    m_dataCheck->SetCanceled(m_canceled);
            });
            connect(check, &DvDCD2::DataCheck::QuestionCancel, this,
                    [this](bool& cancel) { cancel = QuestionCancel(); });
            connect(check, &DvDCD2::DataCheck::OutputLog, this, [this](const QString& text) { Append(text); });
            connect(check, &DvDCD2::DataCheck::Jump, this, &IXMLCheck::Jump);
            connect(check, &DvDCD2::DataCheck::ListHide, this, &IXMLCheck::ListHide);
            connect(check, &DvDCD2::DataCheck::StartDataCheck, this, &IXMLCheck::StartDataCheck);
            connect(check, &DvDCD2::DataCheck::SelectStandard, this, &IXMLCheck::SelectStandardDesign);
        }
    }
    if (m_dataCheck)
        return true;
    Append(QStringLiteral("データチェック オブジェクトの作成に失敗しました。"));
    return false;
}

void XMLCheck::PushCodes() {
    m_dataCheck->SetStandardTypeIndexC(m_codes[0]);
    m_dataCheck->SetStandardTypeIndexD(m_codes[1]);
    m_dataCheck->SetStandardTypePhoto(m_codes[2]);
    m_dataCheck->SetStandardTypeDrawing(m_codes[3]);
    m_dataCheck->SetStandardTypeDrawingS(m_codes[4]);
    m_dataCheck->SetStandardTypeDrawingF(m_codes[5]);
    m_dataCheck->SetStandardTypeSurvey(m_codes[6]);
    m_dataCheck->SetStandardTypeBoring(m_codes[7]);
}

qint32 XMLCheck::ShowCheckSetting(QObject* modelessOwner) {
    if (!CreateDataCheck())
        return 0;
    PushCodes();
    return m_dataCheck->ShowCheckSetting(modelessOwner);
}

bool XMLCheck::DataChecked() const { return m_dataCheck && m_dataCheck->DataChecked(); }

void XMLCheck::ResetDataCheck() {
    if (!m_dataCheck) {
        Err::Raise(91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"),
                   QStringLiteral("DvXMLD2"));
        return;
    }
    m_dataCheck->ResetDataCheck();
}

qint32 XMLCheck::ShowCheckList(QObject* modelessOwner, const QString& palam1, const QString& palam2, qint32 flags1,
                               qint32 flags2) {
    if (m_dataCheck)
        m_dataCheck->HideCheckList();
    else if (!CreateDataCheck())
        return 0;
    return m_dataCheck->ShowCheckList(modelessOwner, palam1, palam2, flags1, flags2);
}

void XMLCheck::HideCheckList() {
    if (m_dataCheck)
        m_dataCheck->HideCheckList();
}

qint32 XMLCheck::ErrorLogsCount() const { return m_dataCheck ? m_dataCheck->ErrorLogsCount() : 0; }

void XMLCheck::UpdateProgress(float percentage) {
    bool cancel = false;
    emit IXMLCheck::UpdateProgress(percentage, cancel);
    if (cancel)
        m_canceled = true;
}

void XMLCheck::UpdateStatus(const QString& status1, const QString& status2) {
    bool cancel = false;
    emit IXMLCheck::UpdateStatus(status1, status2, cancel);
    if (cancel)
        m_canceled = true;
}

bool XMLCheck::QuestionCancel() {
    if (!m_canceled)
        return false;
    m_canceled = false;
    const int answer = MsgBox::Show(QStringLiteral("現在データチェックを実行中です。データチェックを中断しますか?"),
                                    MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2,
                                    QStringLiteral("提出データチェック"));
    if (answer != MsgBox::vbYes)
        return false;
    Append(QStringLiteral("ユーザーにより中断されました。"));
    return true;
}

void XMLCheck::Start(const QString& fileName, const QString& palam1, const QString& palam2, qint32 flags1,
                     qint32 flags2) {
    m_pending.clear();
    m_lastRunCompleted = false;
    bool proceed = true;
    if (m_dataCheck)
        m_dataCheck->HideCheckList();
    else
        proceed = CreateDataCheck();

    std::unique_ptr<QTemporaryDir> work;
    if (proceed) {
        CExportXML exporter;
        exporter.SetOwner(this);
        QCoreApplication::processEvents();
        if (!QuestionCancel()) {
            // A private working folder, never a predictable name in the shared temporary folder.
            work = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/DataCheck-XXXXXX"));
            work->setAutoRemove(false);
            if (!work->isValid() || !QFileInfo(work->path()).isDir()) {
                Append(QStringLiteral("作業フォルダを作成できませんでした。"));
            } else {
                QString folder = fileName;
                folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
                exporter.SetKojiFolder(QFileInfo(folder).path());
                exporter.SetSaveFolder(work->path());
                exporter.SetXMLFileOnly(true);
                exporter.SetDataCheck(true);
                const bool exported = exporter.ExportXML();
                // Everything the export says, except that a part has no data.
                for (const auto& record : exporter.ErrorLogs()) {
                    const QString text = record->ShownMessage();
                    if (!text.endsWith(QStringLiteral("の提出データは作成されませんでした。")))
                        Append(text);
                }
                if (exported) {
                    PushCodes();
                    m_dataCheck->Start(work->path(), palam1, palam2, flags1, flags2);
                    m_lastRunCompleted = m_dataCheck && m_dataCheck->LastRunCompleted();
                } else if (m_dataCheck) {
                    m_dataCheck->ResetDataCheck();  // no stale result after a failed or stopped export
                }
            }
        }
    }
    if (!m_pending.isEmpty())
        MsgBox::Show(m_pending, MsgBox::vbInformation, mdlAppCommon::GetTitle());
    if (work && QFileInfo(work->path()).isDir()) {
        DeleteFolder(work->path());
        QDir().rmdir(work->path());
    }
    Err::Clear();  // what went wrong was in the box
    emit Finish();
}

void XMLCheck::DeleteFolder(const QString& folder) {
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolder(entry.filePath());
            QFile::setPermissions(entry.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            dir.rmdir(entry.fileName());
        } else {
            QFile file(entry.filePath());
            if (!file.remove()) {
                file.setPermissions(file.permissions() | QFile::WriteOwner);
                file.remove();
            }
        }
    }
}

}  // namespace DvXMLD2
