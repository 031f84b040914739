// List view, tree view and their helpers.
#include "platform/base/CaseFold.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/VbKeys.h"
#include "common/basMSComctlLib.h"
#include "common/basOutlookLikeTree.h"
#include "platform/base/basScreen.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Gives one column's texts from the top row down, so that a whole row order can be compared at
// once. Column 0 is the row's own text.
QStringList Texts(const ListView& list, int column = 0) {
    QStringList texts;
    for (ListItem* item : list.Items())
        texts << item->text(column);
    return texts;
}

// A null node becomes "-", so that a wrong walk shows up as a failed comparison and not as a
// crash.
QStringList Keys(const QList<TreeNode*>& nodes) {
    QStringList keys;
    for (TreeNode* node : nodes)
        keys << (node ? node->Key() : QStringLiteral("-"));
    return keys;
}

// A list with columns "name", "size", "vno" and three rows.
struct ListFixture {
    ListView list;
    ImageList images;
    ListFixture() {
        // The images come before the rows because AddItem names one by its key, and a key unknown
        // to the image list is refused.
        images.Add("DOCUMENT", QIcon());
        images.Add("UNKNOWN", QIcon());
        list.SetSmallIcons(&images);
        list.AddColumn("name", "名前", 1500);
        list.AddColumn("size", "サイズ", 900, ListView::lvwColumnRight);
        list.AddColumn("vno", "No", 600);
        for (int i = 1; i <= 3; ++i) {
            ListItem* item = list.AddItem(QString("doc%1").arg(i), QString("name%1").arg(i), {}, "DOCUMENT");
            // Sub-items count from the column after the row's text: 1 is "size" and 2 is "vno",
            // though Column() counts these as 2 and 3. Row 2 thus holds "name2", "20", "2".
            item->SetSubItem(1, QString::number(i * 10));
            item->SetSubItem("vno", QString::number(i));
        }
    }
};

}  // namespace

TEST(ListView, KeysAreExactUniqueAndRenamedInPlace) {
    ListFixture f;
    ListView& list = f.list;
    EXPECT_EQ(list.AddItem("doc1", "again"), nullptr);  // duplicate: refused quietly
    EXPECT_EQ(list.ItemCount(), 3);
    EXPECT_EQ(list.Item("DOC1"), nullptr);  // letter case counts
    EXPECT_EQ(list.Item("doc2")->Text(), "name2");

    // Renumbering through the empty key: several rows may hold it at once, never a duplicate.
    EXPECT_FALSE(list.Item("doc1")->SetKey("doc2"));
    ListItem* first = list.Item("doc1");
    ListItem* second = list.Item("doc2");
    // Two rows cannot trade keys directly, since each new key is still taken. Emptying both first
    // frees "doc1" and "doc2", after which each row takes the other's key.
    EXPECT_TRUE(first->SetKey(""));
    EXPECT_TRUE(second->SetKey(""));
    EXPECT_TRUE(first->SetKey("doc2"));
    EXPECT_TRUE(second->SetKey("doc1"));
    EXPECT_EQ(list.Item("doc2"), first);
    EXPECT_EQ(list.Item("doc1"), second);
    EXPECT_EQ(list.Item(""), nullptr);

    // The index counts from 1, so this row goes to the top and the others move down by one.
    ListItem* inserted = list.AddItem("", "top", {}, {}, 1);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->Index(), 1);
    // An index far beyond the four rows is refused with null rather than moved to the end.
    EXPECT_EQ(list.AddItem("", "beyond", {}, {}, 9), nullptr);
    // FindListItem does match an empty key: the row just inserted is the only one that has it.
    EXPECT_EQ(basMSComctlLib::FindListItem(&list, ""), inserted);
    // The row "doc3" was third and is now fourth, because of the row put in at the top.
    EXPECT_EQ(basMSComctlLib::FindListItem(&list, "doc3"), list.Item(4));
    EXPECT_EQ(basMSComctlLib::FindListItem(&list, "Doc3"), nullptr);

    EXPECT_TRUE(list.RemoveItem("doc3"));
    EXPECT_EQ(list.Item("doc3"), nullptr);
    EXPECT_NE(list.AddItem("doc3", "new"), nullptr);  // the key is free again
    EXPECT_FALSE(list.Item(1)->SetSmallIcon("NOPE"));
    // A refused icon key leaves the row's icon as it was, here none.
    EXPECT_EQ(list.Item(1)->SmallIcon(), "");
}

TEST(ListView, RowsOfABatchJoinWholeInOneInsertion) {
    ListFixture f;
    // The spies count what the view hears from the model. Three batched rows may cost one
    // rowsInserted and no dataChanged, which works only if their sub-items and icons are written
    // before the rows join the model.
    QSignalSpy inserted(f.list.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(f.list.model(), &QAbstractItemModel::dataChanged);
    f.list.BeginBatch();
    for (int i = 4; i <= 6; ++i) {
        ListItem* item = f.list.AddItem(QString("doc%1").arg(i), QString("name%1").arg(i), {}, "DOCUMENT");
        ASSERT_NE(item, nullptr);
        item->SetSubItem("size", QString::number(i * 10));
        item->SetTag(QString("tag%1").arg(i));
    }
    // Keys are taken at once; the rows join at the end.
    EXPECT_EQ(f.list.AddItem("doc5"), nullptr);
    EXPECT_EQ(f.list.Item("doc6")->Text(), "name6");
    // The count covers joined rows only, so during a batch it lags behind what Item() can already
    // find by key.
    EXPECT_EQ(f.list.ItemCount(), 3);
    f.list.EndBatch();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Texts(f.list), QStringList({"name1", "name2", "name3", "name4", "name5", "name6"}));
    EXPECT_EQ(Texts(f.list, 1), QStringList({"10", "20", "30", "40", "50", "60"}));
    EXPECT_EQ(f.list.Item("doc5")->Index(), 5);
    EXPECT_EQ(f.list.Item(6)->SmallIcon(), "DOCUMENT");

    // Adding at an index, removing and clearing end an open batch first.
    f.list.BeginBatch();
    f.list.AddItem("doc7", "name7");
    // An index has a meaning only among joined rows, so the open batch ends first: doc7 becomes
    // the seventh row, then doc0 goes above them all.
    f.list.AddItem("doc0", "name0", {}, {}, 1);
    EXPECT_EQ(Texts(f.list).first(), "name0");
    EXPECT_EQ(Texts(f.list).last(), "name7");
    f.list.BeginBatch();
    f.list.AddItem("doc8", "name8");
    // The row is still waiting in the batch, so it has to join before it can be removed. That
    // leaves doc0 to doc7, eight rows.
    EXPECT_TRUE(f.list.RemoveItem("doc8"));
    EXPECT_EQ(f.list.ItemCount(), 8);
    f.list.BeginBatch();
    f.list.AddItem("doc9", "name9");
    f.list.ClearItems();
    EXPECT_EQ(f.list.ItemCount(), 0);
    EXPECT_EQ(f.list.Item("doc9"), nullptr);
    // Clearing has already ended the batch. A further EndBatch must do nothing, and above all not
    // bring back doc9.
    f.list.EndBatch();
    EXPECT_EQ(f.list.ItemCount(), 0);
}

// A list filled again after a clear takes its old rows' storage for the new rows: each new row is
// as a row of a list that never held any, and nothing of an old row's key, look or selection stays.
TEST(ListView, RowsAfterAClearAreAsARowOfAFreshList) {
    ListFixture used;
    ListView& list = used.list;
    list.SetCheckboxes(true);
    list.resize(300, 200);
    list.show();
    // Sets every look and state that the loop further down checks on the reused rows, so that
    // anything left behind would show.
    for (ListItem* item : list.Items()) {
        item->SetTag("tag");
        item->SetBold(true);
        item->SetForeColor(Qt::red);
        item->SetGhosted(true);
        item->SetToolTipText("tip");
        item->SetChecked(true);
    }
    list.SetSortKey(0);
    list.SetSorted(true);  // the rows keep sort keys of their texts
    list.SetSelectedItem(list.Item(2));
    // Created after the selection was made, so it counts only what the clear raises: one change,
    // although all the rows go.
    QSignalSpy selection(&list, &QTreeWidget::itemSelectionChanged);
    list.ClearItems();
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.Item("doc2"), nullptr);

    ImageList images;
    images.Add("DOCUMENT", QIcon());
    // The reference list gets the same images, check boxes and column keys, so a difference found
    // below can come only from the earlier rows.
    ListView fresh;
    fresh.SetSmallIcons(&images);
    fresh.SetCheckboxes(true);
    for (const char* key : {"name", "size", "vno"})
        fresh.AddColumn(key, key, 900);
    // Two rows in a batch (one of them under an old key), one alone.
    for (ListView* target : {&list, &fresh}) {
        target->BeginBatch(2);
        target->AddItem("doc3", "b", {}, "DOCUMENT")->SetSubItem(1, "30");
        target->AddItem("new", "a");
        target->EndBatch();
        target->AddItem("alone", "c");
    }
    ASSERT_EQ(list.ItemCount(), 3);
    // "doc1" has not been added again, so its old key must be free. "doc3" has been, and must lead
    // to the new row.
    EXPECT_EQ(list.Item("doc1"), nullptr);
    EXPECT_EQ(list.SelectedItem(), nullptr);
    for (int i = 1; i <= 3; ++i) {
        const ListItem* row = list.Item(i);
        const ListItem* expected = fresh.Item(i);
        SCOPED_TRACE(expected->Key().toStdString());
        EXPECT_EQ(row->Key(), expected->Key());
        // The lookup must give this very row and not an entry left from before the clear.
        EXPECT_EQ(list.Item(row->Key()), row);
        EXPECT_EQ(row->Tag(), "");
        EXPECT_FALSE(row->Bold());
        EXPECT_FALSE(row->Ghosted());
        EXPECT_FALSE(row->ForeColor().isValid());
        EXPECT_EQ(row->ToolTipText(), "");
        EXPECT_FALSE(row->Checked());
        EXPECT_FALSE(row->Selected());
        EXPECT_EQ(row->SmallIcon(), expected->SmallIcon());
        // Compares the raw data role by role, which is stricter than the getters: a column never
        // written holds an invalid value, and an empty string left in its place would be a
        // difference, though SubItem reads both as "".
        for (int column = 0; column < 3; ++column)
            for (int role : {Qt::DisplayRole, Qt::FontRole, Qt::ForegroundRole, Qt::ToolTipRole, Qt::CheckStateRole})
                EXPECT_EQ(row->data(column, role), expected->data(column, role)) << column << " " << role;
    }
    // A sort goes by the new texts, not by keys kept from the old ones.
    list.SetSorted(true);
    EXPECT_EQ(Texts(list), QStringList({"a", "b", "c"}));
    // Rows of a clear that no fill took are freed with the list.
    list.ClearItems();
}

TEST(ListView, SetTextsWritesTheRowTextAndSubItemsInOneStep) {
    ListFixture f;
    f.list.BeginBatch();
    // The row is not yet in the model while the batch is open, so SetTexts has to work without a
    // view to tell.
    ListItem* added = f.list.AddItem("doc4", {}, {}, "DOCUMENT");
    // The first text is the row's own, the rest fill the sub-items in column order.
    added->SetTexts({"name4", "40", "4"});
    f.list.EndBatch();
    EXPECT_EQ(Texts(f.list, 1), QStringList({"10", "20", "30", "40"}));
    EXPECT_EQ(added->SubItem("vno"), "4");
    // On a row of the list the view hears of the change, and a sort goes by the new texts.
    f.list.SetSortKey(1);
    f.list.SetSorted(true);
    // Created after the sort, so that only the change made by SetTexts is counted.
    QSignalSpy changed(f.list.model(), &QAbstractItemModel::dataChanged);
    f.list.Item("doc1")->SetTexts({"first", "99", ""});
    EXPECT_GT(changed.count(), 0);
    // Read through the model as a view would. Index() counts from 1 and model rows from 0, hence
    // the - 1.
    EXPECT_EQ(f.list.model()->index(f.list.Item("doc1")->Index() - 1, 0).data().toString(), "first");
    EXPECT_EQ(f.list.Item("doc1")->SubItem("vno"), "");
    f.list.SetSorted(true);
    // The text "99" moves doc1 from the top to the end. With the sort key of its old text "10" it
    // would have stayed first.
    EXPECT_EQ(Texts(f.list, 1), QStringList({"20", "30", "40", "99"}));

    // New rows start empty in every column, each with texts of its own, also after a column is added.
    f.list.AddColumn("kind", "種類");
    ListItem* a = f.list.AddItem("a");
    ListItem* b = f.list.AddItem("b");
    EXPECT_EQ(a->columnCount(), 4);
    // Only a is written here and only b in the next line. If new rows shared their texts, the "y"
    // of b would also show in a, and the row "c" would not start empty.
    a->SetSubItem("kind", "x");
    b->SetTexts({"b", "", "", "y"});
    EXPECT_EQ(a->SubItem("kind"), "x");
    EXPECT_EQ(b->SubItem("kind"), "y");
    EXPECT_EQ(f.list.AddItem("c")->SubItem("kind"), "");
    // A column never written has no value at all, which is not the same as an empty string.
    // SubItem hides that difference, so the data role is read.
    EXPECT_FALSE(f.list.AddItem("d")->data(2, Qt::DisplayRole).isValid());
}

TEST(ListView, ColumnsSubItemsWidthsAndPositions) {
    ListFixture f;
    ListView& list = f.list;
    EXPECT_EQ(list.Item(2)->SubItem("size"), "20");
    EXPECT_EQ(list.Item(2)->SubItem(2), "2");
    EXPECT_EQ(list.Item(2)->SubItem("none"), "");
    EXPECT_EQ(list.Column("vno")->SubItemIndex(), 2);
    // Column() counts from 1 and includes the text column, so "size" is column 2 but sub-item 1.
    EXPECT_EQ(list.Column(2)->Alignment(), ListView::lvwColumnRight);
    // Widths are set in twips but kept in whole pixels, so the value read back may differ by up to
    // one pixel.
    EXPECT_NEAR(list.Column("name")->Width(), 1500, basScreen::TwipsPerPixelX());

    // The position is the place on screen and the index the place in the data. Moving "vno" to the
    // front pushes "name" to position 2, while sub-item lookups stay as they were.
    list.Column("vno")->SetPosition(1);
    EXPECT_EQ(list.Column("vno")->Position(), 1);
    EXPECT_EQ(list.Column("name")->Position(), 2);
    EXPECT_EQ(list.Column("vno")->Index(), 3);  // the index stays

    list.Column("size")->SetWidth(0);
    // A width of 0 must be kept exactly, not raised to a smallest section size.
    EXPECT_EQ(list.Column("size")->Width(), 0);

    // A column inserted in the middle takes its place with the texts of the later columns moved on.
    list.AddColumn("kind", "種類", 800, ListView::lvwColumnLeft, 2);
    EXPECT_EQ(list.Column(2)->Key(), "kind");
    // "size" is now column 3 and its text has moved with it. Without the move the new "kind"
    // column would show the "10".
    EXPECT_EQ(list.Item(1)->SubItem("size"), "10");
    EXPECT_EQ(list.Item(1)->SubItem("kind"), "");

    list.ClearAll();
    EXPECT_EQ(list.ColumnCount(), 0);
    EXPECT_EQ(list.ItemCount(), 0);
    list.AddColumn("a", "A");
    // ClearAll also drops the columns, and with them the changed positions, so the first new
    // column starts at 1 again.
    EXPECT_EQ(list.Column("a")->Position(), 1);
}

// The prepared keys of a sort order every pair of texts as the comparison without regard to case
// does: letters of every script, full width, surrogate pairs (𐐀 folds to 𐐨), lone surrogates.
TEST(ListView, SortKeysOrderAsTheComparisonWithoutCase) {
    // The higher characters are chosen with care: U+10400 is stored as a pair starting with D801,
    // which is below U+E000 and U+FFFD as a unit but above them as a character. A key that mixed
    // up the two orders would fail here.
    const QStringList texts{"a",           "A",      "b",      "B1", "b1", "Ａ", "ａ",         "ß",
                            "SS",          "Σ",      "σ",      "ς",  "İ",  "i",  "\U00010400", "\U00010428x",
                            "\U00010400y", "\uFFFD", "\uE000", "",   "10", "9",  "ｶﾞ",         "ガ"};
    QStringList all = texts;
    all << QString(QChar(0xD800)) << QString(QChar(0xDC00)) + "a";
    // All 26 x 26 ordered pairs are tried, each text with itself too. The greater case needs no
    // check of its own, as it is the smaller case of the swapped pair.
    for (const QString& a : all) {
        for (const QString& b : all) {
            const int c = QString::compare(a, b, Qt::CaseInsensitive);
            const QString ka = CaseFold::Folded(a), kb = CaseFold::Folded(b);
            // The keys are compared with plain <, without any folding: that is the point of
            // preparing them once, before a sort compares them many times.
            EXPECT_EQ(c < 0, ka < kb) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(c == 0, ka == kb) << a.toStdString() << " / " << b.toStdString();
        }
    }
}

// The quick fold gives what QString::toCaseFolded gives: each ASCII character (the letters' edges
// among them), paths of ASCII only, and texts with one character beyond ASCII anywhere.
TEST(ListView, QuickFoldIsQtsFold) {
    QStringList texts{"",     "/TMP/Report01.PDF", "already/lower.pdf", "1#/A/b.txt", "ÄBC", "a/Ä",
                      "ABCß", "REPORT/ＡＢＣ.PDF", "\U00010400X"};
    // Each of the 128 ASCII characters, NUL included, stands before "xY". The capital at the end
    // shows that folding goes on past the first character, whatever it is.
    for (char16_t c = 0; c < 0x80; ++c)
        texts << QString(QChar(c)) + QStringLiteral("xY");
    for (const QString& text : texts)
        EXPECT_EQ(CaseFold::ToCaseFolded(text), text.toCaseFolded()) << text.toStdString();
}

// Rows sort both ways in the order of the comparison without regard to case, equal texts keeping
// their order: shared beginnings, a text that is the beginning of another, surrogate pairs and lone
// surrogates where the texts first differ.
TEST(ListView, RowsSortAsTheComparisonWithoutCase) {
    QStringList texts{"報告書10",    "報告書1",    "報告書2", "報告書",     "ab",     "AB", "abc", "abd",
                      "\U00010400a", "\U00010428", "\uFFFF",  "\U00010400", "\uE000", "",   "Ａb", "ａB"};
    texts << QStringLiteral("報告書") + QChar(0xD800) << QStringLiteral("報告書") + QChar(0xDC00) + "x";
    // Around the eighth unit, where a sort tells most keys apart without reading them: keys that end
    // there or go on, differ there or after, hold a NUL or a surrogate there.
    texts << "abcdefg"
          << "abcdefgh"
          << "ABCDEFGH"
          << "abcdefghi"
          << "abcdefgi"
          << "abcdefgH" << QStringLiteral("abcdefgh") + QChar(0) << QStringLiteral("abcdefgh") + QChar(0) + "a"
          << QStringLiteral("abcdefg") + QChar(0xD800) << QStringLiteral("abcdefgh\U00010400")
          << QStringLiteral("abcdefgh\uFFFF") << QStringLiteral("a") + QChar(0) + "b"
          << "a";
    ListView list;
    list.AddColumn("name", "Name");
    // The keys are numbered because many of these texts are equal without regard to case, and each
    // row needs a key of its own.
    for (int i = 0; i < texts.size(); ++i)
        list.AddItem("k" + QString::number(i), texts[i]);
    const auto less = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    QStringList ascending = texts;
    // The expected order comes from the plain comparison with a stable sort, so the list's own
    // keys play no part in it.
    std::stable_sort(ascending.begin(), ascending.end(), less);
    QStringList descending = ascending;
    // Sorted again with the comparison turned round, not simply reversed: reversing would also
    // turn equal texts round. "ab" stands before "AB" in both directions.
    std::stable_sort(descending.begin(), descending.end(),
                     [&](const QString& a, const QString& b) { return less(b, a); });
    list.SetSortKey(0);
    list.SetSortOrder(ListView::lvwAscending);
    list.SetSorted(true);
    EXPECT_EQ(Texts(list), ascending);
    list.SetSortOrder(ListView::lvwDescending);
    // A new order alone is not relied on to move rows; the sort is asked for again.
    list.SetSorted(true);
    EXPECT_EQ(Texts(list), descending);
}

TEST(ListView, SortIsOneShotByTextOfTheSortColumn) {
    ListView list;
    list.AddColumn("no", "No");
    list.AddColumn("name", "Name");
    const QStringList numbers{"9", "10", "b", "A", "1"};
    // The row key is "k" with the text and the sub-item "x" with the text, so each row can be
    // recognised by any of the three.
    for (const QString& n : numbers)
        list.AddItem("k" + n, n)->SetSubItem(1, "x" + n);
    list.SetSortKey(0);
    list.SetSortOrder(ListView::lvwAscending);
    list.SetSorted(true);
    // The texts are compared as text, not as numbers, so "10" comes before "9".
    EXPECT_EQ(Texts(list), (QStringList{"1", "10", "9", "A", "b"}));
    list.AddItem("k0", "0")->SetSubItem(1, "x0");
    EXPECT_EQ(Texts(list).last(), "0");  // stays where it was put
    list.SetSortKey(1);
    list.SetSortOrder(ListView::lvwDescending);
    list.SetSorted(true);
    // The row added after the first sort is now sorted in with the rest, and "x0" goes last.
    EXPECT_EQ(Texts(list, 1), (QStringList{"xb", "xA", "x9", "x10", "x1", "x0"}));
    EXPECT_EQ(list.Item("k9")->Index(), 3);  // keys follow their rows
}

// A row's sort key is kept between sorts: a change of its text, by code or by a column put before
// it, sorts by the new text. Equal keys keep their order both ways, and focus and selection stay with
// their rows, the selection read in row order.
TEST(ListView, SortKeysFollowTheirTextsAndEqualKeysKeepTheirOrder) {
    ListView list;
    list.AddColumn("name", "Name");
    list.AddColumn("kind", "Kind");
    // Each string is the name and the kind of one row. "a" and "A", "B" and "b" are equal to the
    // sort but are different keys.
    for (const char* row : {"c:x", "a:y", "B:x", "b:z", "A:y"}) {
        const QStringList parts = QString::fromLatin1(row).split(':');
        list.AddItem(parts[0], parts[0])->SetSubItem(1, parts[1]);
    }
    const auto sortBy = [&](int column, int order) {
        list.SetSortKey(column);
        list.SetSortOrder(order);
        list.SetSorted(true);
        // Turned off again so that the next call starts a new sort. The rows must stay in the
        // order reached.
        list.SetSorted(false);
    };
    sortBy(0, ListView::lvwAscending);
    // The rows went in as c, a, B, b, A, so among equals "a" stays before "A" and "B" before "b".
    EXPECT_EQ(Texts(list), (QStringList{"a", "A", "B", "b", "c"}));
    sortBy(0, ListView::lvwDescending);
    EXPECT_EQ(Texts(list), (QStringList{"c", "B", "b", "a", "A"}));
    // Only the text changes; the row is still found as "c". With the old sort key it would stay at
    // the end.
    list.Item("c")->SetText("0");
    sortBy(0, ListView::lvwAscending);
    EXPECT_EQ(Texts(list), (QStringList{"0", "a", "A", "B", "b"}));

    sortBy(1, ListView::lvwAscending);
    // The kinds are x for "0" and "B", y for "a" and "A", z for "b". Within a kind the rows keep
    // the order of the sort before.
    EXPECT_EQ(Texts(list), (QStringList{"0", "B", "a", "A", "b"}));
    list.Item("b")->SetSubItem(1, "w");
    sortBy(1, ListView::lvwAscending);
    EXPECT_EQ(Texts(list, 1), (QStringList{"w", "x", "x", "y", "y"}));
    list.AddColumn("first", "First", -1, 0, 1);  // the texts move one column right
    // Column 1 now holds the names and no longer the kinds. Sort keys kept for column 1 would
    // order the rows by the wrong texts, so the insertion has to make them invalid.
    sortBy(1, ListView::lvwDescending);
    EXPECT_EQ(Texts(list, 1), (QStringList{"b", "B", "a", "A", "0"}));

    list.resize(300, 200);
    list.show();
    list.SetMultiSelect(true);
    list.Item("a")->SetSelected(true);
    list.Item("b")->SetSelected(true);
    // NoUpdate moves the focus without touching the selection, so that "B" has the focus while "a"
    // and "b" are selected.
    list.setCurrentItem(list.Item("B"), 0, QItemSelectionModel::NoUpdate);
    sortBy(1, ListView::lvwAscending);
    EXPECT_EQ(Texts(list, 1), (QStringList{"0", "a", "A", "b", "B"}));
    EXPECT_EQ(list.FocusedItem(), list.Item("B"));
    // The order is that of the rows after the sort, and SelectedItem is the first of them.
    EXPECT_EQ(list.SelectedItems(), (QList<ListItem*>{list.Item("a"), list.Item("b")}));
    EXPECT_EQ(list.SelectedItem(), list.Item("a"));
}

TEST(ListView, SelectionByCodeRaisesNothingAndFocusIsNotSelection) {
    ListFixture f;
    ListView& list = f.list;
    // The list gets a size and is shown so that its rows have rectangles on screen for the clicks
    // further down.
    list.resize(300, 200);
    list.show();
    QSignalSpy clicks(&list, &ListView::ItemClick);
    // The spy is already listening here, so an ItemClick raised by code would be counted.
    list.SetSelectedItem(list.Item(2));
    EXPECT_EQ(list.SelectedItem(), list.Item(2));
    EXPECT_EQ(clicks.count(), 0);

    // Focused but not selected is no selection.
    list.Item(2)->SetSelected(false);
    EXPECT_EQ(list.FocusedItem(), list.Item(2));
    EXPECT_EQ(list.SelectedItem(), nullptr);

    list.SetMultiSelect(true);
    list.Item(1)->SetSelected(true);
    list.Item(3)->SetSelected(true);
    // With several rows selected the topmost one is given, although the focus was last set on row
    // 2.
    EXPECT_EQ(list.SelectedItem(), list.Item(1));
    EXPECT_EQ(list.SelectedItems().size(), 2);
    EXPECT_EQ(clicks.count(), 0);

    // The user's click does raise ItemClick.
    list.SetMultiSelect(false);
    const QRect row = list.visualItemRect(list.Item(3));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<ListItem*>(), list.Item(3));
    EXPECT_EQ(list.SelectedItem(), list.Item(3));

    // The right button leaves the selection to the context menu's hit test.
    QSignalSpy ups(&list, &ListView::MouseUp);
    const QPoint onFirst = list.visualItemRect(list.Item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, onFirst);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.SelectedItem(), list.Item(3));
    ASSERT_EQ(ups.count(), 1);
    // MouseUp carries the button first, 2 being the right one, and the position as its third and
    // fourth values.
    EXPECT_EQ(ups.at(0).at(0).toInt(), 2);
    const QPoint client = list.ClientFromViewport(onFirst);
    // The position is in twips from the corner of the control, just what HitTest takes, so a
    // handler can pass it on unchanged.
    EXPECT_EQ(list.HitTest(ups.at(0).at(2).toFloat(), ups.at(0).at(3).toFloat()), list.Item(1));
    // Viewport coordinates leave out the header and frame, so the point is first moved into client
    // coordinates and then converted to twips.
    EXPECT_EQ(client.x() * basScreen::TwipsPerPixelX(), ups.at(0).at(2).toFloat());
}

TEST(ListView, KeyDownComesFirstAndCanConsumeTheKey) {
    ListFixture f;
    ListView& list = f.list;
    list.show();
    list.setFocus();
    list.SetSelectedItem(list.Item(1));
    QSignalSpy clicks(&list, &ListView::ItemClick);
    int seen = 0;
    bool consume = true;
    // The key code is passed by reference: a handler that sets it to 0 uses up the key, and the
    // list must then not act on it.
    QObject::connect(&list, &ListView::KeyDown, [&](int& keyCode, int shift) {
        seen = keyCode;
        EXPECT_EQ(shift, 0);
        if (consume)
            keyCode = 0;
    });
    // While the handler consumes the key, the focus stays on row 1 and no ItemClick follows,
    // though the handler has seen the key.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(seen, VbKeys::vbKeyDown);
    EXPECT_EQ(list.FocusedItem(), list.Item(1));
    EXPECT_EQ(clicks.count(), 0);
    consume = false;
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.FocusedItem(), list.Item(2));
    EXPECT_EQ(clicks.count(), 1);  // moving by keyboard is the user's choice
}

TEST(ListView, CheckChangesRaiseItemCheckOnlyFromTheUser) {
    ListFixture f;
    ListView& list = f.list;
    list.SetCheckboxes(true);
    QSignalSpy checks(&list, &ListView::ItemCheck);
    // SetChecked is the silent way for code. The Qt call used further down counts as the user's
    // and raises ItemCheck.
    list.Item(1)->SetChecked(true);
    EXPECT_TRUE(list.Item(1)->Checked());
    EXPECT_EQ(list.Item(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(checks.count(), 0);
    list.Item(2)->setCheckState(0, Qt::Checked);  // what a click on the box does
    EXPECT_EQ(checks.count(), 1);
    EXPECT_TRUE(list.Item(2)->Checked());
}

TEST(ListView, SwapListItemsExchangesWholeRowsAndKeys) {
    ListFixture f;
    ListView& list = f.list;
    list.SetCheckboxes(true);
    ListItem* a = list.Item("doc1");
    ListItem* b = list.Item("doc2");
    a->SetTag("tag-a");
    a->SetBold(true);
    a->SetForeColor(Qt::red);
    a->SetChecked(true);
    a->SetToolTipText("tip");
    a->SetGhosted(true);
    b->SetSmallIcon("UNKNOWN");
    QSignalSpy checks(&list, &ListView::ItemCheck);

    // The two row objects keep their places and trade their contents, key included. A pointer held
    // to a therefore shows what was "doc2" from here on, and the key index has to lead "doc1" to
    // b.
    ASSERT_TRUE(basMSComctlLib::SwapListItems(&list, a, b));
    EXPECT_EQ(a->Key(), "doc2");
    EXPECT_EQ(b->Key(), "doc1");
    EXPECT_EQ(list.Item("doc1"), b);
    EXPECT_EQ(a->Text(), "name2");
    EXPECT_EQ(a->SubItem("size"), "20");
    EXPECT_EQ(b->SubItem("vno"), "1");
    EXPECT_EQ(a->SmallIcon(), "UNKNOWN");
    EXPECT_EQ(b->SmallIcon(), "DOCUMENT");
    EXPECT_EQ(b->Tag(), "tag-a");
    EXPECT_TRUE(b->Bold());
    EXPECT_FALSE(a->Bold());
    EXPECT_EQ(b->ForeColor(), QColor(Qt::red));
    EXPECT_FALSE(a->ForeColor().isValid());
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_EQ(b->ToolTipText(), "tip");
    EXPECT_TRUE(b->Ghosted());
    // The check marks traded places, but that must not look like a click by the user.
    EXPECT_EQ(checks.count(), 0);

    ListView other;
    ListItem* stranger = other.AddItem("x", "x");
    // A row of another list is refused, since its key and icon belong to that list, and so is a
    // null row.
    EXPECT_FALSE(basMSComctlLib::SwapListItems(&list, a, stranger));
    EXPECT_FALSE(basMSComctlLib::SwapListItems(&list, a, nullptr));
}

TEST(ListView, HitTestInnerWidthAndFlatHeader) {
    ListFixture f;
    ListView& list = f.list;
    list.resize(320, 200);
    list.show();
    const float tx = basScreen::TwipsPerPixelX();
    const float ty = basScreen::TwipsPerPixelY();
    const QRect row = list.visualItemRect(list.Item(2));
    const QPoint client = list.ClientFromViewport(row.center());
    EXPECT_EQ(list.HitTest(client.x() * tx, client.y() * ty), list.Item(2));
    // Client coordinates start at the control's corner, above the first row, so this point lies on
    // the header and hits no row.
    EXPECT_EQ(list.HitTest(1 * tx, 1 * ty), nullptr);  // on the header
    EXPECT_EQ(list.HitTest(-5 * tx, -5 * ty), nullptr);

    const int scroll = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list.verticalScrollBar());
    // Both frame edges and the width of a vertical scroll bar come off the 320 pixels, even with
    // only three rows in the list. The result is whole twips.
    EXPECT_FLOAT_EQ(basMSComctlLib::GetListInnerWidth(&list), std::round((320 - 2 * list.frameWidth() - scroll) * tx));
    EXPECT_FLOAT_EQ(basMSComctlLib::GetListInnerWidth(nullptr), 0);

    QSignalSpy columnClicks(&list, &ListView::ColumnClick);
    // The header's signal is emitted by hand, so the check is of what the list passes on and not
    // of mouse handling.
    emit list.header()->sectionClicked(0);
    EXPECT_EQ(columnClicks.count(), 1);
    EXPECT_TRUE(basMSComctlLib::SetHeaderFlat(&list));
    EXPECT_FALSE(list.HeaderClickable());
    emit list.header()->sectionClicked(0);
    // The header still sends its signal, but a flat header must no longer lead to ColumnClick: the
    // count stays at 1.
    EXPECT_EQ(columnClicks.count(), 1);

    list.SetDropHighlight(list.Item(3));
    EXPECT_EQ(list.DropHighlight(), list.Item(3));
    list.RemoveItem(3);
    // Removing the highlighted row has to clear the highlight, or the list would keep a pointer to
    // a row that is gone.
    EXPECT_EQ(list.DropHighlight(), nullptr);
}

namespace {

// root1 { a { a1 }, b }, root2
struct TreeFixture {
    TreeView tree;
    ImageList images;
    TreeFixture() {
        images.Add("close", QIcon());
        images.Add("open", QIcon());
        tree.SetImageList(&images);
        // A null parent makes a root, and children name their parent by key, so a parent has to be
        // added first. The last two texts are the keys of the normal and the selected picture.
        tree.AddNode(nullptr, TreeView::tvwChild, "root1", "Root 1", "close", "open");
        tree.AddNode("root1", TreeView::tvwChild, "a", "A", "close", "open");
        tree.AddNode("a", TreeView::tvwChild, "a1", "A1", "close", "open");
        tree.AddNode("root1", TreeView::tvwChild, "b", "B", "close", "open");
        tree.AddNode(nullptr, TreeView::tvwChild, "root2", "Root 2");
    }
};

}  // namespace

TEST(TreeView, BuildingGoesOnPastDuplicateKeys) {
    TreeFixture f;
    TreeView& tree = f.tree;
    // A taken key and an unknown parent are both answered with null and add nothing. The count
    // below is therefore the five nodes of the fixture and "c".
    EXPECT_EQ(tree.AddNode("root1", TreeView::tvwChild, "a", "again"), nullptr);
    EXPECT_EQ(tree.AddNode("missing", TreeView::tvwChild, "c", "C"), nullptr);
    EXPECT_NE(tree.AddNode("root1", TreeView::tvwChild, "c", "C"), nullptr);
    EXPECT_EQ(tree.Node("a")->Text(), "A");
    EXPECT_EQ(tree.Node("A"), nullptr);
    EXPECT_EQ(tree.NodeCount(), 6);
    EXPECT_EQ(basMSComctlLib::FindNode(&tree, "c")->Parent(), tree.Node("root1"));

    // Renaming after renumbering: the key index follows.
    EXPECT_FALSE(tree.Node("a")->SetKey("b"));
    EXPECT_TRUE(tree.Node("c")->SetKey("x"));
    EXPECT_EQ(tree.Node("c"), nullptr);
    EXPECT_EQ(tree.Node("x")->Text(), "C");

    // Relationships other than child.
    tree.AddNode("b", TreeView::tvwPrevious, "beforeB", "before B");
    tree.AddNode("root1", TreeView::tvwFirst, "first", "first root");
    EXPECT_EQ(Keys(tree.Roots()), (QStringList{"first", "root1", "root2"}));
    EXPECT_EQ(tree.Node("b")->Previous()->Key(), "beforeB");

    tree.RemoveNode(tree.Node("a"));
    EXPECT_EQ(tree.Node("a1"), nullptr);  // gone with its parent
    // The key of a removed child must be free again, which needs the whole branch taken out of the
    // key index and not only its top.
    EXPECT_NE(tree.AddNode("root2", TreeView::tvwChild, "a1", "again"), nullptr);
}

TEST(TreeView, DisplayOrderWalksBothWays) {
    TreeFixture f;
    TreeView& tree = f.tree;
    QList<TreeNode*> forward;
    // The walk takes a node's children before its next sibling, and goes up when a branch ends:
    // after "a1" comes "b". The test expands nothing, so the walk does not depend on what is open.
    for (TreeNode* n = tree.FirstRoot(); n; n = basMSComctlLib::GetNextNode(n))
        forward << n;
    EXPECT_EQ(Keys(forward), (QStringList{"root1", "a", "a1", "b", "root2"}));
    QList<TreeNode*> backward;
    for (TreeNode* n = tree.Node("root2"); n; n = basMSComctlLib::GetPreviousNode(n))
        backward << n;
    EXPECT_EQ(Keys(backward), (QStringList{"root2", "b", "a1", "a", "root1"}));
    // Levels count from 1 at the roots, which leaves 0 free for no node.
    EXPECT_EQ(basMSComctlLib::GetNodeLevel(tree.Node("a1")), 3);
    EXPECT_EQ(basMSComctlLib::GetNodeLevel(nullptr), 0);
    EXPECT_EQ(basMSComctlLib::GetNextAncestorSibling(tree.Node("a1"))->Key(), "b");
    // The search starts at the parent, so a root gives null although root2 follows it. For "a1" it
    // goes up to "a" and finds "b" next to it.
    EXPECT_EQ(basMSComctlLib::GetNextAncestorSibling(tree.Node("root1")), nullptr);
    EXPECT_EQ(basMSComctlLib::GetLastDescendant(tree.Node("root1"))->Key(), "b");
    EXPECT_EQ(basMSComctlLib::GetNextNode(nullptr), nullptr);
    EXPECT_EQ(tree.Node("a1")->Root()->Key(), "root1");
    EXPECT_EQ(tree.Node("b")->FirstSibling()->Key(), "a");
}

TEST(TreeView, SelectionPicturesAndCollapse) {
    TreeFixture f;
    TreeView& tree = f.tree;
    tree.show();
    QSignalSpy clicks(&tree, &TreeView::NodeClick);
    QStringList events;
    // Writes down which node is selected at the moment the signal comes, as a check made
    // afterwards could not show which came first.
    QObject::connect(&tree, &TreeView::Collapse, [&](TreeNode* node) {
        events << "collapse " + node->Key() + " selected " + tree.SelectedItem()->Key();
    });
    // Opens the ancestors of "a1", so that collapsing root1 later really closes a branch around
    // the selected node.
    tree.Node("a1")->EnsureVisible();
    tree.SetSelectedItem(tree.Node("a1"));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(tree.Node("a1")->Selected());

    // The selected picture follows the selection, not the expansion.
    EXPECT_EQ(tree.Node("a1")->icon(0).cacheKey(), f.images.Icon("open").cacheKey());
    EXPECT_EQ(tree.Node("a")->icon(0).cacheKey(), f.images.Icon("close").cacheKey());

    // Collapsing an ancestor moves the selection to it before Collapse is raised.
    tree.Node("root1")->SetExpanded(false);
    // A selected node inside a closed branch would be invisible, so the selection moves up to
    // root1. As no click made it, NodeClick stays silent.
    EXPECT_EQ(tree.SelectedItem(), tree.Node("root1"));
    EXPECT_EQ(events, (QStringList{"collapse root1 selected root1"}));
    EXPECT_EQ(tree.Node("a1")->icon(0).cacheKey(), f.images.Icon("close").cacheKey());
    EXPECT_EQ(clicks.count(), 0);

    // A click on a node's caption is the user's NodeClick.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.Node("root2")).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<TreeNode*>(), tree.Node("root2"));

    // The depth counts levels from 1: with 2, the nodes of the second level can be seen, so root1
    // is open and "a" stays closed.
    tree.ExpandToDepth(2);
    EXPECT_TRUE(tree.Node("root1")->Expanded());
    EXPECT_FALSE(tree.Node("a")->Expanded());
}

TEST(TreeView, LabelEditCommitsEvenUnchangedTextAndCancelsEmptyOrEsc) {
    TreeFixture f;
    TreeView& tree = f.tree;
    tree.show();
    QStringList after;
    bool cancel = false;
    // Both arguments are references: a handler can refuse the edit through the first and sees the
    // entered text in the second.
    QObject::connect(&tree, &TreeView::AfterLabelEdit, [&](bool& c, QString& text) {
        after << text;
        c = cancel;
    });
    auto edit = [&](TreeNode* node, const QString& text, Qt::Key key) {
        // An ASSERT in a lambda leaves only the lambda, so the checks after a failed call still
        // run.
        ASSERT_TRUE(tree.StartLabelEdit(node));
        auto* editor = tree.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, key);
        QCoreApplication::processEvents();  // the delegate commits and closes on the next turn
        // The closed editor is deleted later by an event. It is sent here by hand, or findChild in
        // the next call might find the old editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    edit(tree.Node("a"), "A", Qt::Key_Return);
    EXPECT_EQ(after, QStringList{"A"});  // unchanged text is still reported
    edit(tree.Node("a"), "Renamed", Qt::Key_Return);
    EXPECT_EQ(tree.Node("a")->Text(), "Renamed");
    // An empty text and Esc both end the edit before AfterLabelEdit, so the list of reported texts
    // stays at two.
    edit(tree.Node("a"), "", Qt::Key_Return);
    edit(tree.Node("a"), "Esc text", Qt::Key_Escape);
    EXPECT_EQ(after, (QStringList{"A", "Renamed"}));
    EXPECT_EQ(tree.Node("a")->Text(), "Renamed");
    cancel = true;
    edit(tree.Node("a"), "Refused", Qt::Key_Return);
    // The handler refused this edit through its first argument, so the node keeps the text from
    // before it.
    EXPECT_EQ(tree.Node("a")->Text(), "Renamed");
    EXPECT_FALSE(tree.Node("a")->flags() & Qt::ItemIsEditable);  // no editing by the user afterwards
}

TEST(TreeView, CountIsPaintedInBlueAfterTheCaptionFromTheTagAlone) {
    TreeView tree;
    tree.resize(300, 120);
    // The painter turns a node's tag into the text drawn after the caption. Here the tag is drawn
    // as it is, so "(12)" appears and a node without a tag shows nothing.
    tree.SetCountPainter([](const QString& tag) { return tag; });
    TreeNode* counted = tree.AddNode(nullptr, TreeView::tvwChild, "k1", "Node", {}, {});
    counted->SetTag("(12)");
    tree.AddNode(nullptr, TreeView::tvwChild, "k2", "Other", {}, {});
    tree.show();
    const QImage image = tree.viewport()->grab().toImage();
    auto bluePixelsIn = [&](const QRect& rect) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The limits leave room for the softened edges of the letters, while black text
                // and a white background both fall outside them.
                if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                    ++count;
            }
        return count;
    };
    // Cut to the picture, since pixelColor must not be asked about points outside it.
    const QRect first = tree.visualItemRect(counted).intersected(image.rect());
    const QRect second = tree.visualItemRect(tree.Node("k2")).intersected(image.rect());
    // Where the caption ends: the left edge of the row plus the width of "Node" in the tree's
    // font. Blue is expected only to the right of it.
    const int captionEnd = first.left() + tree.fontMetrics().horizontalAdvance("Node");
    EXPECT_GT(bluePixelsIn(QRect(captionEnd, first.top(), image.width() - captionEnd, first.height())), 0);
    EXPECT_EQ(bluePixelsIn(QRect(0, first.top(), captionEnd, first.height())), 0);
    EXPECT_EQ(bluePixelsIn(second), 0);
}

TEST(TreeView, ItemHeightIndentationAndHitTest) {
    TreeFixture f;
    TreeView& tree = f.tree;
    tree.resize(300, 300);
    tree.show();
    const int before = basOutlookLikeTree::GetItemHeight(&tree);
    EXPECT_GT(before, 0);
    // The setter returns the height from before, so that a caller can put it back later.
    EXPECT_EQ(basOutlookLikeTree::SetItemHeight(&tree, 30), before);
    EXPECT_EQ(basOutlookLikeTree::GetItemHeight(&tree), 30);
    EXPECT_EQ(tree.visualItemRect(tree.Node("root2")).height(), 30);
    EXPECT_EQ(basOutlookLikeTree::GetItemHeight(nullptr), 0);

    tree.SetIndentation(300);
    // The indentation is given in twips: 300 makes 20 pixels at 15 twips per pixel.
    EXPECT_EQ(tree.indentation(), qRound(300 / basScreen::TwipsPerPixelX()));

    const float tx = basScreen::TwipsPerPixelX();
    const float ty = basScreen::TwipsPerPixelY();
    const QPoint client = tree.ClientFromViewport(tree.visualItemRect(tree.Node("root2")).center());
    EXPECT_EQ(tree.HitTest(client.x() * tx, client.y() * ty), tree.Node("root2"));
    // Rows of 30 pixels end well above 290, even if all five nodes were showing, so there is no
    // node at this point.
    EXPECT_EQ(tree.HitTest(5 * tx, 290 * ty), nullptr);

    int keys = 0;
    tree.setFocus();
    tree.SetSelectedItem(tree.Node("root1"));
    QObject::connect(&tree, &TreeView::KeyDown, [&](int& keyCode, int) {
        ++keys;
        // As in the list, a code of 0 uses up the key, and the selection stays on root1.
        keyCode = 0;
    });
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(tree.SelectedItem(), tree.Node("root1"));
}

TEST(TreeView, DragsFromOutsideAreLeftToTheHandlers) {
    TreeFixture f;
    TreeView& tree = f.tree;
    tree.resize(300, 300);
    tree.show();
    tree.SetOLEDropMode(1);
    EXPECT_TRUE(tree.acceptDrops());
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.pdf")});
    const QPoint onRoot2 = tree.visualItemRect(tree.Node("root2")).center();
    TreeNode* hovered = nullptr;
    // The tree does not judge the drag itself: the handler finds the node under the pointer and
    // accepts only over root2.
    QObject::connect(&tree, &TreeView::OLEDragOver, [&](QDragMoveEvent* event) {
        // The event gives viewport pixels and HitTest wants client twips, so the point is moved
        // and converted first.
        hovered = tree.HitTest(tree.ClientFromViewport(event->position().toPoint()).x() * basScreen::TwipsPerPixelX(),
                               tree.ClientFromViewport(event->position().toPoint()).y() * basScreen::TwipsPerPixelY());
        if (hovered && hovered->Key() == "root2") {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
    });
    // Entering must already ask the OLEDragOver handler, or a drag that starts over root2 would be
    // turned away before its first move.
    QDragEnterEvent enter(onRoot2, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(hovered, tree.Node("root2"));
    const QPoint onRoot1 = tree.visualItemRect(tree.Node("root1")).center();
    QDragMoveEvent move(onRoot1, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &move);
    // The handler leaves the event alone over root1, so the accepted entry must not carry over to
    // this move.
    EXPECT_FALSE(move.isAccepted());

    // The drop highlight of a hover goes when the tree takes the focus.
    tree.SetDropHighlight(tree.Node("a"));
    EXPECT_EQ(tree.DropHighlight(), tree.Node("a"));
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    // Sent straight to the tree, so the check does not depend on the window really becoming
    // active.
    QCoreApplication::sendEvent(&tree, &focusIn);
    EXPECT_EQ(tree.DropHighlight(), nullptr);
}
