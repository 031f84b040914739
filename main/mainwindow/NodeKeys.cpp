#include "main/mainwindow/NodeKeys.h"

#include "main/items/mdlRuleBoring.h"

#include <QStringList>
#include <algorithm>

namespace DvD20::NodeKeys {

namespace {
const QStringList kClassWords = {QStringLiteral("kiten"), QStringLiteral("suijun"), QStringLiteral("chikei"),
                                 QStringLiteral("rosen"), QStringLiteral("kasen"),  QStringLiteral("youchi")};
const QStringList kResultWords = {QStringLiteral("work"), QStringLiteral("data"), QStringLiteral("othrs")};

}  // namespace

bool InKeys(const QString& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

bool Has(const QString& key, const QString& prefix) { return key.startsWith(prefix, Qt::CaseSensitive); }

qint32 IdAfter(const QString& key, const QString& prefix) {
    if (!Has(key, prefix))
        return 0;
    bool ok = false;
    const qint32 id = key.mid(prefix.size()).trimmed().toInt(&ok);
    return ok ? id : 0;
}

QString ClassWord(int surveyClass) {
    return surveyClass >= 1 && surveyClass <= 6 ? kClassWords[surveyClass - 1] : QString();
}
QString ResultWord(int resultKind) {
    return resultKind >= 1 && resultKind <= 3 ? kResultWords[resultKind - 1] : QString();
}

int SurveyClassOf(const QString& key, const QString& suffix) {
    for (int c = 1; c <= 6; ++c)
        if (key == QStringLiteral("survey_") + kClassWords[c - 1] + suffix)
            return c;
    return 0;
}

bool ResultFolderOf(const QString& key, int* surveyClass, int* resultKind) {
    for (int r = 1; r <= 3; ++r) {
        const int c = SurveyClassOf(key, QLatin1Char('_') + kResultWords[r - 1]);
        if (c) {
            if (surveyClass)
                *surveyClass = c;
            if (resultKind)
                *resultKind = r;
            return true;
        }
    }
    return false;
}

QString DataFormWord(const QString& key) {
    static const QStringList words = [] {
        QStringList list;
        for (const auto& form : mdlRuleBoring::DataForms())
            list << form.Word;
        // "core_g1s" before "core_g1": longer words first.
        std::stable_sort(list.begin(), list.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return list;
    }();
    for (const QString& word : words)
        if (Has(key, word))
            return word;
    return QString();
}

bool ReadEditKind(const QString& data, qint32* kind) {
    const QString t = data.trimmed();
    bool ok = false;
    qint64 value = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        value = static_cast<qint32>(digits.toUInt(&ok, 16));
    } else {
        value = t.toLongLong(&ok);
        if (ok && (value < INT32_MIN || value > INT32_MAX))
            ok = false;
    }
    if (!ok)
        return false;
    if (kind)
        *kind = static_cast<qint32>(value);
    return true;
}

bool InClipboardSet(qint32 kind) {
    const quint32 u = static_cast<quint32>(kind);
    if (kind >= 0)
        return true;
    return (u >= 0x80000001u && u <= 0x80000005u) || u == 0x8000000Cu || (u >= 0x80001001u && u <= 0x8000100Du) ||
           u == 0x80001011u || (u >= 0x80001014u && u <= 0x80001017u);
}

bool InEmptyingSet(qint32 kind) { return InClipboardSet(kind) || static_cast<quint32>(kind) == 0x80000006u; }

QVector<qint32> OrderMap(const QVector<qint32>& ids, bool* changed) {
    qint32 m = static_cast<qint32>(ids.size());
    for (qint32 id : ids)
        m = std::max(m, id);
    QVector<qint32> map(m + 1, 0);
    QVector<qint32> sorted;
    sorted.reserve(ids.size());
    for (qint32 id : ids)
        if (id >= 1)
            sorted << id;
    std::sort(sorted.begin(), sorted.end());
    bool differs = false;
    int k = 0;
    for (qint32 id : ids) {
        if (id < 1 || id > m)
            continue;  // a row without a valid id gets no entry
        map[id] = sorted[k++];
        if (map[id] != id)
            differs = true;
    }
    if (changed)
        *changed = differs;
    return map;
}

long HintEntry(const QString& key, bool forList) {
    if (key == QLatin1String("root"))
        return 40010;
    if (key == QLatin1String("report") || Has(key, QStringLiteral("dirreport")))
        return 40060;
    if (key == QLatin1String("drawing") || Has(key, QStringLiteral("dirdrawing")))
        return 40061;
    if (InKeys(key, {"survey", "survey_base"}))
        return 40070;
    if (key == QLatin1String("survey_place"))
        return 40071;
    if (int c = SurveyClassOf(key))
        return 40079 + c;
    if (int c = SurveyClassOf(key, QStringLiteral("_list")))
        return 40079 + c;
    int c = 0, r = 0;
    if (ResultFolderOf(key, &c, &r))
        return 40080 + 10 * r + (c - 1);
    if (int c2 = SurveyClassOf(key, QStringLiteral("_comment")))
        return 40119 + c2;
    if (key == QLatin1String("survey_doc"))
        return 40130;
    if (key == QLatin1String("boring"))
        return 40140;
    if (key == QLatin1String("boring_data"))
        return 40141;
    if (key == QLatin1String("boring_data_comment"))
        return 40142;
    if (Has(key, QStringLiteral("dirboring")))
        return 40143;
    if (Has(key, QStringLiteral("brginfo")))
        return 40144;
    if (Has(key, QStringLiteral("coreinfo")))
        return 40145;
    if (Has(key, QStringLiteral("corepic")))
        return 40146;
    const QString word = DataFormWord(key);
    if (!word.isEmpty()) {
        if (forList)
            return 40001;
        const auto& forms = mdlRuleBoring::DataForms();
        for (size_t i = 0; i < forms.size(); ++i)
            if (forms[i].Word == word)
                return 40180 + static_cast<long>(i);
    }
    if (key == QLatin1String("boring_gtst"))
        return 40150;
    if (key == QLatin1String("boring_gtst_brg"))
        return 40151;
    if (key == QLatin1String("boring_gtst_bra"))
        return 40152;
    if (key == QLatin1String("boring_gtst_sit"))
        return 40153;
    if (Has(key, QStringLiteral("dirbrgtest")) || Has(key, QStringLiteral("dirbrgtstany")))
        return 40154;
    if (key == QLatin1String("boring_gtst_comment"))
        return 40155;
    if (key == QLatin1String("boring_list"))
        return 40160;
    if (key == QLatin1String("boring_list_title"))
        return 40161;
    if (key == QLatin1String("boring_list_result"))
        return 40162;
    if (key == QLatin1String("boring_list_comment"))
        return 40163;
    if (key == QLatin1String("boring_othrs"))
        return 40170;
    if (key == QLatin1String("boring_othrs_comment"))
        return 40171;
    return 40001;
}

int PaneSetFor(const QString& key) {
    if (key == QLatin1String("report"))
        return 7;
    if (Has(key, QStringLiteral("dirreport")))
        return 6;
    if (key == QLatin1String("drawing"))
        return 3;
    if (InKeys(key, {"survey", "survey_base"}))
        return 2;
    if (key == QLatin1String("survey_place"))
        return 3;
    if (SurveyClassOf(key) || SurveyClassOf(key, QStringLiteral("_list")))
        return 3;
    if (ResultFolderOf(key))
        return 7;
    if (SurveyClassOf(key, QStringLiteral("_comment")))
        return 2;
    if (key == QLatin1String("survey_doc"))
        return 1;
    if (key == QLatin1String("boring_data"))
        return 3;
    if (key == QLatin1String("boring_data_comment") || Has(key, QStringLiteral("dirboring")) ||
        Has(key, QStringLiteral("brginfo")))
        return 2;
    if (!DataFormWord(key).isEmpty())
        return 8;
    if (Has(key, QStringLiteral("corepic")))
        return 3;
    if (InKeys(key, {"boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit"}))
        return 3;
    if (Has(key, QStringLiteral("dirbrgtstany")))
        return 7;
    if (Has(key, QStringLiteral("dirbrgtest")))
        return 2;
    if (InKeys(key, {"boring_gtst_comment", "boring_list", "boring_list_title", "boring_list_comment",
                     "boring_othrs_comment"}))
        return 2;
    if (key == QLatin1String("boring_list_result") || key == QLatin1String("boring_othrs"))
        return 3;
    return 0;
}

int FileAddMode(const FileAddInputs& in, int* filter) {
    const QString& t = in.nodeKey;
    const bool f = in.mode == 0;
    const bool l = in.listItemSelected;
    auto setFilter = [filter](int value) {
        if (filter)
            *filter = value;
    };
    if (t == QLatin1String("root"))
        return 0;
    if (t == QLatin1String("report")) {
        const int result = f && l && !in.treeActive ? 2 : 1;
        if (result == 1)
            setFilter(1);
        return result;
    }
    if (Has(t, QStringLiteral("dirreport")))
        return f ? 2 : 1;
    if (t == QLatin1String("drawing"))
        return 1;
    if (InKeys(t, {"survey", "survey_base", "survey_place"}) || SurveyClassOf(t) ||
        SurveyClassOf(t, QStringLiteral("_list")) || SurveyClassOf(t, QStringLiteral("_comment")))
        return 0;
    if (ResultFolderOf(t))
        return l && in.paneActive ? 2 : 0;
    if (t == QLatin1String("survey_doc"))
        return 2;
    if (InKeys(t, {"boring", "boring_data_comment", "boring_gtst_brg", "boring_gtst_bra", "boring_gtst_sit",
                   "boring_gtst_comment", "boring_list_result", "boring_list_comment", "boring_othrs_comment"}))
        return 0;
    if (t == QLatin1String("boring_data") || Has(t, QStringLiteral("dirboring"))) {
        if (in.gridRow == 9)
            setFilter(1);
        return 1;
    }
    if (Has(t, QStringLiteral("corepic"))) {
        setFilter(2);
        return 1;
    }
    if (Has(t, QStringLiteral("dirbrgtstany"))) {
        if (f) {
            setFilter(2);
            return 2;
        }
        setFilter(in.mode == 3 ? (in.boringEdition == 1 ? 0 : 3) : 0);
        return 1;
    }
    if (Has(t, QStringLiteral("dirbrgtest")))
        return 0;
    if (InKeys(t, {"boring_list", "boring_list_title"})) {
        setFilter(1);
        return 1;
    }
    if (t == QLatin1String("boring_othrs"))
        return f && l && !in.treeActive ? 2 : 1;
    return l && !in.treeActive ? 2 : 1;
}

}  // namespace DvD20::NodeKeys
