#pragma once
// Which item controller the main window's add, delete and file-information commands call for a
// selection, with what, and what the window refreshes afterwards; the file dialog's filters and its
// result list; the template category. Plain functions over the keys of the tree, the document list
// and the file list, so every rule is testable without a window.
#include <QString>
#include <QStringList>

namespace DvD20::DocumentRoutes {

enum class Controller {
    None,
    Report,
    ReportFiles,
    Drawing,
    SurveyPlace,
    SurveyInfo,
    SurveyResult,
    SurveyResultFiles,
    SurveyDoc,
    Boring,
    BoringPic,
    BoringTest,
    BoringTestAny,
    BoringTestAnyPic,
    BoringTestList,
    BoringTestListAny,
    BoringOthrs,
};

enum class FollowUp {
    None,
    NodeClick,
    ItemClick
};

// The number after a key's prefix; 0 when the key does not start with it or no number follows.
qint32 KeyNumber(const QString& key, const QString& prefix);
// 1 to 6 for "kiten" .. "youchi" in a survey key ("survey_" + class [+ ending]); 0 for another key.
int SurveyClassOf(const QString& key);
// 1 work, 2 data, 3 others for one of the eighteen survey result keys; 0 for another key.
int SurveyResultKindOf(const QString& key);
bool IsSurveyResultNode(const QString& key);
// The survey information keys "survey_" + class and "survey_" + class + "_list".
bool IsSurveyInfoNode(const QString& key);

struct AddDocumentRoute {
    Controller controller = Controller::None;
    bool withTree = false;
    bool withList = false;
    // Survey class, test type or test number by the controller; kind of a survey result.
    qint32 number = 0;
    qint32 kind = 0;
    // The core photographs' boring: the rest of the node key after "corepic".
    QString corePicBoring;
    FollowUp followUp = FollowUp::None;
};
AddDocumentRoute RouteAddDocument(const QString& nodeKey, const QString& parentKey);

struct DeleteRoute {
    Controller controller = Controller::None;
    qint32 id = 0;
    bool withTree = false;
    bool withList = false;
    FollowUp followUp = FollowUp::None;
    // The node whose count is refreshed ("" none); survey informations refresh all six.
    QString countNode;
    bool allSurveyInfoCounts = false;
    // The result is not tested (survey documents).
    bool ignoreResult = false;
};
// The tree is the active control.
DeleteRoute RouteTreeDelete(const QString& nodeKey, const QString& docKey);
// The document list is the active control.
DeleteRoute RouteDocumentDelete(const QString& nodeKey, const QString& docKey);

struct FileInfoRoute {
    Controller controller = Controller::None;
    qint32 id = 0;
    // The row refreshed afterwards is in the document list (else the file list).
    bool documentList = false;
};
// itemKey: the selected document's key for "survey_doc", else the selected file's key.
FileInfoRoute RouteFileInfo(const QString& nodeKey, const QString& itemKey);

// Documents whose rows carry no single file: open and properties do nothing for them.
bool DocumentHasNoSingleFile(const QString& docKey);

// The open dialog's filter for a filter kind (1 PDF, 2 JPG, 3 XML, else all files).
QString FileFilterOfKind(int filterKind);
// The paths of the dialog's result: "folder NUL name NUL name ..." gives folder/name for each name
// that exists as a file or folder; a result without NUL is the single path, unchanged.
QStringList SplitDialogResult(const QString& result);

// The template category of a selection: the node's key for "root", "report" and "drawing", else its
// parent's key.
QString TemplateCategory(const QString& nodeKey, const QString& parentKey);

}  // namespace DvD20::DocumentRoutes
