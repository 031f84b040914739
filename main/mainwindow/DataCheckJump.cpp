/*
 * Turns the two texts of a finding into a jump target. Resolve handles the index keys itself and
 * asks ListPrefixOf about other keys, which tries a fixed table, then the survey classes, then key
 * beginnings. The answer has three states that must stay distinct: null for no target, empty for a
 * node alone, and text for a node with list items. ItemNumber reads the second text in both
 * branches. Only constant lists are shared, so calls do not affect each other.
 */
#include "main/mainwindow/DataCheckJump.h"

#include "platform/base/VbVal.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace DvD20::DataCheckJump {

namespace {

// The words are the middle part of the survey keys; the list is built on the first call and then
// reused.
const QStringList& SurveyClasses() {
    static const QStringList classes = {QStringLiteral("kiten"), QStringLiteral("suijun"), QStringLiteral("chikei"),
                                        QStringLiteral("rosen"), QStringLiteral("kasen"),  QStringLiteral("youchi")};
    return classes;
}

// The boring data-block keys that lead to their node alone.
const QStringList& BoringDataPrefixes() {
    // The entries are compared as beginnings, not whole keys, so "core_b" also accepts a key such
    // as "core_b12".
    static const QStringList prefixes = {
        "brginfo",  "core_b",   "core_c",  "core_d1",  "core_d2", "core_e1",  "core_e2", "core_e3",  "core_f",
        "core_g1",  "core_g1s", "core_g2", "core_g2s", "core_g3", "core_g3s", "core_g4", "core_g4s", "core_g5",
        "core_g5s", "core_h",   "core_i",  "core_jp",  "core_js", "core_k",   "core_l",  "core_n",   "core_o1",
        "core_o2",  "core_p",   "core_q1", "core_q2",  "core_q3", "core_q4",  "core_q5", "core_q6",  "core_q7",
        "core_r",   "core_s1",  "core_s2", "core_s3",  "core_t1", "core_t1s", "core_u1", "core_u2",  "core_v1",
        "core_v2",  "core_v3",  "core_y",  "core_z"};
    return prefixes;
}

// The list prefix for palam1; "" for a node alone; null for a key that leads nowhere.
QString ListPrefixOf(const QString& key) {
    static const QHash<QString, QString> fixed = {
        {"report", "docreport"},
        {"drawing", "docdrawing"},
        {"survey_base", ""},
        {"survey_place", "docsurveyplace"},
        {"survey_doc", "docsurveydoc"},
        {"boring_data", "docboring"},
        {"boring_data_comment", ""},
        {"boring_gtst", "docbrgtstany"},
        {"boring_gtst_brg", "docbrgtestinfo"},
        {"boring_gtst_bra", "docbrgtestinfo"},
        {"boring_gtst_sit", "docbrgtestinfo"},
        {"boring_gtst_comment", ""},
        {"boring_list_title", ""},
        {"boring_list_result", "docbrglstany"},
        {"boring_list_comment", ""},
        {"boring_othrs", "docbrgothrs"},
        {"boring_othrs_comment", ""},
    };
    // A key found in the table must not come back null, because Resolve would take it for unknown;
    // a null value is therefore turned into an empty one.
    if (auto it = fixed.constFind(key); it != fixed.constEnd())
        return it.value().isNull() ? QString("") : it.value();
    for (const QString& k : SurveyClasses()) {
        // For example "survey_kiten" and "survey_kiten_list" give "docsurveyinfo",
        // "survey_kiten_work" gives "docsurveyresult", and "survey_kiten_comment" leads to its
        // node alone.
        const QString base = QStringLiteral("survey_") + k;
        if (key == base || key == base + "_list")
            return QStringLiteral("docsurveyinfo");
        if (key == base + "_work" || key == base + "_data" || key == base + "_othrs")
            return QStringLiteral("docsurveyresult");
        if (key == base + "_comment")
            return QString("");
    }
    for (const char* prefix : {"dirreport", "dirboring", "dirbrgtest"})
        if (key.startsWith(QLatin1String(prefix)))
            return QString("");
    for (const QString& prefix : BoringDataPrefixes())
        if (key.startsWith(prefix))
            return QString("");
    if (key.startsWith(QLatin1String("corepic")))
        return QStringLiteral("doccorepic");
    // A default QString is null, which marks the key as unknown; QString("") here would turn it
    // into a node target.
    return QString();
}

}  // namespace

// The range is tested before rounding so that the result fits a qint32. Halves round away from
// zero: "2.5" gives 3, while "3000000000" gives 0.
qint32 ItemNumber(const QString& text) {
    const double value = VbVal::Val(text);
    if (!std::isfinite(value) || std::fabs(value) > 2147483647.0)
        return 0;
    return qint32(std::lround(value));
}

JumpTarget Resolve(const QString& palam1, const QString& palam2) {
    JumpTarget target;
    if (palam1 == QLatin1String("index") || palam1 == QLatin1String("index_c") || palam1 == QLatin1String("index_d")) {
        target.kind = JumpTarget::ManagementInfo;
        target.cursorPosition = ItemNumber(palam2);
        return target;
    }
    const QString prefix = ListPrefixOf(palam1);
    // isNull and not isEmpty: an empty prefix is still a valid node target.
    if (prefix.isNull())
        return target;
    target.kind = JumpTarget::Node;
    target.nodeKey = palam1;
    const qint32 n = ItemNumber(palam2);
    // "report" with "12" gives the list key "docreport12"; with "0" or a negative number the node
    // is targeted without a list item.
    if (!prefix.isEmpty() && n > 0)
        target.listKey = prefix + QString::number(n);
    return target;
}

}  // namespace DvD20::DataCheckJump
