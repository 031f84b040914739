/*
 * Maps the keys of the selected node, document or file to a route record that names a controller,
 * an ID or number and the follow-up. The Route functions only compute: they call no controller and
 * change no control, so the caller carries the route out. They classify node keys by exact match,
 * by survey class and kind, or by beginning, and take IDs from the digits after a prefix through
 * KeyNumber. A route with Controller::None means there is nothing to do. SplitDialogResult is the
 * one function here that looks at the disk.
 */
#include "main/mainwindow/DocumentRoutes.h"

#include "common/basFileExist.h"
#include "platform/base/VbVal.h"

#include <QDir>

namespace DvD20::DocumentRoutes {

namespace {

// The position in these arrays plus one is the class or kind number handed to the controllers, so
// the order must stay. The loops below use the fixed lengths 6 and 3.
const char* const kSurveyClasses[] = {"kiten", "suijun", "chikei", "rosen", "kasen", "youchi"};
const char* const kResultKinds[] = {"work", "data", "othrs"};

QString S(const char* text) { return QString::fromLatin1(text); }

}  // namespace

// KeyNumber("docreport12", "docreport") gives 12. Fractions are cut off, and a value outside the
// qint32 range gives 0 because converting it would be undefined.
qint32 KeyNumber(const QString& key, const QString& prefix) {
    if (!key.startsWith(prefix))
        return 0;
    const double value = VbVal::Val(key.mid(prefix.size()));
    return (value > 2147483647.0 || value < -2147483648.0) ? 0 : qint32(value);
}

// The underscore after the class keeps a longer word from matching: "survey_kiten_comment" gives
// 1, "survey_kitenx" gives 0.
int SurveyClassOf(const QString& key) {
    for (int i = 0; i < 6; ++i) {
        const QString base = S("survey_") + QLatin1String(kSurveyClasses[i]);
        if (key == base || key.startsWith(base + QLatin1Char('_')))
            return i + 1;
    }
    return 0;
}

int SurveyResultKindOf(const QString& key) {
    const int surveyClass = SurveyClassOf(key);
    if (surveyClass == 0)
        return 0;
    // The ending must match exactly here. "survey_rosen_data" has class 4 and kind 2, while
    // "survey_rosen_comment" has a class but kind 0.
    const QString base = S("survey_") + QLatin1String(kSurveyClasses[surveyClass - 1]) + QLatin1Char('_');
    for (int k = 0; k < 3; ++k)
        if (key == base + QLatin1String(kResultKinds[k]))
            return k + 1;
    return 0;
}

bool IsSurveyResultNode(const QString& key) { return SurveyResultKindOf(key) != 0; }

bool IsSurveyInfoNode(const QString& key) {
    const int surveyClass = SurveyClassOf(key);
    if (surveyClass == 0)
        return false;
    const QString base = S("survey_") + QLatin1String(kSurveyClasses[surveyClass - 1]);
    return key == base || key == base + S("_list");
}

AddDocumentRoute RouteAddDocument(const QString& nodeKey, const QString& parentKey) {
    AddDocumentRoute r;
    // Fills the captured r and returns a copy of it, so number, kind and corePicBoring must be
    // assigned before set is called.
    auto set = [&r](Controller c, bool tree, bool list, FollowUp follow) {
        r.controller = c;
        r.withTree = tree;
        r.withList = list;
        r.followUp = follow;
        return r;
    };
    if (nodeKey.isEmpty())
        return r;
    // A node below "report" is recognised by its parent, whatever its own key; the route leaves
    // the list out and follows up with a node click.
    if (parentKey == QLatin1String("report"))
        return set(Controller::Report, true, false, FollowUp::NodeClick);
    if (nodeKey == QLatin1String("report"))
        return set(Controller::Report, true, true, FollowUp::ItemClick);
    if (nodeKey == QLatin1String("drawing"))
        return set(Controller::Drawing, false, true, FollowUp::ItemClick);
    if (nodeKey == QLatin1String("survey_place"))
        return set(Controller::SurveyPlace, true, true, FollowUp::NodeClick);
    if (IsSurveyInfoNode(nodeKey)) {
        r.number = SurveyClassOf(nodeKey);
        return set(Controller::SurveyInfo, true, true, FollowUp::ItemClick);
    }
    if (IsSurveyResultNode(nodeKey)) {
        r.number = SurveyClassOf(nodeKey);
        r.kind = SurveyResultKindOf(nodeKey);
        return set(Controller::SurveyResult, true, true, FollowUp::ItemClick);
    }
    // The parent is tested before the key beginnings below, so a child of "boring_data" that gets
    // this far takes the boring route.
    if (parentKey == QLatin1String("boring_data"))
        return set(Controller::Boring, true, false, FollowUp::NodeClick);
    if (nodeKey == QLatin1String("boring_data"))
        return set(Controller::Boring, true, true, FollowUp::ItemClick);
    if (nodeKey.startsWith(QLatin1String("corepic"))) {
        // 7 is the length of "corepic"; the rest stays text, so "corepic15" gives "15".
        r.corePicBoring = nodeKey.mid(7);
        return set(Controller::BoringPic, true, true, FollowUp::NodeClick);
    }
    const QStringList testNodes = {S("boring_gtst_brg"), S("boring_gtst_bra"), S("boring_gtst_sit")};
    // indexOf gives -1 for a key not in the list, which becomes 0 and fails the test; the three
    // nodes give test types 1 to 3 in list order.
    if (const int type = int(testNodes.indexOf(nodeKey)) + 1; type > 0) {
        r.number = type;
        return set(Controller::BoringTest, true, true, FollowUp::ItemClick);
    }
    if (nodeKey.startsWith(QLatin1String("dirbrgtstany"))) {
        r.number = KeyNumber(nodeKey, S("dirbrgtstany"));
        return set(Controller::BoringTestAny, true, true, FollowUp::ItemClick);
    }
    if (nodeKey == QLatin1String("boring_list_result"))
        return set(Controller::BoringTestListAny, true, true, FollowUp::ItemClick);
    if (nodeKey == QLatin1String("boring_othrs"))
        return set(Controller::BoringOthrs, true, true, FollowUp::ItemClick);
    return r;
}

// For most nodes here the ID is in the node key itself, as in "dirreport5". Core photographs are
// the exception.
DeleteRoute RouteTreeDelete(const QString& nodeKey, const QString& docKey) {
    DeleteRoute r;
    if (nodeKey.startsWith(QLatin1String("dirreport"))) {
        r = {Controller::Report, KeyNumber(nodeKey, S("dirreport")), true, false, FollowUp::NodeClick, S("report")};
    } else if (nodeKey.startsWith(QLatin1String("dirboring"))) {
        r = {Controller::Boring, KeyNumber(nodeKey, S("dirboring")), true, false, FollowUp::NodeClick,
             S("boring_data")};
    } else if (nodeKey.startsWith(QLatin1String("corepic"))) {
        // The node key names the boring, so the photograph's ID comes from the document key:
        // "corepic15" with "doccorepic8" deletes 8 and refreshes the count of "corepic15".
        r = {Controller::BoringPic, KeyNumber(docKey, S("doccorepic")), false, true, FollowUp::ItemClick, nodeKey};
    } else if (nodeKey.startsWith(QLatin1String("dirbrgtest"))) {
        // The count of the test-type node that held the deleted position is read by the window.
        r = {Controller::BoringTest, KeyNumber(nodeKey, S("dirbrgtest")), true, false, FollowUp::NodeClick, QString()};
    }
    // Catches both a node that matched no branch and a key without a usable number; the empty
    // route keeps a caller from deleting with ID 0.
    if (r.id <= 0)
        return {};
    return r;
}

DeleteRoute RouteDocumentDelete(const QString& nodeKey, const QString& docKey) {
    struct Row {
        const char* node;  // exact node key; "" for the rules below
        const char* prefix;
        Controller controller;
        bool withTree;
    };
    // Holds the nodes whose key is fixed. Keys that vary by survey class or carry a number are
    // tested after the loop.
    static const Row rows[] = {
        {"report", "docreport", Controller::Report, true},
        {"drawing", "docdrawing", Controller::Drawing, false},
        {"survey_place", "docsurveyplace", Controller::SurveyPlace, false},
        {"survey_doc", "docsurveydoc", Controller::SurveyDoc, false},
        {"boring_data", "docboring", Controller::Boring, true},
        {"boring_gtst_brg", "docbrgtestinfo", Controller::BoringTest, true},
        {"boring_gtst_bra", "docbrgtestinfo", Controller::BoringTest, true},
        {"boring_gtst_sit", "docbrgtestinfo", Controller::BoringTest, true},
        {"boring_list_result", "docbrglstany", Controller::BoringTestListAny, true},
        {"boring_othrs", "docbrgothrs", Controller::BoringOthrs, true},
    };
    DeleteRoute r;
    r.withList = true;
    r.followUp = FollowUp::ItemClick;
    QString prefix;
    // The node keys in the table differ, so at most one row applies and the loop needs no early
    // exit.
    for (const Row& row : rows)
        if (nodeKey == QLatin1String(row.node)) {
            prefix = S(row.prefix);
            r.controller = row.controller;
            r.withTree = row.withTree;
            r.countNode = nodeKey;
        }
    if (r.controller == Controller::None) {
        if (IsSurveyInfoNode(nodeKey)) {
            prefix = S("docsurveyinfo");
            r.controller = Controller::SurveyInfo;
            // countNode stays empty in this branch, since the flag asks for the counts of all
            // classes instead of one node.
            r.allSurveyInfoCounts = true;
        } else if (IsSurveyResultNode(nodeKey)) {
            prefix = S("docsurveyresult");
            r.controller = Controller::SurveyResult;
            r.countNode = nodeKey;
        } else if (nodeKey.startsWith(QLatin1String("corepic"))) {
            prefix = S("doccorepic");
            r.controller = Controller::BoringPic;
            r.countNode = nodeKey;
        } else if (nodeKey.startsWith(QLatin1String("dirbrgtstany"))) {
            prefix = S("docbrgtstany");
            r.controller = Controller::BoringTestAny;
            r.withTree = true;
            r.countNode = nodeKey;
        } else {
            return {};
        }
    }
    // Overrides the item click set as the default above, so nothing follows a survey document
    // deletion.
    if (r.controller == Controller::SurveyDoc) {
        r.followUp = FollowUp::None;
        r.ignoreResult = true;
    }
    // The document key must carry the prefix that belongs to the node. With node "report",
    // "docreport4" gives ID 4, while "docdrawing4" gives 0 and so an empty route.
    r.id = KeyNumber(docKey, prefix);
    if (r.id <= 0)
        return {};
    return r;
}

// Node and item key must fit together, otherwise the route stays empty. The ID is not tested here:
// a fitting key without a number gives a controller with ID 0.
FileInfoRoute RouteFileInfo(const QString& nodeKey, const QString& itemKey) {
    FileInfoRoute r;
    if (nodeKey.isEmpty() || itemKey.isEmpty())
        return r;
    if ((nodeKey == QLatin1String("report") || nodeKey.startsWith(QLatin1String("dirreport"))) &&
        itemKey.startsWith(QLatin1String("filereport")))
        r = {Controller::ReportFiles, KeyNumber(itemKey, S("filereport")), false};
    else if (IsSurveyResultNode(nodeKey) && itemKey.startsWith(QLatin1String("filesurvey")))
        r = {Controller::SurveyResultFiles, KeyNumber(itemKey, S("filesurvey")), false};
    else if (nodeKey == QLatin1String("survey_doc") && itemKey.startsWith(QLatin1String("docsurveydoc")))
        r = {Controller::SurveyDoc, KeyNumber(itemKey, S("docsurveydoc")), true};
    else if (nodeKey.startsWith(QLatin1String("dirbrgtstany")) && itemKey.startsWith(QLatin1String("filetestpic")))
        r = {Controller::BoringTestAnyPic, KeyNumber(itemKey, S("filetestpic")), false};
    return r;
}

// Only the beginning of the key is compared, so the item number after it plays no part.
bool DocumentHasNoSingleFile(const QString& docKey) {
    for (const char* prefix : {"doccoreinfo", "docsurveyplace", "docsurveyinfo", "docsurveyresult", "docbrgtestinfo",
                               "docbrgtstany", "docbrglstany"})
        if (docKey.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

QString FileFilterOfKind(int filterKind) {
    // The text is made of pairs of description and pattern separated by "|"; each description must
    // be followed by its pattern.
    switch (filterKind) {
    case 1: return QStringLiteral("PDF ファイル (*.pdf)|*.pdf|すべてのファイル (*.*)|*.*");
    case 2: return QStringLiteral("JPG ファイル (*.jpg)|*.jpg|すべてのファイル (*.*)|*.*");
    case 3: return QStringLiteral("XML ファイル (*.xml)|*.xml|すべてのファイル (*.*)|*.*");
    default: return QStringLiteral("すべてのファイル (*.*)|*.*");
    }
}

QStringList SplitDialogResult(const QString& result) {
    const QString trimmed = result.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Without a NUL the text is one complete path. It is returned without an existence test, but
    // with surrounding white space removed.
    if (!trimmed.contains(QChar(0)))
        return {trimmed};
    const QStringList parts = trimmed.split(QChar(0));
    // The first part is the folder and the rest are names: "C:/in", "a.pdf", "b.pdf" gives
    // "C:/in/a.pdf" and "C:/in/b.pdf". The test avoids a double slash for a folder such as "C:/".
    QString folder = parts.first();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList paths;
    for (int i = 1; i < parts.size(); ++i) {
        // NULs at the end of the result leave empty parts; without this skip the folder itself
        // would be added as a path.
        if (parts[i].isEmpty())
            continue;
        const QString path = folder + parts[i];
        if (basFileExist::FileOrFolderExists(path))
            paths << path;
    }
    return paths;
}

// A node "dirreport3" below "report" thus gets the category "report", the same as its parent node.
QString TemplateCategory(const QString& nodeKey, const QString& parentKey) {
    if (nodeKey == QLatin1String("root") || nodeKey == QLatin1String("report") || nodeKey == QLatin1String("drawing"))
        return nodeKey;
    return parentKey;
}

}  // namespace DvD20::DocumentRoutes
