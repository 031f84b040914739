#include "main/startup/StandardLists.h"

#include "platform/base/VbVal.h"
#include "common/basRegCtrl2.h"

#include <QComboBox>

namespace DvD20::StandardLists {

const QList<Edition>& Editions(int kind) {
    static const QList<Edition> index = {
        {1, QStringLiteral("土木設計業務等の電子納品要領(案) 平成13年8月 国土交通省")},
        {4, QStringLiteral("土木設計業務等の電子納品要領(案) 平成16年6月 国土交通省")},
        {2, QStringLiteral("土木設計業務等の電子納品要領(案) 電気通信設備編 平成15年7月 国土交通省")},
        {5, QStringLiteral("土木設計業務等の電子納品要領(案) 電気通信設備編 平成16年6月 国土交通省")},
    };
    static const QList<Edition> drawing = {
        {2, QStringLiteral("CAD製図基準(案) 平成15年7月 国土交通省")},
        {5, QStringLiteral("CAD製図基準(案) 平成16年6月 国土交通省")},
        {3, QStringLiteral("CAD製図基準(案) 電気通信設備編 平成15年7月 国土交通省")},
        {6, QStringLiteral("CAD製図基準(案) 電気通信設備編 平成16年6月 国土交通省")},
    };
    static const QList<Edition> photo = {
        {2, QStringLiteral("デジタル写真管理情報基準(案) 平成14年7月 国土交通省")},
        {5, QStringLiteral("デジタル写真管理情報基準(案) 平成16年6月 国土交通省")},
        {9, QStringLiteral("デジタル写真管理情報基準(案) 平成18年1月 国土交通省")},
    };
    static const QList<Edition> survey = {
        {1, QStringLiteral("測量成果電子納品要領(案) 平成15年3月 国土交通省")},
        {2, QStringLiteral("測量成果電子納品要領(案) 平成16年6月 国土交通省")},
        {3, QStringLiteral("測量成果電子納品要領(案) 平成16年6月(平成18年9月ガイドライン対応) 国土交通省")},
    };
    static const QList<Edition> boring = {
        {1, QStringLiteral("地質調査資料整理要領(案) 平成14年7月 国土交通省")},
        {2, QStringLiteral("地質調査資料整理要領(案) 平成15年7月 国土交通省")},
    };
    static const QList<Edition> none;
    switch (kind) {
    case skIndexD: return index;
    case skDrawing: return drawing;
    case skPhoto: return photo;
    case skSurvey: return survey;
    case skBoring: return boring;
    default: return none;
    }
}

qint32 DefaultCode(int kind) {
    static const qint32 codes[kKindCount] = {4, 5, 9, 3, 2};
    return kind >= 0 && kind < kKindCount ? codes[kind] : 0;
}

QString DefRuleName(int kind) {
    static const char* names[kKindCount] = {"DefRuleIndexD", "DefRuleDrawing", "DefRulePhoto", "DefRuleSurvey",
                                            "DefRuleBoring"};
    return kind >= 0 && kind < kKindCount ? QString::fromLatin1(names[kind]) : QString();
}

qint32 GetDefRule(int kind) {
    const QVariant value = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), DefRuleName(kind),
                                                      DefaultCode(kind));
    return static_cast<qint32>(VbVal::LongOf(value.toString()));
}

void SaveDefRule(int kind, qint32 code) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), DefRuleName(kind),
                                QString::number(code));
}

QString NoSelectionMessage(int kind, bool wizard) {
    switch (kind) {
    case skIndexD: return QStringLiteral("業務管理等に使用する要領(案)を選択してください。");
    case skDrawing: return QStringLiteral("図面管理に使用する基準(案)を選択してください。");
    case skPhoto: return QStringLiteral("写真管理に使用する基準(案)を選択してください。");
    case skSurvey:
        return wizard ? QStringLiteral("測量成果に使用する基準(案)を選択してください。")
                      : QStringLiteral("測量成果に使用する要領(案)を選択してください。");
    case skBoring:
        return wizard ? QStringLiteral("地質調査に使用する基準(案)を選択してください。")
                      : QStringLiteral("地質調査に使用する要領(案)を選択してください。");
    default: return QString();
    }
}

QString PresetCaption(int preset) {
    switch (preset) {
    case 1: return QStringLiteral("国土交通省 設計・測量・地質調査用");
    case 2: return QStringLiteral("国土交通省 電気通信設備用");
    default: return QString();
    }
}

CodeSet PresetCodes(int preset) {
    if (preset == 1)
        return {4, 5, 9, 3, 2};
    if (preset == 2)
        return {5, 6, 9, 3, 2};
    return {0, 0, 0, 0, 0};
}

int MatchingPreset(const CodeSet& codes) {
    for (int preset = 1; preset <= 2; ++preset)
        if (codes == PresetCodes(preset))
            return preset;
    return 0;
}

void FillList(QComboBox* combo, int kind) {
    if (!combo)
        return;
    combo->clear();
    for (const Edition& edition : Editions(kind))
        combo->addItem(edition.Caption, edition.Code);
}

bool SelectByCode(QComboBox* combo, qint32 code) {
    if (!combo)
        return false;
    const int index = combo->findData(code);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

qint32 SelectedCode(const QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0)
        return 0;
    return combo->currentData().toInt();
}

void FillPresetBox(QComboBox* combo) {
    if (!combo)
        return;
    combo->clear();
    for (int preset = 0; preset <= 2; ++preset)
        combo->addItem(PresetCaption(preset), preset);
    combo->setCurrentIndex(0);
}

}  // namespace DvD20::StandardLists
