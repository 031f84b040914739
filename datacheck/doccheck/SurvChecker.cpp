#include "datacheck/doccheck/SurvChecker.h"
#include "datacheck/engine/CheckErrTag.h"

#include "datacheck/engine/mdlAppCommon.h"
#include "common/PathRule.h"
#include "datacheck/engine/mdlXMLFileName.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

namespace DvDCD2 {

namespace Tag = CheckErrTag;

SurvChecker::SurvChecker(bool edition2004) : m_2004(edition2004) {}

void SurvChecker::SetSurvCategory(qint32 category) {
    if (category < CheckErrTag::SurveyResultFirstKind || category > CheckErrTag::SurveyResultLastKind)
        return;
    m_fileTag = category;
    m_softwareTag = CheckErrTag::SurveyResultSoftware(category);
    m_resultTag = CheckErrTag::SurveyResultInfo(category);
    m_othersTag = CheckErrTag::SurveyResultOther(category);
}

bool SurvChecker::LookupItem(qint32 item, ItemTag& tag) const {
    const qint32 r = m_resultTag;
    const qint32 o = m_othersTag;
    if (m_2004) {
        static const qint32 subs[] = {0, 0, 1, 2, 3, 4, 5, 6, 16, 0, 14, 15};
        if (item >= 1 && item <= 11)
            tag = {r, subs[item]};
        else if (item >= 12 && item <= 14)
            tag = {o, item - 12};
        else
            return false;
        return true;
    }
    if (item >= 1 && item <= 6)
        tag = {m_softwareTag, item - 1};
    else if (item == 7 || item == 14 || item == 20)
        tag = {r, 0};
    else if (item >= 8 && item <= 13)
        tag = {r, item - 7};
    else if (item >= 15 && item <= 19)
        tag = {r, item - 6};
    else if (item == 21 || item == 22)
        tag = {r, item - 7};
    else if (item >= 23 && item <= 25)
        tag = {o, item - 23};
    else
        return false;
    return true;
}

void SurvChecker::ReadCheckSettings() {
    const QString section = mdlXMLCheckSetting::SurvSection(m_2004 ? 2 : 1);
    ReadSettings(section, QStringLiteral("SSDataCheck"),
                 {{"SSContensCheck", 1},
                  {"SSKubunFolderName", 1},
                  {"SSSeikaFolderName", 1},
                  {"SSSeikaName", 1},
                  {"SSFileType", 1},
                  {"SSFileName", 1}},
                 {{"SSSaikubunFolderName", 0},
                  {"SSRecordFormat", 0},
                  {"SSSoftwareName", 0},
                  {"SSSoftwareVersion", 0},
                  {"SSSoftwareMakerName", 0},
                  {"SSSoftwareMakerAddr", 0},
                  {"SSSoftwareMakerTag", 0},
                  {"SSFileSubTitle", 0},
                  {"SSFileDateCheck", 0},
                  {"SSFileCharacterCheck", 0},
                  {"SSCompNote", 0},
                  {"SSReserve", 0}},
                 false);
}

bool SurvChecker::Check() {
    // A file that cannot be read is not checked further.
    if (!CCheckXMLDom::Check() || !CheckListedFiles())
        AddFinding(m_fileTag, 0, 0, InterruptedNote());
    return true;
}

void SurvChecker::CheckXMLDocSurvData(const DvXml::Node& node) {
    const QString software = QStringLiteral("ソフトウェア情報");
    const QString result = QStringLiteral("測量成果情報");
    const QString others = QStringLiteral("その他");
    const QString makerTag = QStringLiteral("ソフトメーカ用TAG");
    Handlers handlers = {{result, [this](const DvXml::Node& n) { CheckXMLDocSeikaInfo(n); }},
                         {others, [this](const DvXml::Node& n) { CheckXMLDocOthers(n); }}};
    if (!m_2004)
        handlers.append({software, [this](const DvXml::Node& n) { CheckXMLDocSoftwareInfo(n, 2); }});
    const Walk w = Collect(node, m_2004 ? QStringList{makerTag} : QStringList{}, handlers);
    if (!m_2004)
        JudgeSection(w, software, true, true, 1);
    JudgeSection(w, result, true, false, Item(7, 1));
    JudgeSection(w, others, false, true, Item(23, 12));
    if (m_2004)
        CheckMakerTags(w, 128, 15);
}

void SurvChecker::CheckXMLDocSeikaInfo(const DvXml::Node& node) {
    ++m_counter;
    auto added = m_survInfoDt->Add(m_counter);
    auto record = added ? added : std::make_shared<CSurvInfo>();
    const QString kubun = QStringLiteral("測量区分フォルダ名");
    const QString seika = QStringLiteral("測量成果区分フォルダ名");
    const QString saikubun = QStringLiteral("測量細区分フォルダ名");
    const QString name = QStringLiteral("測量成果名称");
    const QString type = QStringLiteral("測量成果ファイル形式");
    const QString format = QStringLiteral("測量成果レコードフォーマット");
    const QString soft = QStringLiteral("測量成果作成ソフトウェア名");
    const QString softInfo = QStringLiteral("測量成果作成ソフトウェア情報");
    const QString fileInfo = QStringLiteral("成果ファイル情報");
    qint32 files = 0;
    // The folder texts are stored as they are met: a file section sees the folders before it.
    Handlers handlers = {{kubun, [&](const DvXml::Node& n) { record->KubunFolder = n.text(); }},
                         {seika, [&](const DvXml::Node& n) { record->SeikaFolder = n.text(); }},
                         {saikubun, [&](const DvXml::Node& n) { record->SaikubunFolder = n.text(); }},
                         {fileInfo, [&](const DvXml::Node& n) { CheckXMLDocSeikaFileInfo(n, *record, ++files); }}};
    if (!m_2004)
        handlers.append({softInfo, [&](const DvXml::Node& n) { CheckXMLDocSeikaSoftInfo(n, *record); }});
    QStringList leaves = {name, type, format};
    if (m_2004)
        leaves.append(soft);
    Walk w = Collect(node, leaves, handlers);
    // The folder elements were taken by their handlers; keep their last texts for the rule.
    for (const DvXml::Node& child : node.childNodes()) {
        if (child.nodeType() == DvXml::NODE_ELEMENT &&
            (child.nodeName() == kubun || child.nodeName() == seika || child.nodeName() == saikubun))
            w.SetText(child.nodeName(), child.text());
    }
    record->SeikaName = w.Text(name);
    record->FileType = w.Text(type);
    record->RecordFormat = w.Text(format);
    if (m_2004)
        record->SoftName = w.Text(soft);
    JudgeSingle(w, kubun, S("SSKubunFolderName"), 2, 8, Item(8, 2));
    JudgeSingle(w, seika, S("SSSeikaFolderName"), 2, 8, Item(9, 3));
    JudgeSingle(w, saikubun, S("SSSaikubunFolderName"), 2, 8, Item(10, 4));
    JudgeSingle(w, name, S("SSSeikaName"), 6, 128, Item(11, 5));
    JudgeSingle(w, type, S("SSFileType"), 3, 12, Item(12, 6));
    JudgeSingle(w, format, S("SSRecordFormat"), 6, 128, Item(13, 7));
    if (m_2004)
        JudgeSingle(w, soft, S("SSSoftwareName"), 6, 128, 8);
    else
        JudgeSection(w, softInfo, false, true, 14);
    JudgeSection(w, fileInfo, true, false, Item(20, 9));
}

void SurvChecker::CheckXMLDocSeikaSoftInfo(const DvXml::Node& node, CSurvInfo& record) {
    struct Row {
        const char* name;
        const char* setting;
        int cls;
        qint32 bytes;
        QString CSurvInfo::*field;
    };
    static const Row rows[] = {
        {"測量成果作成ソフトウェア名", "SSSoftwareName", 6, 128, &CSurvInfo::SoftName},
        {"測量成果作成ソフトウェアバージョン情報", "SSSoftwareVersion", 3, 127, &CSurvInfo::Softversion},
        {"測量成果作成ソフトウェアメーカ名", "SSSoftwareMakerName", 6, 128, &CSurvInfo::SoftMaker},
        {"測量成果作成ソフトウェアメーカ連絡先", "SSSoftwareMakerAddr", 6, 254, &CSurvInfo::SoftMakerAddr},
        {"測量成果作成ソフトウェアメーカ用TAG", "SSSoftwareMakerTag", 6, 128, &CSurvInfo::SoftMakerTag}};
    QStringList names;
    for (const Row& row : rows)
        names.append(QString::fromUtf8(row.name));
    const Walk w = Collect(node, names);
    for (int i = 0; i < 5; ++i) {
        record.*(rows[i].field) = w.Text(names[i]);
        JudgeSingle(w, names[i], S(rows[i].setting), rows[i].cls, rows[i].bytes, 15 + i);
    }
}

QString SurvChecker::GetSeikaFilePath(const DvXml::Node& node, const CSurvInfo& record) const {
    if (!m_checkWizard)
        return NamedFilePath(node, m_folder);
    if (node.text().trimmed().isEmpty())
        return QString();
    QString relative = record.SeikaFolder;
    if (!record.SaikubunFolder.isEmpty())
        relative += QLatin1Char('/') + record.SaikubunFolder;
    return PathRule::JoinInside(m_folder, relative + QLatin1Char('/') + node.text());
}

void SurvChecker::CheckXMLDocSeikaFileInfo(const DvXml::Node& node, CSurvInfo& record, qint32 ordinal) {
    auto info = record.SeikaFileInfo->Add(QString::number(ordinal));
    const QString fileName = QStringLiteral("測量成果ファイル名");
    const QString subTitle = QStringLiteral("測量成果ファイル名副題");
    QString path;
    Walk w = Collect(node, {subTitle}, {{fileName, [&](const DvXml::Node& n) { path = GetSeikaFilePath(n, record); }}});
    for (const DvXml::Node& child : node.childNodes()) {
        if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == fileName)
            w.SetText(fileName, child.text());
    }
    const QString name = w.Text(fileName);
    if (info)
        info->FileName = name;
    const qint32 item = Item(21, 10);
    if (S("SSFileName") && (w.Count(fileName) == 0 || name.isEmpty())) {
        AddItemFinding(kTextFinding, Missing(fileName), item);
    } else if (w.Count(fileName) > 1) {
        AddItemFinding(kTextFinding, Multiple(fileName), item);
    } else {
        if (ContentsCheck())
            CharacterCheck(name, 8, 12, item);
        if ((S("SSDataCheck") || ContentsCheck() || S("SSFileName")) && !mdlXMLFileName::IsSurvFileName(name))
            AddItemFinding(kTextFinding,
                           QStringLiteral("測量成果オリジナルファイル[") + name +
                               QStringLiteral("]はファイル名命名規則に準拠していません。"),
                           item);
        // A name that would leave its folder is never listed: it is reported as not there.
        if (!path.isEmpty() && (m_checkWizard || PathRule::FileExists(path))) {
            if (auto file = AddListedFile(m_files, path)) {
                file->SubFolder = record.SeikaFolder;
                file->SaikubunFolder = record.SaikubunFolder;
                file->FileID = m_counter;
            }
        } else {
            AddItemFinding(kTextFinding, QStringLiteral("ファイル '") + name + QStringLiteral("' が見つかりません。"),
                           item);
        }
    }
    if (info)
        info->FileNameJP = w.Text(subTitle);
    JudgeSingle(w, subTitle, S("SSFileSubTitle"), 6, 128, Item(22, 11));
}

void SurvChecker::CheckXMLDocOthers(const DvXml::Node& node) {
    const QString compNote = QStringLiteral("受注者説明文");
    const QString reserve = QStringLiteral("予備");
    const Walk w = Collect(node, {compNote, reserve});
    JudgeSingle(w, compNote, S("SSCompNote"), 6, 254, Item(24, 13));
    const QStringList* reserves = w.List(reserve);
    if (!reserves && S("SSReserve"))
        AddItemFinding(kTextFinding, Missing(reserve), Item(25, 14));
    if (ContentsCheck() && reserves) {
        for (const QString& text : *reserves)
            CharacterCheck(text, 6, 254, Item(25, 14));
    }
}

bool SurvChecker::CheckListedFiles() {
    for (const auto& file : m_files) {
        const QString labelled = QStringLiteral("測量成果ファイル[") + file->FileName + QStringLiteral("]");
        QString path;
        const Located located = LocateListedFile(*file, path, m_fileTag, 14,
                                                 QStringLiteral("測量成果オリジナルファイル"), m_fileTag, labelled);
        if (located == Located::Stopped)
            return false;
        if (located == Located::Skipped)
            continue;
        if (S("SSFileDateCheck") && OutsidePeriod(LastModifiedYmd(path)))
            AddFinding(m_resultTag, 0, file->FileID,
                       labelled + QStringLiteral("の最終更新日が履行期間内に収まっていません。"));
        if (S("SSFileCharacterCheck"))
            CheckFileContents(path, labelled, m_resultTag, 0, file->FileID);
    }
    return true;
}

}  // namespace DvDCD2
