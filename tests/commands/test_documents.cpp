// The document commands: which controller a selection reaches, the file dialog's result, and the
// commands run on the main window over a task.
#include "tests/commands/CommandsTestEnv.h"

#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/DocumentRoutes.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/support/TestSupport.h"

#include <QDir>

using namespace DvD20;
using namespace DvD20::DocumentRoutes;

// Checks how the document commands choose their target, first as pure routing and then through the
// main window. The DocumentRoutes tests feed node and row keys to the routing functions and
// compare the returned controller, ids, refresh flags and follow-up, with Controller::None meaning
// the command does not apply. The TaskTest cases open a task in frmMain, set selection and focus,
// run a command, then look at the database table, the tree and list, or the messages shown.
// Selection and any scripted dialog answer must be in place before the command runs, because the
// command reads them while it runs.
TEST(DocumentRoutes, AddDocumentByNode) {
    // One row per selected node: the node's key and its parent's key go in, and the remaining
    // fields are what the route must hold.
    struct Case {
        const char* node;
        const char* parent;
        Controller controller;
        bool tree, list;
        int number, kind;
        FollowUp follow;
    };
    // Trailing digits do not always reach the route: dirreport3 gives number 0, while
    // dirbrgtstany7 gives 7. Fixed keys can carry numbers too, as survey_youchi_othrs does with
    // number 6 and kind 3. Rows with Controller::None must also leave both flags false and the
    // follow-up at None.
    const Case cases[] = {
        {"dirreport3", "report", Controller::Report, true, false, 0, 0, FollowUp::NodeClick},
        {"report", "root", Controller::Report, true, true, 0, 0, FollowUp::ItemClick},
        {"drawing", "root", Controller::Drawing, false, true, 0, 0, FollowUp::ItemClick},
        {"survey_base", "survey", Controller::None, false, false, 0, 0, FollowUp::None},
        {"survey_kasen_comment", "survey_kasen", Controller::None, false, false, 0, 0, FollowUp::None},
        {"survey_place", "survey", Controller::SurveyPlace, true, true, 0, 0, FollowUp::NodeClick},
        {"survey_chikei_list", "survey_chikei", Controller::SurveyInfo, true, true, 3, 0, FollowUp::ItemClick},
        {"survey_youchi_othrs", "survey_youchi", Controller::SurveyResult, true, true, 6, 3, FollowUp::ItemClick},
        {"dirboring2", "boring_data", Controller::Boring, true, false, 0, 0, FollowUp::NodeClick},
        {"boring_data", "boring", Controller::Boring, true, true, 0, 0, FollowUp::ItemClick},
        {"boring_gtst_bra", "boring_gtst", Controller::BoringTest, true, true, 2, 0, FollowUp::ItemClick},
        {"dirbrgtstany7", "dirbrgtest1", Controller::BoringTestAny, true, true, 7, 0, FollowUp::ItemClick},
        {"boring_list_title", "boring_list", Controller::None, false, false, 0, 0, FollowUp::None},
        {"boring_othrs", "boring", Controller::BoringOthrs, true, true, 0, 0, FollowUp::ItemClick},
    };
    for (const Case& c : cases) {
        const AddDocumentRoute r = RouteAddDocument(QString::fromLatin1(c.node), QString::fromLatin1(c.parent));
        // The loop goes on after a mismatch, so the node key is printed to tell which row failed.
        EXPECT_EQ(r.controller, c.controller) << c.node;
        EXPECT_EQ(r.withTree, c.tree) << c.node;
        EXPECT_EQ(r.withList, c.list) << c.node;
        EXPECT_EQ(r.number, c.number) << c.node;
        EXPECT_EQ(r.kind, c.kind) << c.node;
        EXPECT_EQ(r.followUp, c.follow) << c.node;
    }
    // A core picture node hands its boring number over as text, not through the integer number
    // field, so it is checked apart from the table.
    const AddDocumentRoute pic = RouteAddDocument(QStringLiteral("corepic12"), QStringLiteral("dirboring12"));
    EXPECT_EQ(pic.controller, Controller::BoringPic);
    EXPECT_EQ(pic.corePicBoring, QStringLiteral("12"));
}

TEST(DocumentRoutes, DeleteByActiveControl) {
    // The tree: own nodes only, never the folder "report".
    EXPECT_EQ(RouteTreeDelete(QStringLiteral("report"), QStringLiteral("docreport1")).controller, Controller::None);
    // The id comes from the node's own key, dirreport4 giving 4, so no list row is needed.
    // countNode names the parent folder, not the deleted node.
    DeleteRoute r = RouteTreeDelete(QStringLiteral("dirreport4"), QString());
    EXPECT_EQ(r.controller, Controller::Report);
    EXPECT_EQ(r.id, 4);
    EXPECT_TRUE(r.withTree);
    EXPECT_FALSE(r.withList);
    EXPECT_EQ(r.countNode, QStringLiteral("report"));
    // Here the id comes from the list row: doccorepic9 gives 9, not the 3 of the node. Without a
    // row there is no picture to name, and the route is None.
    r = RouteTreeDelete(QStringLiteral("corepic3"), QStringLiteral("doccorepic9"));
    EXPECT_EQ(r.controller, Controller::BoringPic);
    EXPECT_EQ(r.id, 9);
    EXPECT_EQ(RouteTreeDelete(QStringLiteral("corepic3"), QString()).controller, Controller::None);

    // The document list: the row's number after its prefix, greater than 0.
    r = RouteDocumentDelete(QStringLiteral("drawing"), QStringLiteral("docdrawing5"));
    EXPECT_EQ(r.controller, Controller::Drawing);
    EXPECT_EQ(r.id, 5);
    EXPECT_EQ(r.countNode, QStringLiteral("drawing"));
    // The prefix matches but the number is 0, so the row is refused.
    EXPECT_EQ(RouteDocumentDelete(QStringLiteral("drawing"), QStringLiteral("docdrawing0")).controller,
              Controller::None);
    // The number 5 would do, but the prefix belongs to reports, so the row is refused under the
    // drawing node.
    EXPECT_EQ(RouteDocumentDelete(QStringLiteral("drawing"), QStringLiteral("docreport5")).controller,
              Controller::None);
    r = RouteDocumentDelete(QStringLiteral("survey_rosen"), QStringLiteral("docsurveyinfo2"));
    EXPECT_EQ(r.controller, Controller::SurveyInfo);
    EXPECT_TRUE(r.allSurveyInfoCounts);
    r = RouteDocumentDelete(QStringLiteral("survey_doc"), QStringLiteral("docsurveydoc8"));
    EXPECT_TRUE(r.ignoreResult);
    EXPECT_EQ(r.followUp, FollowUp::None);
    // Node and row both end in a number; the row's 6 is the id, not the node's 4.
    r = RouteDocumentDelete(QStringLiteral("dirbrgtstany4"), QStringLiteral("docbrgtstany6"));
    EXPECT_EQ(r.controller, Controller::BoringTestAny);
    EXPECT_EQ(r.id, 6);
    EXPECT_EQ(RouteDocumentDelete(QStringLiteral("boring_list"), QStringLiteral("docbrglstany1")).controller,
              Controller::None);
}

TEST(DocumentRoutes, FileInfoOpenAndTemplates) {
    // The file row supplies the id, 7, and not the folder's 2. The next check shows that the same
    // row is refused when the node is of another sort.
    EXPECT_EQ(RouteFileInfo(QStringLiteral("dirreport2"), QStringLiteral("filereport7")).id, 7);
    EXPECT_EQ(RouteFileInfo(QStringLiteral("drawing"), QStringLiteral("filereport7")).controller, Controller::None);
    // This node is served by a row of the document list instead of a file row, which documentList
    // reports.
    const FileInfoRoute doc = RouteFileInfo(QStringLiteral("survey_doc"), QStringLiteral("docsurveydoc3"));
    EXPECT_EQ(doc.controller, Controller::SurveyDoc);
    EXPECT_TRUE(doc.documentList);
    EXPECT_EQ(RouteFileInfo(QStringLiteral("survey_kiten_data"), QStringLiteral("filesurvey1")).controller,
              Controller::SurveyResultFiles);
    EXPECT_TRUE(DocumentHasNoSingleFile(QStringLiteral("docsurveyinfo1")));
    EXPECT_FALSE(DocumentHasNoSingleFile(QStringLiteral("docreport1")));
    EXPECT_EQ(TemplateCategory(QStringLiteral("report"), QStringLiteral("root")), QStringLiteral("report"));
    EXPECT_EQ(TemplateCategory(QStringLiteral("dirboring3"), QStringLiteral("boring_data")),
              QStringLiteral("boring_data"));
    // The filter is pairs of description and pattern separated by bars. Kind 2 puts its own pair
    // before the catch-all; kind 9 has none and gets the catch-all alone.
    EXPECT_EQ(FileFilterOfKind(2), QStringLiteral("JPG ファイル (*.jpg)|*.jpg|すべてのファイル (*.*)|*.*"));
    EXPECT_EQ(FileFilterOfKind(9), QStringLiteral("すべてのファイル (*.*)|*.*"));
}

TEST(DocumentRoutes, DialogResultKeepsExistingPathsInOrder) {
    // b.pdf and a.pdf both exist, and b.pdf is named first below, so a sorted result would fail.
    const QString a = DvTest::WriteFile(QStringLiteral("in/b.pdf"), "x");
    DvTest::WriteFile(QStringLiteral("in/a.pdf"), "x");
    const QString folder = DvTest::TempDir() + QStringLiteral("/in");
    // The separator is added as a QChar because a zero inside a C string literal would end the
    // text there.
    const QChar nul(0);
    // Several files arrive as the folder followed by bare names. Each name is joined to the
    // folder, and gone.pdf, which was never written, drops out.
    EXPECT_EQ(SplitDialogResult(folder + nul + "b.pdf" + nul + "gone.pdf" + nul + "a.pdf"),
              (QStringList{folder + "/b.pdf", folder + "/a.pdf"}));
    // A single entry is already a full path: it is trimmed and returned, although this test never
    // creates that file.
    EXPECT_EQ(SplitDialogResult(QStringLiteral(" /x/only.pdf ")), QStringList{QStringLiteral("/x/only.pdf")});
    EXPECT_EQ(SplitDialogResult(QString()), QStringList());
}

TEST_F(TaskTest, AddAndDeleteAReportFromTheMainWindow) {
    frmMain form;
    form.OpenTaskFolder(task);
    // The tree is rebuilt with just the root and the report folder, so the node dirreport1 found
    // later must come from AddDocument.
    form.tvwFolderView->ClearNodes();
    form.tvwFolderView->AddNode(QString(), 0, QStringLiteral("root"), QStringLiteral("業務"));
    TreeNode* report =
        form.tvwFolderView->AddNode(QStringLiteral("root"), 4, QStringLiteral("report"), QStringLiteral("報告書"));
    form.tvwFolderView->SetSelectedItem(report);
    report->SetSelected(true);
    form.AddDocument();
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QString(), QString(), QString(), false);
    // The value is read from this row next, so the test stops here if there is none.
    ASSERT_TRUE(rs && !rs.Eof());
    EXPECT_EQ(rs.Value(QStringLiteral("reportid")).toInt(), 1);
    ASSERT_NE(form.tvwFolderView->Node(QStringLiteral("dirreport1")), nullptr);
    // The new id 1 ties the three places together: reportid in the table, dirreport1 in the tree
    // and docreport1 in the list.
    ListItem* row = form.lvwDocView->Item(QStringLiteral("docreport1"));
    ASSERT_NE(row, nullptr);

    // The document list's step deletes the selected report after its question.
    form.lvwDocView->SetSelectedItem(row);
    row->SetSelected(true);
    // The question is asked inside the deletion call, so its answer has to be queued beforehand.
    DvTest::QueueMsgBoxAnswers({MsgBox::vbYes});
    EXPECT_TRUE(form.DeleteDocumentSelection());
    // The table is opened afresh to see its state after the deletion; being at the end at once
    // means no report is left.
    rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QString(), QString(), QString(), false);
    EXPECT_TRUE(rs.Eof());
    // Nothing to delete at the folder node from the tree.
    EXPECT_FALSE(form.DeleteTreeSelection());
}

TEST_F(TaskTest, OpenFileInfoAndFileDialogs) {
    frmMain form;
    form.OpenTaskFolder(task);
    // The file list holds a row whose file is gone.
    form.lvwFileView->setVisible(true);
    ListItem* item = form.lvwFileView->AddItem(QStringLiteral("filereport1"), QStringLiteral("a.pdf"));
    // The tag holds the full path of the file to open. Nothing was written there, so the message
    // names a.pdf.
    item->SetTag(task + QStringLiteral("/REPORT/ORG/a.pdf"));
    form.lvwFileView->SetSelectedItem(item);
    item->SetSelected(true);
    // The command acts on the list only while it has the focus, as the later call with the focus
    // on the tree shows.
    form.lvwFileView->setFocus();
    form.OpenSelectedItemFile(0, false);
    ASSERT_FALSE(DvTest::ShownMessages().isEmpty());
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("ファイル 'a.pdf' が見つかりません。"));
    // With an empty tag there is no name to report, so the message without a file name is
    // expected.
    item->SetTag(QString());
    form.OpenSelectedItemFile(1, false);
    EXPECT_EQ(DvTest::ShownMessages().last(), QStringLiteral("ファイルが見つかりません。"));
    // With the focus elsewhere nothing happens.
    const qsizetype shown = DvTest::ShownMessages().size();
    form.tvwFolderView->setFocus();
    form.OpenSelectedItemFile(0, false);
    EXPECT_EQ(DvTest::ShownMessages().size(), shown);

    // The open dialog: filter by kind, several files, cancel gives none silently.
    FileDialogs::Request seen;
    // The answerer stands in for the dialog. It copies the request so that filter and flags can be
    // checked afterwards, and its empty list plays the cancelled dialog.
    FileDialogs::SetAnswerer([&](const FileDialogs::Request& request, bool) {
        seen = request;
        return QStringList{};
    });
    EXPECT_EQ(form.AskFilesToAdd(true, 1), QStringList());
    EXPECT_EQ(seen.Filter, QStringLiteral("PDF ファイル (*.pdf)|*.pdf|すべてのファイル (*.*)|*.*"));
    EXPECT_TRUE(seen.Flags & FileDialogs::cdlOFNAllowMultiselect);
    EXPECT_EQ(DvTest::ShownMessages().size(), shown);
    const QString chosen = DvTest::WriteFile(QStringLiteral("pick/one.pdf"), "x");
    FileDialogs::SetAnswerer([&](const FileDialogs::Request&, bool) { return QStringList{chosen}; });
    EXPECT_EQ(form.AskFilesToAdd(false, 0), QStringList{chosen});
    // The answerers capture local variables by reference, so the last one must be removed before
    // those go out of scope.
    FileDialogs::ClearAnswerer();

    // The template chooser is not installed: the shared error routine says so and nothing is chosen.
    EXPECT_EQ(form.AskTemplateFile(false), QStringList());
    EXPECT_EQ(DvTest::ShownMessages().size(), shown + 1);
    // No file may be added until the file-adding rule answers.
    EXPECT_FALSE(form.AddFilesToSelection(false, 0, {chosen}));
}

TEST_F(TaskTest, FilesDroppedOnTheReportFolderMakeANamedReport) {
    frmMain form;
    form.OpenTaskFolder(task);
    // This time the node comes from the tree that OpenTaskFolder built, not from one added by
    // hand.
    TreeNode* report = form.tvwFolderView->Node(QStringLiteral("report"));
    ASSERT_NE(report, nullptr);
    form.tvwFolderView->SetSelectedItem(report);
    report->SetSelected(true);
    form.tvwFolderView->setFocus();
    const QString file = DvTest::WriteFile(QStringLiteral("in/設計報告.pdf"), "%PDF-1.4\n");
    EXPECT_TRUE(form.AddFilesToSelection(false, 0, {file}));
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnREPORT, QString(), QString(), QString(), false);
    ASSERT_TRUE(rs && !rs.Eof());
    // The report is named after the dropped file without its extension: 設計報告.pdf gives 設計報告.
    EXPECT_EQ(rs.Value(QStringLiteral("ReportName")).toString(), QStringLiteral("設計報告"));
    EXPECT_FALSE(rs.Value(QStringLiteral("ReportFileName")).toString().isEmpty());
    EXPECT_NE(form.tvwFolderView->Node(QStringLiteral("dirreport1")), nullptr);
    // At the root no file may be added.
    TreeNode* root = form.tvwFolderView->Node(QStringLiteral("root"));
    // The file and the call stay the same and only the selected node changes, so the refusal comes
    // from the root.
    form.tvwFolderView->SetSelectedItem(root);
    root->SetSelected(true);
    EXPECT_FALSE(form.AddFilesToSelection(false, 0, {file}));
}
