#include "datacheck/doccheck/IndexChecker.h"

#include "datacheck/engine/mdlMain.h"
#include "datacheck/engine/mdlXMLDateFormat.h"

namespace DvDCD2 {

const QStringList& IndexChecker::FolderNames() {
    static const QStringList folders = {
        QStringLiteral("報告書フォルダ名"),     QStringLiteral("報告書オリジナルファイルフォルダ名"),
        QStringLiteral("図面フォルダ名"),       QStringLiteral("写真フォルダ名"),
        QStringLiteral("測量データフォルダ名"), QStringLiteral("地質データフォルダ名")};
    return folders;
}

const QStringList& IndexChecker::FixedFolders() {
    static const QStringList fixed = {QStringLiteral("REPORT"), QStringLiteral("REPORT/ORG"), QStringLiteral("DRAWING"),
                                      QStringLiteral("PHOTO"),  QStringLiteral("SURVEY"),     QStringLiteral("BORING")};
    return fixed;
}

void IndexChecker::JudgeLaterSections(const Walk& w) {
    JudgeSection(w, QStringLiteral("施設情報"), false, S("IDSisetuName"), 0);
    JudgeSection(w, QStringLiteral("発注者情報"), AnyOf({"IDOrderName", "IDOrderCode"}), true, 0);
    JudgeSection(w, QStringLiteral("受注者情報"), AnyOf({"IDCompName", "IDCompCode"}), true, 0);
    JudgeSection(w, QStringLiteral("業務情報"),
                 AnyOf({"IDGyomuInfoNaiyo", "IDGyomuInfoCode", "IDGyomuInfoKkeyword", "IDGyomuInfoGaiyo"}), true, 0);
}

void IndexChecker::JudgeReserve(const Walk& w, qint32 item) {
    const QString reserve = QStringLiteral("予備");
    const QStringList* reserves = w.List(reserve);
    if (S("IDReserve") && (!reserves || reserves->isEmpty() || HasEmptyItem(reserves))) {
        AddItemFinding(kTextFinding, Missing(reserve), 0);
    } else if (ContentsCheck() && reserves) {
        for (const QString& text : *reserves)
            CharacterCheck(text, 6, 254, item);
    }
}

void IndexChecker::JudgePeriod(const Walk& w, const QString& name, bool required, qint32 item, qint32& target) {
    if (!JudgeSingle(w, name, required, 9, 10, item))
        return;
    const QString text = w.Text(name);
    if (ContentsCheck() && !text.isEmpty() && !mdlXMLDateFormat::IsHyphenDate(text))
        AddItemFinding(kTextFinding,
                       QStringLiteral("'") + text + QStringLiteral("' は") + name +
                           QStringLiteral("の命名規則に従っていません。"),
                       item);
    qint32 date = 0;
    if (ReadDate(text, date))
        target = date;
}

void IndexChecker::SetWorkName(const QString& text) {
    if (!text.trimmed().isEmpty())
        mdlMain::SetReportWorkName(text);
    else
        mdlMain::SetReportWorkName(m_checkWizard ? QStringLiteral("(業務名称未記入)")
                                                 : QStringLiteral("(業務名称なし)"));
}

void IndexChecker::JudgeSisetuInfo(const DvXml::Node& node, qint32 bytes, qint32 item) {
    const QString name = QStringLiteral("施設名称");
    const Walk w = Collect(node, {name});
    JudgeSingle(w, name, S("IDSisetuName"), 6, bytes, item);
}

void IndexChecker::JudgeOrderInfo(const DvXml::Node& node, qint32 nameBytes, qint32 codeItem) {
    const QString code = QStringLiteral("発注者機関コード");
    const QString name = QStringLiteral("発注者機関事務所名");
    const Walk w = Collect(node, {code, name});
    JudgeSingle(w, code, S("IDOrderCode"), 1, 8, codeItem);
    JudgeSingle(w, name, S("IDOrderName"), 6, nameBytes, codeItem + 1);
}

void IndexChecker::JudgeCompInfo(const DvXml::Node& node, qint32 nameBytes, qint32 codeBytes, qint32 codeItem) {
    const QString name = QStringLiteral("受注者名");
    const QString code = QStringLiteral("受注者コード");
    const Walk w = Collect(node, {name, code});
    JudgeSingle(w, name, S("IDCompName"), 6, nameBytes, codeItem + 1);
    JudgeSingle(w, code, S("IDCompCode"), 1, codeBytes, codeItem);
}

void IndexChecker::JudgeGyomuInfo(const DvXml::Node& node, int keywordClass, qint32 firstItem) {
    const QString naiyo = QStringLiteral("主な業務の内容");
    const QString code = QStringLiteral("業務分野コード");
    const QString keyword = QStringLiteral("業務キーワード");
    const QString gaiyo = QStringLiteral("業務概要");
    const Walk w = Collect(node, {naiyo, code, keyword, gaiyo});
    JudgeSingle(w, naiyo, S("IDGyomuInfoNaiyo"), 1, 1, firstItem);
    JudgeList(w, code, S("IDGyomuInfoCode"), 1, 7, firstItem + 1);
    JudgeList(w, keyword, S("IDGyomuInfoKkeyword"), keywordClass, 20, firstItem + 2);
    JudgeSingle(w, gaiyo, S("IDGyomuInfoGaiyo"), 6, 600, firstItem + 3);
}

}  // namespace DvDCD2
