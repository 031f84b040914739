#include "datacheck/doccheck/ReportChecker.h"
#include "datacheck/engine/CheckErrTag.h"

#include "datacheck/engine/mdlAppCommon.h"
#include "common/PathRule.h"
#include "datacheck/engine/mdlXMLFileName.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"

namespace DvDCD2 {

namespace Tag = CheckErrTag;

ReportChecker::ReportChecker(bool edition2004) : m_2004(edition2004) {
    if (m_2004)
        m_items = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    else
        m_items = {1, 2, 7, 8, 9, 10, 0, 11, 12, 13, 14, 15, 0, 16, 17, 18, 19, 0};
}

bool ReportChecker::LookupItem(qint32 item, ItemTag& tag) const {
    if (m_2004) {
        static const QHash<qint32, ItemTag> table = {
            {1, {Tag::ReportFile, 0}},     {2, {Tag::ReportFile, 1}},   {3, {Tag::ReportFile, 2}},
            {4, {Tag::ReportFile, 3}},     {5, {Tag::ReportFile, 13}},  {6, {Tag::ReportFile, 4}},
            {7, {Tag::ReportFile, 5}},     {8, {Tag::ReportFile, 6}},   {9, {Tag::ReportFile, 7}},
            {10, {Tag::ReportFile, 9}},    {11, {Tag::ReportFile, 14}}, {12, {Tag::ReportFile, 10}},
            {13, {Tag::ReportFile, 8}},    {14, {Tag::ReportFile, 11}}, {15, {Tag::ReportFile, 12}},
            {16, {Tag::ReportSoftware, 5}}};
        const auto it = table.constFind(item);
        if (it == table.constEnd())
            return false;
        tag = it.value();
        return true;
    }
    static const QHash<qint32, ItemTag> table = {
        {1, {Tag::ReportSoftware, 0}}, {2, {Tag::ReportSoftware, 1}}, {3, {Tag::ReportSoftware, 2}},
        {4, {Tag::ReportSoftware, 3}}, {5, {Tag::ReportSoftware, 4}}, {6, {Tag::ReportSoftware, 5}},
        {7, {Tag::ReportFile, 0}},     {8, {Tag::ReportFile, 1}},     {9, {Tag::ReportFile, 2}},
        {10, {Tag::ReportFile, 3}},    {11, {Tag::ReportFile, 4}},    {12, {Tag::ReportFile, 5}},
        {13, {Tag::ReportFile, 6}},    {14, {Tag::ReportFile, 7}},    {15, {Tag::ReportFile, 9}},
        {16, {Tag::ReportFile, 10}},   {17, {Tag::ReportFile, 8}},    {18, {Tag::ReportFile, 11}},
        {19, {Tag::ReportFile, 12}}};
    const auto it = table.constFind(item);
    if (it == table.constEnd())
        return false;
    tag = it.value();
    return true;
}

void ReportChecker::ReadCheckSettings() {
    const QString section = mdlXMLCheckSetting::ReportSection(m_2004 ? 4 : 1);
    ReadSettings(section, QStringLiteral("REDataCheck"),
                 {{"REContensCheck", 1}, {"REName", 1}, {"REFileName", 1}, {"RESoftwareName", 1}},
                 {{"RESubTitle", 0},
                  {"REFileNameJP", 0},
                  {"RESekkei", 0},
                  {"RESeika", 0},
                  {"REDateCheck", 0},
                  {"REFileCharacterCheck", 0},
                  {"REOrgName", 0},
                  {"REOrgNameJP", 0},
                  {"REOrgSoftwareName", 0},
                  {"REOrgDateCheck", 0},
                  {"REOrgFileCharacterCheck", 0},
                  {"RECompNote", 0},
                  {"REReserve", 0}});
    if (!m_2004) {
        // The 2001 edition has no Japanese file names.
        m_settings.Set(QByteArrayLiteral("REFileNameJP"), false);
        m_settings.Set(QByteArrayLiteral("REOrgNameJP"), false);
    }
}

bool ReportChecker::Check() {
    // A file that cannot be read is not checked further.
    if (!CCheckXMLDom::Check() || !CheckListedFiles())
        AddFinding(Tag::ReportGeneral, 0, 0, InterruptedNote());
    return true;
}

void ReportChecker::CheckXMLDocReportData(const DvXml::Node& node) {
    const QString software = QStringLiteral("ソフトウェア情報");
    const QString reportFile = QStringLiteral("報告書ファイル情報");
    const QString makerTag = QStringLiteral("ソフトメーカ用TAG");
    Handlers handlers = {{reportFile, [this](const DvXml::Node& n) { CheckXMLDocReportFile(n); }}};
    if (!m_2004)
        handlers.append({software, [this](const DvXml::Node& n) { CheckXMLDocSoftwareInfo(n, m_items.softLeaves); }});
    const Walk w = Collect(node, m_2004 ? QStringList{makerTag} : QStringList{}, handlers);
    if (!m_2004)
        JudgeSection(w, software, true, true, m_items.software);
    JudgeSection(w, reportFile, true, false, m_items.reportFile);
    if (m_2004)
        CheckMakerTags(w, 254, m_items.makerTag);
}

void ReportChecker::FileRule(const Walk& w, const QString& element, const QString& path, bool required, qint32 item,
                             bool (*nameRule)(const QString&), bool ruleOn, const QString& label, bool original) {
    const QString name = w.Text(element);
    if (!((w.Count(element) > 0 && !name.isEmpty()) || !required)) {
        AddItemFinding(kTextFinding, Missing(element), item);
        return;
    }
    if (w.Count(element) > 1) {
        AddItemFinding(kTextFinding, Multiple(element), item);
        return;
    }
    if (ContentsCheck())
        CharacterCheck(name, 8, 12, item);
    if (ruleOn && !nameRule(name))
        AddItemFinding(kTextFinding,
                       label + QStringLiteral("[") + name + QStringLiteral("]はファイル名命名規則に準拠していません。"),
                       item);
    // A name that would leave its folder is never listed: it is reported as not there.
    if (!path.isEmpty() && (m_checkWizard || PathRule::FileExists(path))) {
        if (auto file = AddListedFile(m_files, path)) {
            file->FileID = m_ordinal;
            file->RepOrgFlag = original;
        }
    } else {
        AddItemFinding(kTextFinding, QStringLiteral("ファイル '") + name + QStringLiteral("' が見つかりません。"),
                       item);
    }
}

void ReportChecker::CheckXMLDocReportFile(const DvXml::Node& node) {
    ++m_ordinal;
    auto record = m_reportInfoDt->Add(m_ordinal);
    auto info = record ? record : std::make_shared<CReportInfo>();
    const QString name = QStringLiteral("報告書名");
    const QString subTitle = QStringLiteral("報告書副題");
    const QString fileName = QStringLiteral("報告書ファイル名");
    const QString fileNameJP = QStringLiteral("報告書ファイル日本語名");
    const QString soft = QStringLiteral("報告書ファイル作成ソフトウェア名");
    const QString sekkei = QStringLiteral("設計項目");
    const QString seika = QStringLiteral("成果品項目");
    const QString org = QStringLiteral("報告書オリジナルファイル情報");
    const QString others = QStringLiteral("その他");
    QStringList leaves = {name, subTitle, soft, sekkei, seika};
    if (m_2004)
        leaves.append(fileNameJP);
    qint32 orgPosition = 0;
    QString path;
    const Walk w = Collect(node, leaves,
                           {{org, [&](const DvXml::Node& n) { CheckXMLDocOrgFile(n, *info, ++orgPosition); }},
                            {others, [this](const DvXml::Node& n) { CheckXMLDocOthers(n); }},
                            {fileName, [&](const DvXml::Node& n) { path = GetReportFilePath(n, m_folder); }}});
    // The file-name element was taken by its handler; keep its texts for the rule as well.
    Walk files = w;
    for (const DvXml::Node& child : node.childNodes()) {
        if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == fileName)
            files.SetText(fileName, child.text());
    }
    info->Name = w.Text(name);
    info->SubTitle = w.Text(subTitle);
    info->FileName = files.Text(fileName);
    info->FileNameJP = w.Text(fileNameJP);
    info->SoftName = w.Text(soft);
    info->Sekkei = w.Text(sekkei);
    info->Seika = w.Text(seika);

    JudgeSingle(w, name, S("REName"), 6, m_2004 ? 254 : 128, m_items.name);
    JudgeSingle(w, subTitle, S("RESubTitle"), 6, m_2004 ? 254 : 128, m_items.subTitle);
    FileRule(files, fileName, path, S("REFileName"), m_items.fileName, &mdlXMLFileName::IsReportFileName,
             S("REDataCheck") || ContentsCheck() || S("REFileName"), QStringLiteral("報告書ファイル"), false);
    if (m_2004)
        JudgeSingle(w, fileNameJP, S("REFileNameJP"), 6, 254, m_items.fileNameJP);
    JudgeSingle(w, soft, S("RESoftwareName"), 6, 128, m_items.soft);
    JudgeSingle(w, sekkei, S("RESekkei"), 6, 32, m_items.sekkei);
    JudgeSingle(w, seika, S("RESeika"), 6, 32, m_items.seika);
    JudgeSection(w, org, AnyOf({"REOrgName", "REOrgNameJP", "REOrgSoftwareName"}), false, m_items.orgMissing);
    JudgeSection(w, others, false, true, m_items.others);
}

void ReportChecker::CheckXMLDocOrgFile(const DvXml::Node& node, CReportInfo& record, qint32 position) {
    auto org = record.OrgFileInfo->Add(QString::number(position));
    const QString name = QStringLiteral("報告書オリジナルファイル名");
    const QString nameJP = QStringLiteral("報告書オリジナルファイル日本語名");
    const QString soft = QStringLiteral("報告書オリジナルファイル作成ソフトウェア名");
    QStringList leaves = {name, soft};
    if (m_2004)
        leaves.append(nameJP);
    const Walk w = Collect(node, leaves);
    QString path;
    for (const DvXml::Node& child : node.childNodes()) {
        if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == name)
            path = GetReportFilePath(child, m_folder + QStringLiteral("/ORG"));
    }
    if (org) {
        org->FileName = w.Text(name);
        org->FileNameJP = w.Text(nameJP);
        org->SoftwareName = w.Text(soft);
    }
    FileRule(w, name, path, S("REOrgName"), m_items.orgName, &mdlXMLFileName::IsReportOrgFileName,
             S("REDataCheck") || ContentsCheck() || S("REOrgName"), QStringLiteral("報告書オリジナルファイル"), true);
    if (m_2004)
        JudgeSingle(w, nameJP, S("REOrgNameJP"), 6, 254, m_items.orgNameJP);
    JudgeSingle(w, soft, S("REOrgSoftwareName"), 6, m_2004 ? 254 : 128, m_items.orgSoft);
}

void ReportChecker::CheckXMLDocOthers(const DvXml::Node& node) {
    const QString compNote = QStringLiteral("受注者説明文");
    const QString reserve = QStringLiteral("予備");
    const Walk w = Collect(node, {compNote, reserve});
    JudgeSingle(w, compNote, S("RECompNote"), 6, 254, m_items.compNote);
    const QStringList* reserves = w.List(reserve);
    if (S("REReserve") && (!reserves || reserves->isEmpty())) {
        AddItemFinding(kTextFinding, Missing(reserve), m_items.reserve);
    } else if (ContentsCheck() && reserves) {
        for (const QString& text : *reserves)
            CharacterCheck(text, 6, 254, m_items.reserve);
    }
}

bool ReportChecker::CheckListedFiles() {
    for (const auto& file : m_files) {
        const QString label =
            file->RepOrgFlag ? QStringLiteral("報告書オリジナルファイル") : QStringLiteral("報告書ファイル");
        const bool dateCheck = file->RepOrgFlag ? S("REOrgDateCheck") : S("REDateCheck");
        const bool contentCheck = file->RepOrgFlag ? S("REOrgFileCharacterCheck") : S("REFileCharacterCheck");
        const QString labelled = label + QStringLiteral("[") + file->FileName + QStringLiteral("]");
        QString path;
        const Located located = LocateListedFile(*file, path, 29, 3, label, 2, labelled);
        if (located == Located::Stopped)
            return false;
        if (located == Located::Skipped)
            continue;
        if (dateCheck && OutsidePeriod(LastModifiedYmd(path)))
            AddFinding(Tag::ReportFile, 0, file->FileID,
                       labelled + QStringLiteral("の最終更新日が履行期間内に収まっていません。"));
        if (contentCheck)
            CheckFileContents(path, labelled, 29, 0, file->FileID);
    }
    return true;
}

}  // namespace DvDCD2
