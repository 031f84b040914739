#include "main/mainwindow/mdlSendMail.h"

#include "common/PointerHourglass.h"
#include "common/SimpleMapi.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basRegCtrl2.h"
#include "main/items/mdlRuleCommon.h"
#include "main/mainwindow/frmSendMail.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QFileInfo>
#include <QLocale>
#include <optional>

namespace DvD20::mdlSendMail {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

SizeQuestion& Question() {
    static SizeQuestion question;
    return question;
}

qint32 OptionLong(const char* name, qint32 defaultValue) {
    return VbVal::LongOf(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Options"),
                                                    QString::fromLatin1(name),
                                                    QVariant::fromValue<qlonglong>(defaultValue)));
}

QString TextOf(const QVariant& value) { return dao::IsNull(value) ? QString() : value.toString(); }

const QStringList& SurveyClasses() {
    static const QStringList classes = {"kiten", "suijun", "chikei", "rosen", "kasen", "youchi"};
    return classes;
}

// The class and part of one of the eighteen survey result keys; false for another key.
bool SurveyResultKey(const QString& key, QString* surveyClass, QString* part) {
    for (const QString& c : SurveyClasses())
        for (const char* p : {"work", "data", "othrs"})
            if (key == QStringLiteral("survey_") + c + QLatin1Char('_') + QLatin1String(p)) {
                *surveyClass = c;
                *part = QString::fromLatin1(p);
                return true;
            }
    return false;
}

enum class Kind {
    None,
    Report,
    Drawing,
    SurveyResult,
    SurveyDoc,
    Boring,
    CorePic,
    GroundTest,
    Test,
    Othrs
};

Kind KindOf(const QString& key) {
    QString c, p;
    if (key == QLatin1String("report") || key.startsWith(QLatin1String("dirreport")))
        return Kind::Report;
    if (key == QLatin1String("drawing"))
        return Kind::Drawing;
    if (SurveyResultKey(key, &c, &p))
        return Kind::SurveyResult;
    if (key == QLatin1String("survey_doc"))
        return Kind::SurveyDoc;
    if (key == QLatin1String("boring_data") || key.startsWith(QLatin1String("dirboring")))
        return Kind::Boring;
    if (key.startsWith(QLatin1String("corepic")))
        return Kind::CorePic;
    for (const char* prefix : {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"})
        if (key.startsWith(QLatin1String(prefix)))
            return Kind::GroundTest;
    if (key.startsWith(QLatin1String("dirbrgtest")))
        return Kind::Test;
    if (key == QLatin1String("boring_othrs"))
        return Kind::Othrs;
    return Kind::None;
}

const char* ListPrefixOf(Kind kind) {
    switch (kind) {
    case Kind::Report: return "docreport";
    case Kind::Drawing: return "docdrawing";
    case Kind::SurveyResult: return "docsurveyresult";
    case Kind::SurveyDoc: return "docsurveydoc";
    case Kind::Boring: return "docboring";
    case Kind::CorePic: return "doccorepic";
    case Kind::GroundTest: return "docbrgtestinfo";
    case Kind::Test: return "docbrgtstany";
    case Kind::Othrs: return "docbrgothrs";
    case Kind::None: break;
    }
    return "";
}

// The number after a prefix; 0 when the key does not start with it or no number follows.
qint32 IdAfter(const QString& key, const QString& prefix) {
    if (!key.startsWith(prefix))
        return 0;
    return qint32(VbVal::Val(key.mid(prefix.size())));
}

// A registered name is a plain file name: no folder part, no "." or "..", not empty.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

class MailBuilder {
public:
    MailBuilder(mapMessages* messages, qint32 indexEdition, qint32 drawingEdition)
        : messages_(messages), indexEdition_(indexEdition), drawingEdition_(drawingEdition) {}

    QString body;
    qint64 totalBytes = 0;
    qint32 count = 0;

    void Line(const QString& text) { body += text + kCrLf; }

    // Attaches folder/name when it exists (found without regard to case); false when it does not.
    bool Attach(const QString& folder, const QVariant& value) {
        const QString name = TextOf(value);
        if (folder.isEmpty() || !IsPlainName(name))
            return false;
        const QString path = basFileIO::ResolvePathIgnoreCase(folder + QLatin1Char('/') + name);
        if (!basFileExist::FileExists(path))
            return false;
        if (count + 1 >= placeholder_) {
            placeholder_ += 100;
            messages_->SetMsgNoteText(QString(placeholder_, QLatin1Char(' ')));
        }
        messages_->SetAttachmentIndex(count);
        messages_->SetAttachmentPosition(count);
        messages_->SetAttachmentPathName(path);
        totalBytes += QFileInfo(path).size();
        ++count;
        return true;
    }

    void AddBlock(Kind kind, qint32 id, const QString& nodeKey) {
        switch (kind) {
        case Kind::Report: return Report(id);
        case Kind::Drawing: return Drawing(id);
        case Kind::SurveyResult: return SurveyResult(id, nodeKey);
        case Kind::SurveyDoc: return SurveyDoc(id);
        case Kind::Boring: return Boring(id);
        case Kind::CorePic: return CorePic(id);
        case Kind::GroundTest: return GroundTest(id);
        case Kind::Test: return Test(id);
        case Kind::Othrs: return Othrs(id);
        case Kind::None: return;
        }
    }

private:
    static dao::Recordset Rows(qint32 table, const char* idField, qint32 id) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QString(), QString::fromLatin1(idField) + " = ?",
                                                            QString(), false, {id});
        Err::Clear();
        return rs;
    }
    static bool HasRow(const dao::Recordset& rs) { return rs && !rs.Eof(); }
    static QString F(const dao::Recordset& rs, const char* field) {
        const QString text = TextOf(rs.Value(QString::fromLatin1(field)));
        Err::Clear();
        return text;
    }
    static QVariant V(const dao::Recordset& rs, const char* field) {
        const QVariant value = rs.Value(QString::fromLatin1(field));
        Err::Clear();
        return value;
    }

    void Report(qint32 id) {
        dao::Recordset rs = Rows(tnREPORT, "reportid", id);
        if (!HasRow(rs))
            return;
        const bool japaneseNames = indexEdition_ == 4 || indexEdition_ == 5;
        Line(QString());
        Line("報告書名: " + F(rs, "reportname"));
        Line("報告書副題: " + F(rs, "reportsubtitle"));
        if (Attach(mdlDBAccess::GetReportFolder(), V(rs, "reportfilename"))) {
            Line("報告書ファイル名: " + F(rs, "reportfilename"));
            if (japaneseNames)
                Line("報告書ファイル日本語名: " + F(rs, "reportfilenameJP"));
        }
        dao::Recordset org = Rows(tnREPORT_ORGFILES, "reportid", id);
        for (; HasRow(org); org.MoveNext()) {
            Line(QString());
            if (Attach(mdlDBAccess::GetReportOrgFolder(), V(org, "FileName"))) {
                Line("報告書オリジナルファイル名: " + F(org, "FileName"));
                if (japaneseNames)
                    Line("報告書オリジナルファイル日本語名: " + F(org, "FileNameJP"));
                Line("報告書オリジナルファイル作成ソフトバージョン情報: " + F(org, "SoftwareName"));
            }
        }
    }

    void Drawing(qint32 id) {
        dao::Recordset rs = Rows(tnDRAWING, "zumenid", id);
        if (!HasRow(rs))
            return;
        Line(QString());
        if (!Attach(mdlDBAccess::GetDrawingFolder(), V(rs, "ZumenFileName")))
            return;
        Line("図面ファイル名: " + F(rs, "ZumenFileName"));
        Line("図面名: " + F(rs, "ZumenName"));
        Line("図面番号: " + F(rs, "ZumenNo"));
        if (drawingEdition_ == 2 || drawingEdition_ == 3)
            Line("図面尺度: " + F(rs, "ZumenSyakudo"));
        else if (drawingEdition_ == 5 || drawingEdition_ == 6)
            Line("縮尺: " + F(rs, "ZumenSyakudo"));
    }

    void SurveyResult(qint32 id, const QString& nodeKey) {
        dao::Recordset rs = Rows(tnSURV_RESULT_INFO, "infoID", id);
        if (!HasRow(rs))
            return;
        QString surveyClass, part;
        SurveyResultKey(nodeKey, &surveyClass, &part);
        const QString folder =
            mdlDBAccess::GetSurveyFolder().isEmpty()
                ? QString()
                : basFileIO::ResolvePathIgnoreCase(mdlDBAccess::GetSurveyFolder() + QLatin1Char('/') +
                                                   surveyClass.toUpper() + QLatin1Char('/') + part.toUpper());
        Line(QString());
        Line("測量細区分: " + F(rs, "Class_B"));
        Line("測量成果名称: " + F(rs, "SurvResultName"));
        dao::Recordset files = Rows(tnSURV_RESULT_FILES, "infoid", id);
        for (; HasRow(files); files.MoveNext()) {
            Line(QString());
            if (Attach(folder, V(files, "FileName"))) {
                Line("測量成果ファイル名: " + F(files, "FileName"));
                Line("測量成果ファイル名副題: " + F(files, "FileSubTitle"));
            }
        }
    }

    void SurveyDoc(qint32 id) {
        dao::Recordset rs = Rows(tnSURVEY_DOC, "id", id);
        for (; HasRow(rs); rs.MoveNext()) {
            Line(QString());
            if (!Attach(mdlDBAccess::GetSurveyDocFolder(), V(rs, "FileName")))
                continue;
            Line("ファイル名: " + F(rs, "FileName"));
            switch (VbVal::LongOf(V(rs, "SurveyDocType"))) {
            case 1: Line("ドキュメントファイルの種類: 特記仕様書"); break;
            case 2: Line("ドキュメントファイルの種類: 協議書"); break;
            case 3: Line("ドキュメントファイルの種類: 実施報告書"); break;
            default: break;
            }
        }
    }

    void Boring(qint32 id) {
        dao::Recordset rs = Rows(tnBORING, "boringid", id);
        if (!HasRow(rs))
            return;
        Line(QString());
        Line("ボーリング名: " + F(rs, "BoringName"));
        Line("ボーリング連番: " + F(rs, "BoringNo"));
        Line("柱状図区分: " + F(rs, "PillarClass"));
        Line(QString());
        if (Attach(mdlDBAccess::GetBoringLogFolder(), V(rs, "PillarFile")))
            Line("電子柱状図ファイル名: " + F(rs, "PillarFile"));
        Line(QString());
        if (Attach(mdlDBAccess::GetBoringDraFolder(), V(rs, "PillarSFile")))
            Line("電子簡略柱状図ファイル名: " + F(rs, "PillarSFile"));
    }

    void CorePic(qint32 id) {
        dao::Recordset rs = Rows(tnBORING_PIC, "BoringPicID", id);
        if (!HasRow(rs))
            return;
        Line(QString());
        Line("ボーリング名: " + F(rs, "BoringName"));
        Line("ボーリング連番: " + F(rs, "BoringNo"));
        Line(QString());
        if (!Attach(mdlDBAccess::GetBoringPicFolder(), V(rs, "PicFileName")))
            return;
        Line("写真ファイル名: " + F(rs, "PicFileName"));
        switch (VbVal::LongOf(V(rs, "BoringPicType"))) {
        case 1: Line("コア写真の種類: デジタルコア写真(コア写真)"); break;
        case 2: Line("コア写真の種類: デジタルコア写真整理結果(整理されたコア写真)"); break;
        default: break;
        }
        Line("コア上端深度: " + mdlRuleCommon::AddUnitM(F(rs, "topdepth")));
        Line("コア下端深度: " + mdlRuleCommon::AddUnitM(F(rs, "bottomdepth")));
        Line("撮影年月日: " + F(rs, "ShootDate"));
        Line("撮影箇所: " + F(rs, "shootplace"));
    }

    static QString Angle(QString text, bool longitude) {
        if (text.isEmpty())
            return QString();
        QString d, m, s, f;
        if (longitude)
            mdlRuleCommon::SplitLongitude(text, d, m, s, f);
        else
            mdlRuleCommon::SplitLatitude(text, d, m, s, f);
        return d + " 度 " + m + " 分 " + s + "." + f + " 秒";
    }

    void GroundTest(qint32 id) {
        dao::Recordset rs = Rows(tnBORING_GTST, "testid", id);
        if (!HasRow(rs))
            return;
        Line(QString());
        Line("地点名: " + F(rs, "posname"));
        Line("ボーリング交換用データのファイル名: " + F(rs, "BEDFileName"));
        Line("経度: " + Angle(F(rs, "Longitude"), true));
        Line("緯度: " + Angle(F(rs, "Latitude"), false));
        Line("標高: " + mdlRuleCommon::AddUnitM(F(rs, "Altitude")));
    }

    void Test(qint32 id) {
        dao::Recordset rs = Rows(tnBORING_GTST_ANY, "anyid", id);
        if (!HasRow(rs))
            return;
        Line(QString());
        Line("基準番号: " + F(rs, "StandardNo"));
        Line("規格番号: " + F(rs, "RuleNo"));
        Line("試験名称: " + F(rs, "TestName"));
        Line("試験開始年月日: " + F(rs, "TestBegin"));
        Line("試験終了年月日: " + F(rs, "TestEnd"));
        Line(QString());
        if (Attach(mdlDBAccess::GetBoringTestFolder(), V(rs, "TSFileName")))
            Line("電子データシートのファイル名: " + F(rs, "TSFileName"));
        Line(QString());
        if (Attach(mdlDBAccess::GetBoringTestOrgFolder(), V(rs, "ORGFileName")))
            Line("データシート交換用データのファイル名: " + F(rs, "ORGFileName"));
    }

    void Othrs(qint32 id) {
        dao::Recordset rs = Rows(tnBORING_OTHRS_ELECFILES, "id", id);
        if (!HasRow(rs))
            return;
        Line(QString());
        if (!Attach(mdlDBAccess::GetBoringOthrsFolder(), V(rs, "FileName")))
            return;
        Line("電子データファイル名: " + F(rs, "FileName"));
        Line("電子データファイル内容: " + F(rs, "Naiyo"));
    }

    mapMessages* messages_;
    qint32 indexEdition_;
    qint32 drawingEdition_;
    qint32 placeholder_ = 100;
};

// Signs off and gives the logon its kept new-logon switch back.
void SignOff(mapSession* session, bool keptNewSession) {
    session->SignOff();
    session->SetNewSession(keptNewSession);
}

bool AskSize(qint32 limitKB, QWidget* owner) {
    if (Question())
        return Question()(limitKB, owner);
    const QString limit = QLocale(QLocale::English).toString(qlonglong(limitKB));
    return MsgBox::Show(QStringLiteral("添付するファイルの合計が ' ") + limit +
                            QStringLiteral(" KB ' 以上になっています。") + kCrLf + kCrLf +
                            QStringLiteral("メールの送信を続けますか？"),
                        MsgBox::vbYesNo | MsgBox::vbQuestion, QStringLiteral("メール送信"), owner) == MsgBox::vbYes;
}

}  // namespace

QString SubjectOf(const QString& nodeKey) {
    switch (KindOf(nodeKey)) {
    case Kind::Report: return QStringLiteral("報告書情報を送ります");
    case Kind::Drawing: return QStringLiteral("図面情報を送ります");
    case Kind::SurveyResult: return QStringLiteral("測量成果情報を送ります");
    case Kind::SurveyDoc: return QStringLiteral("測量ドキュメント情報を送ります");
    case Kind::Boring: return QStringLiteral("ボーリング情報を送ります");
    case Kind::CorePic: return QStringLiteral("ボーリングコア写真情報を送ります");
    case Kind::GroundTest: return QStringLiteral("土質試験及び地盤調査情報を送ります");
    case Kind::Test: return QStringLiteral("試験情報を送ります");
    case Kind::Othrs: return QStringLiteral("地質その他資料情報を送ります");
    case Kind::None: break;
    }
    return QString();
}

bool BuildMailMessage(const QString& nodeKey, const QStringList& selectedDocKeys, mapSession* session,
                      mapMessages* messages, QWidget* owner) {
    if (!session || !messages)
        return false;
    const bool toAddress = OptionLong("MailToAddress", 1) != 0;
    std::optional<PointerHourglass> hourglass(std::in_place);

    const bool keptNewSession = session->NewSession();
    session->SetNewSession(false);
    session->SetDownLoadMail(false);
    session->SetLogonUI(true);
    if (!session->SignOn()) {
        session->SetNewSession(keptNewSession);
        return false;
    }
    messages->SetSessionID(session->SessionID());
    messages->Compose();
    messages->SetMsgNoteText(QString(100, QLatin1Char(' ')));

    const AppliedStandards editions = mdlDBAccess::GetAppliedStandards();
    Err::Clear();
    MailBuilder mail(messages, editions.IndexD, editions.Drawing);
    QString contactName, contactAddress;
    dao::Recordset work = mdlDBAccess::OpenTableRecordset(tnGYOMU, QString(), QString(), QString(), false);
    Err::Clear();
    if (work && !work.Eof()) {
        mail.Line(QStringLiteral("業務名称: ") + TextOf(work.Value(QStringLiteral("GyomuName"))));
        if (toAddress) {
            contactName = TextOf(work.Value(QStringLiteral("OrderChargeName")));
            contactAddress = TextOf(work.Value(QStringLiteral("OrderChargeEmail")));
        }
        Err::Clear();
    }

    if (nodeKey.isEmpty()) {
        SignOff(session, keptNewSession);
        return false;
    }
    const Kind kind = KindOf(nodeKey);
    messages->SetMsgSubject(SubjectOf(nodeKey));
    const QString prefix = QString::fromLatin1(ListPrefixOf(kind));
    // A single report's or boring's own node describes its item once, whatever the list selection.
    const qint32 nodeId = nodeKey.startsWith(QLatin1String("dirreport"))   ? IdAfter(nodeKey, "dirreport")
                          : nodeKey.startsWith(QLatin1String("dirboring")) ? IdAfter(nodeKey, "dirboring")
                                                                           : 0;
    if (nodeId > 0) {
        mail.AddBlock(kind, nodeId, nodeKey);
    } else if (kind != Kind::None) {
        for (const QString& docKey : selectedDocKeys)
            if (docKey.startsWith(prefix))
                mail.AddBlock(kind, IdAfter(docKey, prefix), nodeKey);
    }

    hourglass.reset();
    if (OptionLong("MailToMessage", 1) != 0) {
        const qint32 limit = OptionLong("MailToAttach", 500);
        if (qint64(limit) * 1024 < mail.totalBytes && !AskSize(limit, owner)) {
            SignOff(session, keptNewSession);
            return false;
        }
    }
    if (toAddress && !contactAddress.trimmed().isEmpty()) {
        messages->SetRecipIndex(0);
        messages->SetRecipType(1);
        messages->SetRecipAddress(QStringLiteral("SMTP:") + contactAddress);
        messages->SetRecipDisplayName(contactName.trimmed().isEmpty() ? contactAddress : contactName);
    }
    messages->SetMsgNoteText(QString(mail.count, QLatin1Char(' ')) + kCrLf + mail.body);
    const bool sent = messages->Send(true);
    SignOff(session, keptNewSession);
    return sent;
}

bool BuildMailMessage(TreeView* tree, ListView* list, mapSession* session, mapMessages* messages) {
    if (!tree || !session || !messages)
        return false;
    TreeNode* node = tree->SelectedItem();
    QStringList keys;
    if (list)
        for (int i = 1; i <= list->ItemCount(); ++i)
            if (ListItem* item = list->Item(i); item && item->Selected())
                keys << item->Key();
    return BuildMailMessage(node ? node->Key() : QString(), keys, session, messages, tree->window());
}

bool SendSelectionMail(TreeView* tree, ListView* list, QWidget* owner) {
    frmSendMail host(owner);
    const bool result = BuildMailMessage(tree, list, host.mapSession_, host.mapMessages_);
    basErrTrap::ShowErrorMessage();
    return result;
}

void SetSizeQuestion(SizeQuestion question) { Question() = std::move(question); }

void RunMailCommand(TreeView* tree, ListView* list, QWidget* window) {
    if (!SendSelectionMail(tree, list, window))
        return;
    window->update();
    window->activateWindow();
}

}  // namespace DvD20::mdlSendMail
