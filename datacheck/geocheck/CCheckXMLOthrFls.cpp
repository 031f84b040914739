/*
 * Turns each described file into a record, then tests the file itself. The section walk fills
 * m_othrFlsInfoDts and CheckNamedFiles reads it back, so the walk has to come first; with an empty
 * list the file pass does nothing. The record number handed out in the walk is reported again with
 * a date or content finding, which ties that finding to its entry.
 */
#include "datacheck/geocheck/CCheckXMLOthrFls.h"

#include <QCoreApplication>

namespace DvDCD2 {

// The rule table in CheckXMLDocOthrFlsInfo indexes item names 0 to 5, hence six are loaded; of the
// four section names, Sections() handles 1 to 3.
CCheckXMLOthrFls::CCheckXMLOthrFls() : m_othrFlsSectionNames(Names(58001, 4)), m_othrFlsItemNames(Names(58041, 6)) {}

// An edition other than 1 or 2 clears known yet still gets the text 1.00, so the text counts only
// while known is true.
QString CCheckXMLOthrFls::ExpectedVersion(bool& known) const {
    known = m_standardType == 1 || m_standardType == 2;
    return m_standardType == 2 ? QStringLiteral("1.01") : QStringLiteral("1.00");
}

QList<CCheckXMLGeology::Section> CCheckXMLOthrFls::Sections() {
    return {{m_othrFlsSectionNames[1], [this](const DvXml::LegacyElement& e) { return CheckXMLDocSoftInfo(e); }},
            {m_othrFlsSectionNames[2], [this](const DvXml::LegacyElement& e) { return CheckXMLDocOthrFlsInfo(e); }},
            {m_othrFlsSectionNames[3], [this](const DvXml::LegacyElement& e) { return CheckXMLDocComment(e); }}};
}

void CCheckXMLOthrFls::SectionTests(const QHash<QString, int>& counts) {
    StandardSectionTests(counts, m_othrFlsSectionNames, GeologyTag::OthrFlsSoftInfo, GeologyTag::OthrFlsInfo,
                         IsOthrFlsInfoRequired(), GeologyTag::OthrFlsComment, Flag("BTComment", 0));
}

bool CCheckXMLOthrFls::CheckXMLDocSoftInfo(const DvXml::LegacyElement& element) {
    return CheckSoftInfo(element, Flag("BTContensCheck", 1), GeologyTag::OthrFlsSoftInfo);
}

bool CCheckXMLOthrFls::CheckXMLDocComment(const DvXml::LegacyElement& element) {
    return CheckComment(element, Flag("SSContensCheck", 1), Flag("BTComment", 0), GeologyTag::OthrFlsComment);
}

// One required item makes the whole section required. Flag names and defaults have to stay equal
// to those in the rule table of CheckXMLDocOthrFlsInfo, or an absent section and an absent item
// would be judged differently.
bool CCheckXMLOthrFls::IsOthrFlsInfoRequired() const {
    return Flag("BTFileName", 1) || Flag("BTSoftWareName", 1) || Flag("BTSoftWareVersion", 0) ||
           Flag("BTSoftWareMakerName", 0) || Flag("BTFileNaiyo", 1) || Flag("BTOthrsComment", 0);
}

bool CCheckXMLOthrFls::CheckXMLDocOthrFlsInfo(const DvXml::LegacyElement& element) {
    const qint32 tag = GeologyTag::OthrFlsInfo;
    // An empty element takes no number and leaves no record, so CheckNamedFiles never meets it.
    if (element.Children().isNull()) {
        if (IsOthrFlsInfoRequired())
            Add(tag, 0, 0, QStringLiteral("その他電子情報はありません。"));
        return true;
    }
    const bool contents = Flag("BTContensCheck", 1);
    const qint32 id = ++m_lastOthrFlsID;
    // Add can yield null; a spare record then takes the texts so that the rules still run, though
    // it stays out of the list.
    auto added = m_othrFlsInfoDts->Add(id);
    auto record = added ? added : std::make_shared<COthrFlsInfo>();
    auto store = [record](QString COthrFlsInfo::*field) {
        return [record, field](const DvXml::LegacyElement&, const QString& text) { (*record).*field = text; };
    };
    const QStringList& n = m_othrFlsItemNames;
    const QVector<ItemRule> rules = {
        {n[0],
         1,
         Flag("BTFileName", 1),
         {},
         2,
         12,
         false,
         [this, record](const DvXml::LegacyElement& e, const QString& text) {
             KeepFileName(record->FileName, e, text);
         }},
        {n[1], 2, Flag("BTSoftWareName", 1), {}, 6, 128, false, store(&COthrFlsInfo::SoftName)},
        {n[2], 3, Flag("BTSoftWareVersion", 0), {}, 3, 127, false, store(&COthrFlsInfo::Softversion)},
        {n[3], 4, Flag("BTSoftWareMakerName", 0), {}, 6, 128, false, store(&COthrFlsInfo::SoftMaker)},
        {n[4], 5, Flag("BTFileNaiyo", 1), {}, 6, 254, false, store(&COthrFlsInfo::FileNaiyo)},
        {n[5], 6, Flag("BTOthrsComment", 0), {}, 6, 254, false, store(&COthrFlsInfo::Comment)},
    };
    WalkItems(element, rules, tag, id, contents);
    return true;
}

bool CCheckXMLOthrFls::CheckNamedFiles() {
    const bool contentCheck = Flag("BTFileCheckCharacter", 0);
    const bool dateCheck = Flag("BTFileDateCheck", 0);
    if (m_othrFlsInfoDts->Count() == 0)
        return true;
    Status(QStringLiteral("その他電子データファイルをチェックしています..."), QStringLiteral(" "));
    // Lets pending events run, so that the status can be painted before the loop occupies the
    // thread.
    QCoreApplication::processEvents();
    const QString kindText = QStringLiteral("電子データファイル[");
    for (const auto& record : *m_othrFlsInfoDts) {
        if (!Listed(record->FileName))
            continue;
        Status(QString(), record->FileName + QStringLiteral("をチェックしています..."));
        const QString named = kindText + record->FileName + QStringLiteral("]");
        QString path = NamedPath(m_xmlFolder, record->FileName);
        // Cancelling ends the pass with false and leaves the later files untested, whereas a file
        // not found is reported and the loop moves on to the next record.
        switch (LocateFile(path)) {
        case Lookup::Cancelled:
            Add(GeologyTag::OthrFlsFile, 0, 0, named + QStringLiteral("が見つかりません。読み込みを中止しました。"));
            return false;
        case Lookup::NotFound:
            Add(GeologyTag::OthrFlsFile, 0, 0, named + QStringLiteral("が見つかりません。"));
            continue;
        case Lookup::Found: break;
        }
        if (OutsidePeriod(dateCheck, path))
            Add(GeologyTag::OthrFlsInfo, 0, record->OthrFlsID,
                named + QStringLiteral("の最終更新日が履行期間内に収まっていません。"));
        if (contentCheck)
            CheckContents(path, kindText, record->FileName, GeologyTag::OthrFlsInfo, record->OthrFlsID, false);
    }
    return true;
}

}  // namespace DvDCD2
