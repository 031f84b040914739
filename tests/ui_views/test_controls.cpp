// Text box filters and limits, combo boxes, the input method, icons and the folder browser.
#include "common/CSHBF.h"
#include "platform/ui/ComboHelpers.h"
#include "common/ComponentFactory.h"
#include "platform/ui/EntryFilter.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/InputMethod.h"
#include "tests/support/TestSupport.h"
#include "common/basComboBox.h"
#include "common/basDrawIcon.h"
#include "common/basIMEMode.h"
#include "platform/base/basScreen.h"
#include "common/basStandardCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks entry rules, combo boxes, input method modes, file icons, keyed pictures and the folder
// browser through their public calls. Entry rules come in two forms. A key filter rewrites a
// single key in place, with 0 for a dropped one, and Filtered hands the result back by value so
// that a table can compare it; an attached rule judges the whole text that is inserted or pasted.
// The clipboard, the component registry, the browser's log and answerer and the pending error are
// shared beyond one widget, so tests set or clear them before relying on them.
int Filtered(void (*filter)(QWidget*, int&), QLineEdit* box, int key) {
    filter(box, key);
    return key;
}

}  // namespace

TEST(StandardCtrl, KeyFiltersNarrowPassOrDrop) {
    using namespace basStandardCtrl;
    QLineEdit box;
    struct Case {
        void (*filter)(QWidget*, int&);
        const char* text;
        int selStart, selLength;
        int key, result;
    };
    // Each row holds the filter, the text in the box, the caret or selection, the key, and the key
    // expected back. Note that 22 passes FilterDecimalKey but is dropped by
    // FilterSignedDecimalKey.
    const Case cases[] = {
        {FilterDigitKey, "", 0, 0, '7', '7'},
        {FilterDigitKey, "", 0, 0, 8, 8},
        {FilterDigitKey, "", 0, 0, '.', 0},
        {FilterDigitKey, "", 0, 0, 0xFF15, 0},             // full-width 5 is no digit here
        {FilterSignedIntegerKey, "", 0, 0, 0xFF15, '5'},   // full-width 5 becomes 5
        {FilterSignedIntegerKey, "12", 2, 0, '-', '-'},    // no "-" yet, wherever the caret is
        {FilterSignedIntegerKey, "-12", 3, 0, '-', 0},     // a second "-" is refused
        {FilterSignedIntegerKey, "-12", 0, 1, '-', '-'},   // unless the first one is selected
        {FilterSignedIntegerKey, "-12", 0, 0, 0xFF0D, 0},  // full-width minus counts as "-"
        {FilterSignedIntegerKey, "", 0, 0, 'a', 0},
        {FilterDecimalKey, "1.5", 3, 0, '.', 0},
        {FilterDecimalKey, "15", 2, 0, 0xFF0E, '.'},
        {FilterDecimalKey, "15", 2, 0, 13, 0},   // Enter is dropped
        {FilterDecimalKey, "15", 2, 0, 22, 22},  // control keys (paste) pass
        {FilterDecimalKey, "15", 2, 0, '-', 0},
        {FilterSignedDecimalKey, "-1.5", 4, 0, '.', 0},
        {FilterSignedDecimalKey, "-1.5", 4, 0, '-', 0},
        {FilterSignedDecimalKey, "1", 1, 0, '-', '-'},
        {FilterSignedDecimalKey, "1", 1, 0, 22, 0},
    };
    for (const Case& c : cases) {
        box.setText(QString::fromUtf8(c.text));
        // A length of 0 stands for a bare caret. The selection counts because a key replaces it:
        // with the "-" of "-12" selected, a new "-" does not make a second one.
        if (c.selLength > 0)
            box.setSelection(c.selStart, c.selLength);
        else
            box.setCursorPosition(c.selStart);
        EXPECT_EQ(Filtered(c.filter, &box, c.key), c.result) << c.text << " key " << c.key;
    }
    box.setText("abc");
    SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), "abc");
}

TEST(StandardCtrl, EntryLimitsCountCp932BytesForTypedAndPastedText) {
    QLineEdit box;
    EXPECT_TRUE(basStandardCtrl::LimitTextLength(&box, 4));
    box.insert("ab");
    box.insert("日本");  // 2 + 4 bytes: refused whole
    EXPECT_EQ(box.text(), "ab");
    box.insert("日");
    EXPECT_EQ(box.text(), "ab日");
    // "ab日" is 2 + 2 = 4 bytes, so the box is full and even a single-byte letter is refused.
    box.insert("x");
    EXPECT_EQ(box.text(), "ab日");

    QApplication::clipboard()->setText("cd");
    // Clearing removes the text, not the limit, which still holds for the pastes below.
    box.clear();
    box.paste();
    box.paste();
    box.paste();  // the third would make 6 bytes
    EXPECT_EQ(box.text(), "cdcd");

    // A negative limit lifts the earlier one: the 7 characters add 14 bytes to the 4 already
    // there.
    EXPECT_TRUE(basStandardCtrl::LimitTextLength(&box, -5));  // no limit
    box.insert("長い長い文字列");
    EXPECT_EQ(box.text(), "cdcd長い長い文字列");
    EXPECT_FALSE(basStandardCtrl::LimitTextLength(nullptr, 5));
    QLabel label;
    EXPECT_FALSE(basStandardCtrl::LimitTextLength(&label, 5));
}

TEST(EntryFilter, PastedTextPassesTheSameRulesAsTypedKeys) {
    QLineEdit box;
    ASSERT_TRUE(EntryFilter::Attach(&box, EntryFilter::SignedInteger));
    QApplication::clipboard()->setText("１２");
    box.paste();
    EXPECT_EQ(box.text(), "12");  // narrowed
    // One bad character refuses the whole paste; the 3 is not kept either.
    QApplication::clipboard()->setText("3a");
    box.paste();
    EXPECT_EQ(box.text(), "12");  // refused whole
    // The caret goes to the front because this rule judges the resulting text: "-12" is a number,
    // "--12" is not.
    box.setCursorPosition(0);
    box.insert("-");
    box.insert("-");
    EXPECT_EQ(box.text(), "-12");

    // Typed keys pass the key filter first: narrowed, replaced or dropped.
    QLineEdit typed;
    ASSERT_TRUE(EntryFilter::AttachKeyFilter(&typed, basStandardCtrl::FilterSignedIntegerKey));
    // Traced through: "1a" leaves 1, the wide 5 makes 15, "-" makes "15-", Backspace takes it off,
    // and of the last two "-" one is kept. A key filter does not mind that the sign stands at the
    // end.
    QTest::keyClicks(&typed, "1a");
    // The key code is 0 and only the event's text carries the character, so the filter has to work
    // from the text.
    QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("５"));
    QCoreApplication::sendEvent(&typed, &wide);
    QTest::keyClicks(&typed, "-");
    QTest::keyClick(&typed, Qt::Key_Backspace);
    QTest::keyClicks(&typed, "--");
    EXPECT_EQ(typed.text(), "15-");

    QLineEdit digits;
    EntryFilter::Attach(&digits, EntryFilter::Digits);
    // Refused whole because of the point; it is not reduced to "45".
    digits.insert("4.5");
    EXPECT_EQ(digits.text(), "");
    QLineEdit decimal;
    EntryFilter::Attach(&decimal, EntryFilter::Decimal);
    decimal.insert("4.5");
    decimal.insert(".");
    EXPECT_EQ(decimal.text(), "4.5");
}

TEST(ComboBox, DropDownWidthAndLimits) {
    QWidget form;
    form.resize(600, 300);
    QComboBox combo(&form);
    combo.resize(500, 24);
    combo.addItems({"a", "bb"});
    basComboBox::FitDropDownWidth(&combo, &form);
    EXPECT_EQ(ComboHelpers::DropDownWidth(&combo), 500);  // wider than every entry: its own width

    combo.resize(40, 24);
    const QString longEntry(60, QChar(u'W'));
    combo.addItem(longEntry);
    basComboBox::FitDropDownWidth(&combo, &form);
    // 120 twips as pixels, which is 8 at 15 twips a pixel.
    const int margin = qRound(120 / basScreen::TwipsPerPixelX());
    // The entry is measured in the form's font, not the combo's, and the list never gets wider
    // than the form. Taking the smaller value keeps the check valid whichever of the two applies.
    const int wanted = std::min(QFontMetrics(form.font()).horizontalAdvance(longEntry) + margin, form.width());
    EXPECT_EQ(ComboHelpers::DropDownWidth(&combo), wanted);

    basComboBox::SetDropDownRows(&combo, 12);
    EXPECT_EQ(combo.maxVisibleItems(), 12);

    EXPECT_FALSE(basComboBox::LimitComboText(&combo, 8));  // pick-only: no text to limit
    combo.setEditable(true);
    EXPECT_TRUE(basComboBox::LimitComboText(&combo, 8));
    combo.lineEdit()->clear();
    // Four double-byte characters and the X make 9 bytes, one over the limit; without the X the
    // text fits exactly.
    combo.lineEdit()->insert("左岸右岸X");
    EXPECT_EQ(combo.lineEdit()->text(), "");
    combo.lineEdit()->insert("左岸右岸");
    EXPECT_EQ(combo.currentText(), "左岸右岸");

    const int at = ComboHelpers::AddItem(&combo, "x", 42);
    EXPECT_EQ(ComboHelpers::ItemData(&combo, at), 42);
    EXPECT_EQ(ComboHelpers::FindItemData(&combo, 42), at);
    // An index past the end reads as 0, the same as an entry that stores 0.
    EXPECT_EQ(ComboHelpers::ItemData(&combo, 99), 0);
}

TEST(ComboBox, TabColumnsLineUpAfterTheWidestCode) {
    QListWidget list;
    list.addItems({"01\t左岸", "0123\t右岸", "plain"});
    // This replaces the list's item delegate with a TabColumnsDelegate, which the cast below
    // relies on.
    ComboHelpers::AlignTabColumns(&list);
    auto* delegate = dynamic_cast<TabColumnsDelegate*>(list.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QFontMetrics metrics(list.font());
    EXPECT_GT(delegate->TabStop(), metrics.horizontalAdvance("0123"));
    EXPECT_EQ(TabColumnsDelegate(&list, 40).TabStop(), 40);
    list.resize(200, 100);
    // grab renders the list without showing it, so the delegate paints rows with a tab and one
    // without.
    list.grab();  // paints without trouble
}

TEST(InputMethod, ModesOpenAndCloseAndUnknownReadsClosed) {
    QLineEdit box;
    // Status 1 means open and 2 closed. A box with no mode set and a null widget both read as
    // closed.
    EXPECT_EQ(basIMEMode::GetIMEStatus(&box), 2);
    EXPECT_EQ(basIMEMode::GetIMEStatus(nullptr), 2);
    EXPECT_NE(basIMEMode::SetIMEMode(&box, 4), 0);
    EXPECT_EQ(basIMEMode::GetIMEStatus(&box), 1);
    EXPECT_TRUE(box.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_NE(basIMEMode::SetIMEMode(&box, 3), 0);
    EXPECT_EQ(basIMEMode::GetIMEStatus(&box), 2);
    EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));
    // The answer is nonzero although mode 3 stays, so it does not tell whether the mode took
    // effect. The 0 below comes from the null widget.
    EXPECT_NE(basIMEMode::SetIMEMode(&box, 9), 0);  // unknown mode: nothing changes
    EXPECT_EQ(InputMethod::Mode(&box), 3);
    EXPECT_EQ(basIMEMode::SetIMEMode(nullptr, 1), 0);

    QWidget grid;
    InputMethod::SetMode(&grid, 8);
    QLineEdit editor;
    // The editor takes over mode 8 from the grid, which reads as open and asks for Latin letters
    // first.
    InputMethod::Inherit(&editor, &grid);
    EXPECT_EQ(basIMEMode::GetIMEStatus(&editor), 1);
    EXPECT_TRUE(editor.inputMethodHints() & Qt::ImhPreferLatin);
}

TEST(DrawIcon, OnlyExistingFilesAndKnownKindsGiveAPicture) {
    const QString file = DvTest::WriteFile("a.txt", "x");
    QLabel box;
    box.resize(40, 40);
    // The picture takes the size of the box, here 40 by 40. Without a box, as in the link icon
    // below, there is still a picture.
    const QPixmap small = basDrawIcon::GetSmallFileIcon(file, &box);
    EXPECT_FALSE(small.isNull());
    EXPECT_EQ(small.size(), QSize(40, 40));
    EXPECT_FALSE(basDrawIcon::GetLinkFileIcon(file, nullptr).isNull());
    EXPECT_TRUE(basDrawIcon::DrawFileIcon(file, &box, 4).isNull());
    EXPECT_TRUE(basDrawIcon::GetLargeFileIcon(DvTest::TempDir() + "/missing.txt", &box).isNull());
    EXPECT_TRUE(basDrawIcon::GetLargeFileIcon(DvTest::TempDir(), &box).isNull());  // a folder is no file
}

TEST(ImageList, KeyedPicturesAndFileTypes) {
    ImageList* list = ImageList::CreateFileTypeList();
    EXPECT_TRUE(list->Exists("UNKNOWN"));
    EXPECT_TRUE(list->Exists("DOCUMENT"));
    EXPECT_FALSE(list->Exists("unknown"));  // keys are exact
    EXPECT_EQ(list->Add("DOCUMENT", QIcon()), 0);
    EXPECT_EQ(list->Add("", QIcon()), 0);

    const QString pdf = DvTest::WriteFile("report.pdf", "%PDF");
    // The key is the extension in capitals, and the first file of a kind adds its picture: two
    // keys at the start, three now.
    EXPECT_EQ(list->FileTypeKey(pdf), "PDF");
    EXPECT_EQ(list->Count(), 3);
    // This file does not exist, but its key is already known, so the answer needs no file.
    EXPECT_EQ(list->FileTypeKey(DvTest::TempDir() + "/other.Pdf"), "PDF");  // one picture per extension
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->FileTypeKey(DvTest::TempDir() + "/missing.doc"), "");  // new key, no file: no picture
    // The dot belongs to the folder and must not be taken for an extension; a file without one is
    // keyed by its name.
    EXPECT_EQ(list->FileTypeKey(DvTest::WriteFile("dir.v2/README", "x")), "README");
    // Positions count from 1, which leaves 0 free for "not found" in Index.
    EXPECT_EQ(list->Key(3), "PDF");
    EXPECT_EQ(list->Count(), 4);
    EXPECT_TRUE(list->Remove("PDF"));
    EXPECT_EQ(list->Index("PDF"), 0);
    // The list came as a bare pointer and belongs to the caller.
    delete list;
}

TEST(FolderBrowse, MadeByClassIdAndAnsweredWithoutAWindow) {
    CSHBF::RegisterClass();
    // The log is shared by all browsers, and its size is checked below.
    CSHBF::ClearLog();
    QWidget owner;
    std::unique_ptr<CSHBF> browse(ComponentFactory::CreateAs<CSHBF>(CSHBF::kClassId));
    ASSERT_NE(browse, nullptr);
    browse->SetTitle("業務ファイルを保存してある場所を指定して下さい。");
    browse->SetFlags(65);
    browse->SetRootID(-1);
    browse->SetNewFolderButton(true);
    browse->SetPath("C:\\data\\tasks\\");

    // Headless with no answer: the browse counts as cancelled.
    EXPECT_EQ(browse->Show(&owner), "");
    EXPECT_EQ(browse->Path(), "");

    const QString chosen = DvTest::TempDir();
    // The answerer plays the user and checks that the settings reach the request. It refers to
    // locals of this test, so it is cleared before they go.
    CSHBF::SetAnswerer([&](const CSHBF::Request& request) {
        EXPECT_EQ(request.Title, "業務ファイルを保存してある場所を指定して下さい。");
        EXPECT_EQ(request.Flags, 65);
        EXPECT_EQ(request.RootID, -1);
        EXPECT_TRUE(request.Option);
        EXPECT_EQ(request.Owner, &owner);
        return chosen;
    });
    // The cancelled browse emptied the path, so it has to be set again.
    browse->SetPath("C:\\data\\tasks\\");
    EXPECT_EQ(browse->Show(&owner), chosen);
    EXPECT_EQ(browse->Path(), chosen);
    CSHBF::ClearAnswerer();
    ASSERT_EQ(CSHBF::Log().size(), 2);
    // Entry 0 is the cancelled browse. The start path is logged with forward slashes and without
    // the one at the end.
    EXPECT_EQ(CSHBF::Log().at(1).StartPath, "C:/data/tasks");

    // A component that cannot be created: null, with the creation error pending.
    ComponentFactory::Unregister(CSHBF::kClassId);
    // Cleared first, so that the 429 can only come from this creation.
    Err::Clear();
    EXPECT_EQ(ComponentFactory::CreateAs<CSHBF>(CSHBF::kClassId), nullptr);
    EXPECT_EQ(Err::Number(), 429);
    Err::Clear();
    // Puts the class back, since the registry outlives this test.
    CSHBF::RegisterClass();
}
