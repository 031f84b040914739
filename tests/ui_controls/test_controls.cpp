// Tab pages, wizard pages, tab strip, status bar, up-down, dates, pop-ups, dialogs, keys, files,
// clipboard and the small buttons.
#include "platform/ui/ControlButtons.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/DropAndClipboard.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FormResizer.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/PopupEditor.h"
#include "platform/ui/StatusBarPanels.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/TestSupport.h"
#include "platform/ui/UpDown.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QUrl>

#include <gtest/gtest.h>

// Drives the smaller controls one by one through calls, sent events and synthetic keys, and
// compares values, texts and recorded signals with what is expected. Each test builds its own
// widgets, but some state outlives a test: shown messages pile up in DvTest::ShownMessages, so
// tests count from a mark or read the last one, and the answerer given to FileDialogs has to be
// cleared again. Tests that rely on real focus first wait for their window to be active or make it
// so; others send the focus event straight to the widget. Tables of cases hold the boundary
// values.
TEST(TabPages, BeforeChangeMayRefuseAndSwitchedOffPagesStay) {
    TabPages tabs;
    for (const char* caption : {"一", "二", "三"})
        tabs.AddPage(new QWidget, QString::fromUtf8(caption));
    // Pages count from 1, and the first page is selected without a call.
    EXPECT_EQ(tabs.SelectedPage(), 1);
    QStringList events;
    int refuse = 0;
    QObject::connect(&tabs, &TabPages::BeforeChange, [&](int o, int n, bool& cancel) {
        events << QStringLiteral("before %1>%2").arg(o).arg(n);
        // refuse starts at 0, which is no page number, so nothing is refused until it is set to 3.
        cancel = n == refuse;
    });
    QObject::connect(&tabs, &TabPages::Change,
                     [&](int o, int n) { events << QStringLiteral("change %1>%2").arg(o).arg(n); });
    EXPECT_TRUE(tabs.SetSelectedPage(2));
    refuse = 3;
    EXPECT_FALSE(tabs.SetSelectedPage(3));
    EXPECT_EQ(tabs.SelectedPage(), 2);
    tabs.SetPageEnabled(1, false);
    EXPECT_FALSE(tabs.SetSelectedPage(1));
    EXPECT_EQ(tabs.SelectedPage(), 2);
    // A refused change leaves a "before" with no "change". The switched-off page 1 leaves neither,
    // so it is turned down before BeforeChange is raised.
    EXPECT_EQ(events, (QStringList{"before 1>2", "change 1>2", "before 2>3"}));
    EXPECT_EQ(tabs.Caption(2), QStringLiteral("二"));
}

TEST(TabPages, WizardBackAndNextStayWithinThePages) {
    WizardPages wizard;
    for (int i = 0; i < 3; ++i)
        wizard.AddPage(new QWidget, QString());
    QPushButton back, next;
    wizard.AttachButtons(&back, &next);
    // Page 1 has nothing before it: Back returns false and the selection stays, as Next does on
    // page 3.
    EXPECT_FALSE(wizard.Back());
    next.click();
    next.click();
    EXPECT_EQ(wizard.SelectedPage(), 3);
    EXPECT_FALSE(wizard.Next());
    bool refuse = true;
    // The attached buttons go through the same BeforeChange as a selection by code, so a handler
    // can hold the wizard on its page.
    QObject::connect(&wizard, &TabPages::BeforeChange, [&](int, int, bool& cancel) { cancel = refuse; });
    back.click();
    EXPECT_EQ(wizard.SelectedPage(), 3);
    refuse = false;
    back.click();
    EXPECT_EQ(wizard.SelectedPage(), 2);
}

TEST(TabStrip, SelectingByCodeRaisesClick) {
    TabStrip strip;
    int clicks = 0;
    QObject::connect(&strip, &TabStrip::Click, [&] { ++clicks; });
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(strip.Add(n, QStringLiteral("k%1").arg(n), QString::number(n)), n);
    // Positions count from 1, so 0 can mean that nothing was added.
    EXPECT_EQ(strip.Add(0, "k2", "again"), 0);  // duplicate key
    EXPECT_EQ(clicks, 0);                       // adding is no click
    strip.SetSelectedIndex(strip.IndexOfKey("k3"));
    EXPECT_EQ(strip.SelectedIndex(), 3);
    // Selecting the tab that is already selected raises Click again, which makes the second of the
    // two clicks.
    strip.SetSelectedIndex(3);
    EXPECT_EQ(clicks, 2);
    strip.Remove(3);
    // Three tabs less one: the refused duplicate of k2 left no tab behind.
    EXPECT_EQ(strip.TabCount(), 2);
    EXPECT_EQ(strip.Key(2), QStringLiteral("k2"));
}

TEST(StatusBar, NumberedPanelsAndSimpleText) {
    StatusBarPanels bar;
    EXPECT_EQ(bar.AddPanel(100, false, "a"), 1);
    EXPECT_EQ(bar.AddPanel(100, true), 2);
    bar.SetPanelText(2, "page 1");
    // There are two panels; a text for panel 5 is dropped without harm to the others.
    bar.SetPanelText(5, "nowhere");
    bar.SetPanelStyle(StatusBarPanels::sbrSimple);
    bar.SetSimpleText("busy");
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("busy"));
    bar.SetPanelStyle(StatusBarPanels::sbrNormal);
    // Leaving the simple style clears the message, while the panel texts were kept underneath all
    // along.
    EXPECT_TRUE(bar.currentMessage().isEmpty());
    EXPECT_EQ(bar.PanelText(2), QStringLiteral("page 1"));
    ProgressBar progress;
    progress.SetMax(10);
    progress.SetValue(99);
    // A value above the maximum is held at the maximum: 99 becomes 10.
    EXPECT_EQ(progress.Value(), 10);
}

TEST(UpDown, KeepsTheLastAcceptedValueApartFromTheText) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    UpDown spin(box, &window);
    spin.SetMin(10);
    spin.SetMax(999);
    spin.SetIncrement(5);
    spin.SetValue(20);
    window.show();
    EXPECT_EQ(box->text(), QStringLiteral("20"));
    box->setFocus();
    QTest::keyClicks(box, "");
    box->clear();
    // Typed key by key: the 3 alone is below the minimum of 10 and is not taken, then 35 is.
    QTest::keyClicks(box, "35");
    EXPECT_EQ(spin.Value(), 35);
    box->clear();
    QTest::keyClicks(box, "3");  // out of range: not accepted
    EXPECT_EQ(spin.Value(), 35);
    // The text reads 3, but the step starts from the last accepted value: 35 + 5 = 40, and the
    // text is rewritten to match.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(spin.Value(), 40);
    EXPECT_EQ(box->text(), QStringLiteral("40"));
    spin.SetValue(998);
    // 998 + 5 would be 1003, so the step stops at the maximum of 999.
    spin.StepUp();
    EXPECT_EQ(spin.Value(), 999);
    box->clear();
    // Sent straight to the box, so the result does not depend on whether the window is active. The
    // box was emptied, and leaving it puts the accepted value back.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
    EXPECT_EQ(box->text(), QStringLiteral("999"));
    (void)other;
}

TEST(DatePicker, StoredFormAndToday) {
    DatePicker picker;
    EXPECT_EQ(picker.displayFormat(), QStringLiteral("yyyy/MM/dd"));
    // The stored form is eight digits that make a real date. Seven digits, dashes, month 13 and an
    // empty text all fall back on today. " 2004063" is eight characters long, so the length alone
    // is not enough.
    struct Case {
        QString stored;
        QDate shown;
    } cases[] = {
        {"20040630", QDate(2004, 6, 30)},   {"2004063", QDate::currentDate()}, {"2004-06-30", QDate::currentDate()},
        {"20041331", QDate::currentDate()}, {"", QDate::currentDate()},        {" 2004063", QDate::currentDate()},
    };
    for (const Case& c : cases) {
        picker.SetStoredValue(c.stored);
        EXPECT_EQ(picker.Value(), c.shown) << c.stored.toStdString();
    }
    picker.SetValue(QDate(1999, 1, 2));
    EXPECT_EQ(picker.StoredValue(), QStringLiteral("19990102"));
}

// A date typed as the field shows it, from its year (where Tab brings the caret), then left with Tab:
// every form gives the date typed (the "/" after the full year moved on a second time, so "2026/04/01"
// gave 2026/12/04), and a date the calendar lacks is told and leaves the date shown before.
TEST(DatePicker, TypedDatesAreTheDatesTyped) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("業務情報"));
    auto* picker = new DatePicker(&window);
    auto* next = new QLineEdit(&window);
    next->move(0, 40);
    window.show();
    // Keyboard focus in Qt belongs to the active window, and the loop below moves it between the
    // two fields.
    QApplication::setActiveWindow(&window);
    // Parts left untyped come from the date shown: over 2024/12/15, "2026/1" becomes 2026/01/15
    // and "202" is refused as 202/12/15. In a refused case taken equals shown, since the old date
    // stays.
    struct Case {
        const char* typed;
        QDate shown;  // before typing
        QDate taken;
        const char* refused;  // the text the message names; "" when nothing is refused
    } cases[] = {
        {"2026/04/01", QDate(2024, 12, 15), QDate(2026, 4, 1), ""},
        {"2027/05/20", QDate(2024, 12, 15), QDate(2027, 5, 20), ""},
        {"2026/4/1", QDate(2024, 12, 15), QDate(2026, 4, 1), ""},
        {"2026/1/5", QDate(2024, 12, 15), QDate(2026, 1, 5), ""},
        {"2026/12/31", QDate(2024, 1, 5), QDate(2026, 12, 31), ""},
        {"2026-04-01", QDate(2024, 12, 15), QDate(2026, 4, 1), ""},
        {"2026-4-1", QDate(2024, 12, 15), QDate(2026, 4, 1), ""},
        {"2026.04.01", QDate(2024, 12, 15), QDate(2026, 4, 1), ""},
        {"20260401", QDate(2024, 12, 15), QDate(2026, 4, 1), ""},
        {"２０２６／０４／０１", QDate(2024, 12, 15), QDate(2026, 4, 1), ""},
        {"2026/02/28", QDate(2024, 1, 31), QDate(2026, 2, 28), ""},
        {"2024/2/29", QDate(2023, 3, 31), QDate(2024, 2, 29), ""},
        {"2026/1", QDate(2024, 12, 15), QDate(2026, 1, 15), ""},  // the day not typed stays
        {"2026/13", QDate(2024, 12, 15), QDate(2024, 12, 15), "2026/13"},
        {"2026/02/30", QDate(2024, 12, 15), QDate(2024, 12, 15), "2026/02/30"},
        {"2026/0", QDate(2024, 12, 15), QDate(2024, 12, 15), "2026/0/15"},  // unfinished when left
        {"202", QDate(2024, 12, 15), QDate(2024, 12, 15), "202/12/15"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        picker->SetValue(c.shown);
        // The focus goes away first so that picker gains it anew in each case, with Tab as the
        // reason.
        next->setFocus(Qt::OtherFocusReason);
        picker->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Messages pile up over the cases; this mark lets mid() below cut out those of the current
        // case.
        const qsizetype messages = DvTest::ShownMessages().size();
        // The character travels as the event's text with no key code, so the full-width digits can
        // be sent like the plain ones.
        for (const QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, picker, Qt::Key_unknown, ch, Qt::NoModifier);
        QTest::keyClick(picker, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(picker->Value(), c.taken) << c.typed;
        EXPECT_EQ(picker->text(), c.taken.toString(QStringLiteral("yyyy/MM/dd"))) << c.typed;
        const QStringList shown = DvTest::ShownMessages().mid(messages);
        if (*c.refused) {
            ASSERT_EQ(shown.size(), 1) << c.typed;
            // The message must name both the refused text and the date that stays: for "202" these
            // are 202/12/15 and 2024/12/15.
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("「%1」は日付になりません。日付は %2 のままです。")
                                                .arg(QString::fromUtf8(c.refused), c.shown.toString("yyyy/MM/dd"))))
                << shown[0].toStdString();
        } else {
            EXPECT_EQ(shown, QStringList()) << c.typed;
        }
    }
    // Enter on a date left unfinished is refused before the dialog's default button takes it.
    picker->SetValue(QDate(2024, 12, 15));
    next->setFocus(Qt::OtherFocusReason);
    picker->setFocus(Qt::TabFocusReason);
    for (const QChar ch : QStringLiteral("2026/0"))
        QTest::sendKeyEvent(QTest::Click, picker, Qt::Key_unknown, ch, Qt::NoModifier);
    // Built by hand because the test has to read the accepted flag after delivery; an Enter left
    // unaccepted would travel on to the parent.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(picker, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(picker->Value(), QDate(2024, 12, 15));
    EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(QStringLiteral("「2026/0/15」は日付になりません。")))
        << DvTest::ShownMessages().last().toStdString();
}

TEST(PopupEditor, PlacedUnderTheCellAndMovedAtScreenEdges) {
    // The first choice is right below the cell, y = 100 + 20 = 120. From x = 900 a width of 300
    // would end at 1200, so x becomes 1000 - 300 = 700. Below y = 700 the popup would end at 720 +
    // 200 = 920, past 800, so it goes above the cell at 700 - 200 = 500.
    const QSize screen(1000, 800), popup(300, 200);
    struct Case {
        QRect cell;
        QPoint at;
    } cases[] = {
        {QRect(100, 100, 50, 20), QPoint(100, 120)},
        {QRect(900, 100, 50, 20), QPoint(700, 120)},  // right edge: moved left
        {QRect(100, 700, 50, 20), QPoint(100, 500)},  // bottom edge: above the cell
        {QRect(950, 700, 50, 20), QPoint(700, 500)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupEditor::PlaceUnderCell(c.cell, popup, screen), c.at);
}

TEST(PopupEditor, MonthViewGivesTheDayOrNothingAndHides) {
    QWidget owner;
    owner.show();
    MonthViewPopup popup(&owner);
    QList<QDate> days;
    int hides = 0;
    QObject::connect(&popup, &MonthViewPopup::DateClick, [&](const QDate& d) { days << d; });
    QObject::connect(&popup, &PopupEditor::Hide, [&] { ++hides; });
    popup.SetValue(QDate(2004, 6, 30));
    popup.ShowAt(QPoint(0, 0));
    ASSERT_TRUE(popup.isVisible());
    // Stands for a click on a day: the day clicked is reported, not the 30th set before, and the
    // popup hides.
    emit popup.MonthView()->clicked(QDate(2004, 6, 12));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(days, QList<QDate>{QDate(2004, 6, 12)});

    popup.ShowAt(QPoint(0, 0));
    // Esc hides the popup and raises Hide, but gives no date.
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(days.size(), 1);
    EXPECT_EQ(hides, 2);

    // A close from the window system is refused; one by code hides.
    popup.ShowAt(QPoint(0, 0));
    ASSERT_TRUE(popup.isVisible());
    QCloseEvent userClose;
    userClose.setAccepted(true);
    // Qt marks events from the window system as spontaneous; this mark is what sets the user's
    // close apart from close() called by code.
    QSpontaneKeyEvent::setSpontaneous(&userClose);
    // QCoreApplication::sendEvent would clear the spontaneous mark, so event() is called directly.
    // The cast is there because event() is public in QObject and protected in QWidget.
    static_cast<QObject*>(&popup)->event(&userClose);  // delivered as the window system would
    EXPECT_TRUE(popup.isVisible());
    popup.close();
    EXPECT_FALSE(popup.isVisible());
    // Two hides from before plus the close by code; the refused close raised none.
    EXPECT_EQ(hides, 3);
}

// A date typed over the calendar, as the date fields show it, is what Enter gives ("2026/04/01" made
// the calendar's own entry give no date at all); a text that is no date is told and gives nothing.
TEST(PopupEditor, MonthViewTakesADateTypedAsShown) {
    QWidget owner;
    owner.show();
    MonthViewPopup popup(&owner);
    QList<QDate> days;
    QObject::connect(&popup, &MonthViewPopup::DateClick, [&](const QDate& d) { days << d; });
    // Here the date must be complete: "2026/4" is refused, while DatePicker fills a missing day
    // from the date it shows.
    struct Case {
        const char* typed;
        QDate given;  // invalid: nothing given
    } cases[] = {
        {"2026/04/01", QDate(2026, 4, 1)}, {"2026/4/2", QDate(2026, 4, 2)}, {"2026-04-03", QDate(2026, 4, 3)},
        {"20260404", QDate(2026, 4, 4)},   {"2026/13/01", QDate()},         {"2026/4", QDate()},
    };
    for (const Case& c : cases) {
        days.clear();
        popup.SetValue(QDate(2024, 12, 15));
        popup.ShowAt(QPoint(0, 0));
        QApplication::setActiveWindow(&popup);
        const qsizetype messages = DvTest::ShownMessages().size();
        // The receiver is looked up again for each key, so the test need not know which child of
        // the popup has the focus when typing begins.
        for (const QChar ch : QString::fromLatin1(c.typed))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, ch, Qt::NoModifier);
        EXPECT_EQ(popup.TypedLine()->text(), QLatin1String(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (c.given.isValid()) {
            EXPECT_EQ(days, QList<QDate>{c.given}) << c.typed;
            EXPECT_EQ(DvTest::ShownMessages().size(), messages) << c.typed;
        } else {
            EXPECT_EQ(days, QList<QDate>()) << c.typed;
            // Just one message per refused text, counted from the mark taken before typing.
            ASSERT_EQ(DvTest::ShownMessages().size(), messages + 1) << c.typed;
            EXPECT_TRUE(DvTest::ShownMessages().last().startsWith(
                QStringLiteral("「%1」は日付になりません。").arg(QLatin1String(c.typed))));
        }
        // Closes the popup after every case, so the next ShowAt starts from a hidden one whether
        // the date was taken or refused.
        popup.HidePopup();
    }
}

TEST(DialogHelpers, CloseKindPlacementAndEsc) {
    QCloseEvent byCode, byUser;
    // The two events differ in the spontaneous mark alone, and from that the close is told to be
    // the user's or the code's.
    QSpontaneKeyEvent::setSpontaneous(&byUser);
    EXPECT_EQ(DialogHelpers::UnloadModeOf(&byCode), DialogHelpers::vbFormCode);
    EXPECT_EQ(DialogHelpers::UnloadModeOf(&byUser), DialogHelpers::vbFormControlMenu);

    const QSize screen(15000, 12000);
    // A negative position becomes 0. An overhang is pushed back to screen less size: 15000 - 6000
    // = 9000 and 12000 - 4000 = 8000. A rectangle larger than the screen is cut to the screen.
    struct Case {
        QRect stored, held;
    } cases[] = {
        {QRect(100, 200, 6000, 4000), QRect(100, 200, 6000, 4000)},
        {QRect(-500, -10, 6000, 4000), QRect(0, 0, 6000, 4000)},
        {QRect(14000, 11000, 6000, 4000), QRect(9000, 8000, 6000, 4000)},
        {QRect(10, 10, 20000, 13000), QRect(0, 0, 15000, 12000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogHelpers::ClampPlacement(c.stored, screen), c.held);

    QDialog dialog;
    auto* ok = new QPushButton("OK", &dialog);
    auto* cancel = new QPushButton("Cancel", &dialog);
    int cancels = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    DialogHelpers::ApplyDialogStyle(&dialog, ok, cancel);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, DvTest::kWaitCapMs));
    // Esc has to act as a click on the cancel button, so that code tied to the button runs.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);

    DialogHelpers::SetInnerSizeTwips(&dialog, 8670, 5025);
    // Twips in one pixel, at 1440 twips to the inch: at 96 dpi that is 15, and 8670 twips are 578
    // pixels. The check allows one pixel because a width is a whole number of pixels.
    const double t = 1440.0 / dialog.screen()->logicalDotsPerInchX();
    EXPECT_NEAR(dialog.width() * t, 8670, t);
}

TEST(FormResizer, AnchorsAndPlacementWatcher) {
    QWidget window;
    window.resize(400, 300);
    auto* list = new QWidget(&window);
    list->setGeometry(10, 10, 380, 200);
    auto* button = new QWidget(&window);
    button->setGeometry(310, 260, 80, 30);
    // Made while the window is still 400 x 300 and the children stand in their starting places;
    // the later positions are measured against these.
    FormResizer resizer(&window);
    resizer.AddAnchored(list, FormResizer::AnchorLeft | FormResizer::AnchorTop | FormResizer::AnchorRight |
                                  FormResizer::AnchorBottom);
    resizer.AddAnchored(button, FormResizer::AnchorRight | FormResizer::AnchorBottom);
    // Grows by 100 each way. list is held on all four sides, so 380 x 200 becomes 480 x 300;
    // button is held right and bottom, so it keeps its size and moves from (310, 260) to (410,
    // 360).
    window.resize(500, 400);
    // Called by hand because Qt puts off the resize event of a window that is not shown yet.
    resizer.Apply();
    EXPECT_EQ(list->geometry(), QRect(10, 10, 480, 300));
    EXPECT_EQ(button->geometry(), QRect(410, 360, 80, 30));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, DvTest::kWaitCapMs));
    PlacementWatcher watcher(&window, 1000);
    QSignalSpy settled(&watcher, &PlacementWatcher::PlacementSettled);
    QMoveEvent moved(QPoint(10, 10), QPoint(0, 0));
    QApplication::sendEvent(&window, &moved);
    // Some of the wait must have passed first, or a restart could not be told from a countdown
    // that had not moved.
    DvTest::WaitUntil([&] { return watcher.RemainingMs() < 1000; }, "the placement wait to run");
    const int left = watcher.RemainingMs();
    EXPECT_LT(left, 1000);
    QResizeEvent resized(QSize(520, 400), QSize(500, 400));
    QApplication::sendEvent(&window, &resized);  // restarts the wait
    // More time left than before can only mean that the wait began again.
    EXPECT_GT(watcher.RemainingMs(), left);
    EXPECT_TRUE(settled.wait(DvTest::kWaitCapMs));
    // A move and a resize within one wait give a single signal.
    EXPECT_EQ(settled.count(), 1);
}

TEST(KeyPreview, TheWindowSeesAndMayConsumeKeysFirst) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    KeyPreview preview(&window);
    QList<int> seen;
    // The key comes by reference, and setting it to 0 consumes it.
    QObject::connect(&preview, &KeyPreview::KeyDown, [&](int& key, int) {
        seen << key;
        if (key == VbKeys::vbKeyF5)
            key = 0;
    });
    QObject::connect(&preview, &KeyPreview::KeyPress, [&](int& ascii) {
        if (ascii == 'x')
            ascii = 0;
    });
    window.show();
    QTest::keyClicks(box, "axb");
    EXPECT_EQ(box->text(), QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_F5);
    // X is seen although the box never got the letter: KeyDown comes first, and the x was dropped
    // later, in KeyPress.
    EXPECT_EQ(seen, (QList<int>{VbKeys::vbKeyA, VbKeys::vbKeyX, VbKeys::vbKeyB, VbKeys::vbKeyF5}));
}

TEST(LeaveHandlers, RunOnRealLeavesAndForTheActiveControlOnOk) {
    QWidget window;
    auto* check = new QCheckBox(&window);
    auto* other = new QLineEdit(&window);
    int stored = 0;
    LeaveHandlers handlers;
    handlers.Add(check, [&] { ++stored; });
    window.show();
    check->setFocus();
    // Switching to another window or opening a pop-up takes the focus for a while without the user
    // leaving the control, so neither may run the handler.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(check, &deactivated);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(check, &popup);
    EXPECT_EQ(stored, 0);
    // Enter on a default button moves no focus, so no leave would store the value; the handler of
    // the focused control has to be run before the dialog's values are used.
    handlers.RunForActiveControl(&window);  // Enter pressed OK while the box had the focus
    EXPECT_EQ(stored, 1);
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(check, &tab);
    EXPECT_EQ(stored, 2);
    // The focus events were only sent, the focus itself never moved, so check is still the active
    // control.
    EXPECT_EQ(DialogHelpers::ActiveControl(&window), check);
    (void)other;
}

TEST(FileDialogs, FiltersMultiSelectAndCancel) {
    // Captions and patterns alternate, split by "|". Each pattern is listed in the other case too,
    // *.FD with *.fd, while *.* has no letters and stays single.
    EXPECT_EQ(FileDialogs::QtNameFilters(QStringLiteral("TECRIS ファイル (*.FD)|*.FD|すべてのファイル (*.*)|*.*")),
              (QStringList{QStringLiteral("TECRIS ファイル (*.FD *.fd)"), QStringLiteral("すべてのファイル (*.*)")}));
    EXPECT_EQ(FileDialogs::QtNameFilters(QStringLiteral("業務データファイル (design.dt;photo.dt)|design.dt;photo.dt")),
              QStringList{QStringLiteral("業務データファイル (design.dt DESIGN.DT photo.dt PHOTO.DT)")});

    const QString dir = DvTest::TempDir();
    DvTest::WriteFile("a.pdf", "a");
    DvTest::WriteFile("b.pdf", "b");
    QStringList answer{dir + "/a.pdf", dir + "/b.pdf"};
    // Answers in place of the user. It reads answer by reference, so each assignment below sets
    // what the next dialog returns, and an empty list stands for Cancel.
    FileDialogs::SetAnswerer([&](const FileDialogs::Request&, bool) { return answer; });
    FileDialogs::Request request;
    request.Filter = QStringLiteral("PDF ファイル (*.pdf)|*.pdf");
    request.Flags = FileDialogs::cdlOFNAllowMultiselect | FileDialogs::cdlOFNFileMustExist;
    request.MaxFileSize = 32767;
    ASSERT_TRUE(FileDialogs::ShowOpen(request));
    // With several files the name is the folder, then each bare file name, parted by null
    // characters; SplitMultiSelect turns this back into full paths.
    EXPECT_EQ(request.FileName, dir + QChar(0) + "a.pdf" + QChar(0) + "b.pdf");
    EXPECT_EQ(FileDialogs::SplitMultiSelect(request.FileName), answer);

    answer = {dir + "/a.pdf"};
    ASSERT_TRUE(FileDialogs::ShowOpen(request));
    EXPECT_EQ(request.FileName, dir + "/a.pdf");  // one file: its full path

    // The path does not fit in 5 characters, so the call fails with an error number instead of
    // giving a cut-off name.
    request.MaxFileSize = 5;
    EXPECT_FALSE(FileDialogs::ShowOpen(request));
    EXPECT_EQ(Err::Take().Number, FileDialogs::cdlBufferTooSmall);

    answer.clear();
    request.CancelError = true;
    EXPECT_FALSE(FileDialogs::ShowOpen(request));
    // MaxFileSize is still 5, yet the error is cdlCancel: nothing was chosen, so the length does
    // not matter.
    EXPECT_EQ(Err::Take().Number, FileDialogs::cdlCancel);

    answer = {dir + "/list"};
    FileDialogs::Request save;
    save.DefaultExt = "xls";
    ASSERT_TRUE(FileDialogs::ShowSave(save));
    // The chosen name had no extension, so DefaultExt was added.
    EXPECT_EQ(save.FileName, dir + "/list.xls");
    // The answerer refers to the local answer, which ends with this test, so it must not stay set.
    FileDialogs::ClearAnswerer();
}

TEST(DropAndClipboard, FileListsEffectsTimerAndClipboard) {
    const QString file = DvTest::WriteFile("doc.pdf", "x");
    QDir(DvTest::TempDir()).mkdir("folder");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(DvTest::TempDir() + "/folder"),
                  QUrl::fromLocalFile(DvTest::TempDir() + "/missing.pdf"), QUrl("http://example.invalid/x")});
    // Of the four entries the folder, the missing file and the web address drop out.
    EXPECT_EQ(FileDrop::ExistingFiles(&data), QStringList{file});
    QMimeData text;
    text.setText("no files");
    EXPECT_TRUE(FileDrop::ExistingFiles(&text).isEmpty());

    EXPECT_EQ(FileDrop::EffectFor(Qt::NoModifier), Qt::CopyAction);
    EXPECT_EQ(FileDrop::EffectFor(Qt::ShiftModifier), Qt::MoveAction);
    // With both keys held, Ctrl decides and the drop is a copy.
    EXPECT_EQ(FileDrop::EffectFor(Qt::ShiftModifier | Qt::ControlModifier), Qt::CopyAction);

    FileDrop::HoverTimer timer;
    timer.Hover();
    DvTest::WaitUntil([&] { return timer.RemainingMs() < 3000; }, "the hover wait to run");
    const int left = timer.RemainingMs();
    EXPECT_LT(left, 3000);
    timer.Hover();  // a move does not restart the wait
    // Equal is allowed, since both readings may fall in the same millisecond; a restart would have
    // raised the value.
    EXPECT_LE(timer.RemainingMs(), left);
    timer.Stop();
    EXPECT_FALSE(timer.Active());

    // The tab before the line end opens a third, empty field; the line end itself adds none.
    EXPECT_EQ(TextDrop::Fields("a\tb\t\r\n"), (QStringList{"a", "b", ""}));

    ASSERT_TRUE(ClipboardText::SetText("kept"));
    // An empty text is refused and leaves the clipboard as it was.
    EXPECT_FALSE(ClipboardText::SetText(""));
    EXPECT_EQ(ClipboardText::GetText(), QStringLiteral("kept"));
    // Rows are joined by CR LF with none after the last; the empty last cell still leaves its tab.
    EXPECT_EQ(ClipboardText::JoinRows({{"a", "b"}, {"c", ""}}), QStringLiteral("a\tb\r\nc\t"));
}

TEST(ControlButtons, PaneButtonRunsOnceTogglesAndArrays) {
    PaneButton button(7);
    int runs = 0;
    QList<bool> states;
    QObject::connect(&button, &PaneButton::Click, [&](int index, bool pressed) {
        EXPECT_EQ(index, 7);
        states << pressed;
        if (pressed)
            button.SetPressed(false);  // the window releases it again
        else
            ++runs;
    });
    button.click();
    EXPECT_EQ(states, (QList<bool>{true, false}));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button.Pressed());

    // Declared before group and array, which are given their addresses, so the buttons outlive
    // both.
    QToolButton a, b, c;
    ToggleButtonGroup group;
    group.Add(&a, 0);
    group.Add(&b, 1);
    group.Add(&c, 2);
    QList<int> clicks;
    QObject::connect(&group, &ToggleButtonGroup::Click, [&](int i) { clicks << i; });
    group.SetValue(1);
    c.click();
    EXPECT_EQ(group.Value(), 2);
    EXPECT_FALSE(b.isChecked());
    // SetValue(1) by code raised no Click; the one entry comes from the user's click on c, which
    // also released b.
    EXPECT_EQ(clicks, QList<int>{2});

    ThreeStateCheckBox box;
    box.SetValue(ThreeStateCheckBox::vbGrayed);
    EXPECT_EQ(box.Value(), 2);
    // From grayed a click goes to checked and then to unchecked, 2, 1, 0, so a click does not lead
    // back to grayed here.
    box.click();
    EXPECT_EQ(box.Value(), 1);
    box.click();
    EXPECT_EQ(box.Value(), 0);

    ControlArray<QToolButton> array;
    array.Add(3, &a);
    array.Add(1, &b);
    EXPECT_EQ(array.IndexOf(&a), 3);
    EXPECT_EQ(array.IndexOf(&c), -1);
    // Indexes may have gaps and come back in ascending order, not in the order they were added.
    EXPECT_EQ(array.Indexes(), (QList<int>{1, 3}));
    ControlTag::SetTag(&a, "-1");
    EXPECT_EQ(ControlTag::Tag(&a), QStringLiteral("-1"));
    EXPECT_TRUE(ControlTag::Tag(&c).isEmpty());
}

TEST(PopupEditor, HidesWhenTheFocusLeavesIt) {
    QWidget owner;
    auto* ownerBox = new QLineEdit(&owner);
    owner.show();
    PopupEditor popup(&owner);
    auto* field = new QLineEdit(&popup);
    QSignalSpy hides(&popup, &PopupEditor::Hide);
    popup.ShowAt(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup, DvTest::kWaitCapMs));
    field->setFocus();
    // The focus must really be in the popup first, or there would be no leaving for it to notice.
    ASSERT_TRUE(DvTest::WaitUntil([&] { return field->hasFocus(); }, "the field to take the focus"));
    owner.activateWindow();
    ownerBox->setFocus();
    // Activating another window is only a request to the window system, so the hide may come later
    // and has to be waited for.
    EXPECT_TRUE(DvTest::WaitUntil([&] { return !popup.isVisible(); }, "the popup to hide"));
    EXPECT_EQ(hides.count(), 1);
}
