#include "datacheck/geocheck/CCheckXMLCorePic.h"

#include "datacheck/doccheck/CCheckXMLDom.h"
#include "datacheck/engine/mdlAppCommon.h"

#include <QCoreApplication>

namespace DvDCD2 {

namespace {

// "?[0123456789]:[0123456789][0123456789]"
bool IsShootTime(const QString& text) {
    auto digit = [&](int i) { return text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); };
    return text.size() == 5 && digit(1) && text.at(2) == QLatin1Char(':') && digit(3) && digit(4);
}

}  // namespace

CCheckXMLCorePic::CCheckXMLCorePic() : m_corePicSectionNames(Names(55501, 4)), m_corePicItemNames(Names(55541, 10)) {}

QString CCheckXMLCorePic::ExpectedVersion(bool& known) const {
    known = true;
    return QStringLiteral("1.00");
}

QList<CCheckXMLGeology::Section> CCheckXMLCorePic::Sections() {
    return {{m_corePicSectionNames[1], [this](const DvXml::LegacyElement& e) { return CheckXMLDocSoftInfo(e); }},
            {m_corePicSectionNames[2], [this](const DvXml::LegacyElement& e) { return CheckXMLDocCorePicInfo(e); }},
            {m_corePicSectionNames[3], [this](const DvXml::LegacyElement& e) { return CheckXMLDocComment(e); }}};
}

void CCheckXMLCorePic::SectionTests(const QHash<QString, int>& counts) {
    StandardSectionTests(counts, m_corePicSectionNames, GeologyTag::CorePicSoftInfo, GeologyTag::CorePicInfo,
                         IsCorePicInfoRequired(), GeologyTag::CorePicComment, Flag("CPComment", 0));
}

bool CCheckXMLCorePic::CheckXMLDocSoftInfo(const DvXml::LegacyElement& element) {
    return CheckSoftInfo(element, Flag("CPContensCheck", 1), GeologyTag::CorePicSoftInfo);
}

bool CCheckXMLCorePic::CheckXMLDocComment(const DvXml::LegacyElement& element) {
    return CheckComment(element, Flag("CPContensCheck", 1), Flag("CPComment", 0), GeologyTag::CorePicComment);
}

bool CCheckXMLCorePic::IsCorePicInfoRequired() const {
    return Flag("CPFileName", 1) || Flag("CPBoringName", 1) || Flag("CPBoringNumber", 1) || Flag("CPUpDepth", 1) ||
           Flag("CPDownDepth", 1) || Flag("CPShootDate", 0) || Flag("CPShootTime", 0) || Flag("CPSshootWeather", 0) ||
           Flag("CPShootPlace", 0) || Flag("CPPicComment", 0);
}

bool CCheckXMLCorePic::CheckXMLDocCorePicInfo(const DvXml::LegacyElement& element) {
    const qint32 tag = GeologyTag::CorePicInfo;
    if (element.Children().isNull()) {
        if (IsCorePicInfoRequired())
            Add(tag, 0, 0, QStringLiteral("コア写真情報はありません。"));
        return true;
    }
    const bool contents = Flag("CPContensCheck", 1);
    const bool dateCheck = Flag("CPDateCheck", 0);
    const qint32 id = ++m_lastCorePicID;
    auto added = m_corePicInfoDts->Add(id);
    auto record = added ? added : std::make_shared<CCorePicInfo>();
    bool isCore = false;
    m_isCorePhoto[id] = false;

    auto store = [](QString CCorePicInfo::*field, std::shared_ptr<CCorePicInfo> r) {
        return [field, r](const DvXml::LegacyElement&, const QString& text) { (*r).*field = text; };
    };
    auto twoDecimals = [this, record, id](QString CCorePicInfo::*field, qint32 sub) {
        return [this, record, id, field, sub](const DvXml::LegacyElement&, const QString& text) {
            (*record).*field = text;
            if (!text.isEmpty() && mdlAppCommon::CountDecimalPlaces(text) != 2)
                Add(tag, sub, id, QStringLiteral("小数点以下が2桁で記入されていません。"));
        };
    };
    auto coreOnly = [&isCore](bool flag) { return [&isCore, flag] { return flag && isCore; }; };

    QVector<ItemRule> rules(10);
    const QStringList& n = m_corePicItemNames;
    rules[0] = {n[0],
                1,
                Flag("CPFileName", 1),
                {},
                2,
                12,
                false,
                [&, record, id](const DvXml::LegacyElement& e, const QString& text) {
                    KeepFileName(record->FileName, e, text);
                    isCore = text.startsWith(QLatin1Char('C'));
                    m_isCorePhoto[id] = isCore;
                }};
    rules[1] = {n[1], 2, Flag("CPBoringName", 1), {}, 6, 128, false, store(&CCorePicInfo::BoringName, record)};
    rules[2] = {n[2], 3, Flag("CPBoringNumber", 1), {}, 1, 4, false, store(&CCorePicInfo::BoringNumber, record)};
    rules[3] = {n[3], 4, Flag("CPUpDepth", 1), {}, 1, 10, false, twoDecimals(&CCorePicInfo::UpDepth, 4)};
    rules[4] = {n[4], 5, Flag("CPDownDepth", 1), {}, 1, 10, false, twoDecimals(&CCorePicInfo::DownDepth, 5)};
    rules[5] = {n[5],
                6,
                false,
                coreOnly(Flag("CPShootDate", 0)),
                3,
                10,
                true,
                [this, record, id, dateCheck](const DvXml::LegacyElement&, const QString& text) {
                    record->ShootDate = text;
                    if (text.isEmpty() || !dateCheck || m_kojiBeginDate <= 0 || m_kojiEndDate <= 0)
                        return;
                    // A text that is no date is outside the period too (never an earlier date's value).
                    qint32 day = 0;
                    CCheckXMLDom::ReadDate(text, day);
                    if (day < m_kojiBeginDate || day > m_kojiEndDate)
                        Add(tag, 6, id, QStringLiteral("撮影年月日が履行期間内に収まっていません。"));
                }};
    rules[6] = {n[6],
                7,
                false,
                coreOnly(Flag("CPShootTime", 0)),
                3,
                5,
                false,
                [this, record, id](const DvXml::LegacyElement&, const QString& text) {
                    record->ShootTime = text;
                    if (!text.isEmpty() && !IsShootTime(text))
                        Add(tag, 7, id, QStringLiteral("撮影時間の書式が不正です。"));
                }};
    rules[7] = {n[7], 8,  false, coreOnly(Flag("CPSshootWeather", 0)),
                4,    40, false, store(&CCorePicInfo::ShootWeather, record)};
    rules[8] = {n[8], 9,   false, coreOnly(Flag("CPShootPlace", 0)),
                6,    254, false, store(&CCorePicInfo::ShootPlace, record)};
    rules[9] = {n[9], 10, Flag("CPPicComment", 0), {}, 6, 254, false, store(&CCorePicInfo::Comment, record)};
    WalkItems(element, rules, tag, id, contents);
    return true;
}

bool CCheckXMLCorePic::CheckNamedFiles() {
    if (m_corePicInfoDts->Count() == 0)
        return true;
    QCoreApplication::processEvents();
    Status(QStringLiteral("デジタルコア写真ファイルをチェックしています..."), QStringLiteral("　"));
    for (const auto& record : *m_corePicInfoDts) {
        if (!CheckPhotoFile(*record))
            return false;
    }
    return true;
}

bool CCheckXMLCorePic::CheckPhotoFile(const CCorePicInfo& record) {
    const bool fileType = Flag("CPFileTypeCheck", 1);
    const bool isCore = m_isCorePhoto.value(record.CorePicID);
    const bool pixels = isCore ? Flag("CPCpixelCheck", 0) : Flag("CPRpixelCheck", 0);
    const qint32 border = isCore ? Long("CPCpicBorderPixel", 200) : Long("CPRpicBorderPixel", 200);
    const bool dateCheck = Flag("CPFileDateCheck", 0);

    Status(QString(), record.FileName + QStringLiteral("をチェックしています..."));
    if (!Listed(record.FileName))
        return true;
    const QString named = (isCore ? QStringLiteral("デジタルコア写真") : QStringLiteral("デジタルコア写真整理結果")) +
                          QStringLiteral("ファイル[") + record.FileName + QStringLiteral("]");
    QString path = NamedPath(m_xmlFolder, record.FileName);
    switch (LocateFile(path)) {
    case Lookup::Cancelled:
        Add(GeologyTag::CorePicFile, 0, 0, named + QStringLiteral("が見つかりません。読み込みを中止しました。"));
        return false;
    case Lookup::NotFound:
        Add(GeologyTag::CorePicFile, 0, 0, named + QStringLiteral("が見つかりません。"));
        return true;
    case Lookup::Found: break;
    }
    const qint32 tag = GeologyTag::CorePicInfo;
    if (OutsidePeriod(dateCheck, path))
        Add(tag, 0, record.CorePicID, named + QStringLiteral("の最終更新日が履行期間内に収まっていません。"));
    CheckImage(path, named, fileType, pixels, border, tag, record.CorePicID);
    return true;
}

}  // namespace DvDCD2
