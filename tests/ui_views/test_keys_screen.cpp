// Key translation, screen and placement helpers, pointer guards.
#include "platform/ui/CursorGuard.h"
#include "common/Hourglass.h"
#include "common/PointerDefault.h"
#include "common/PointerHourglass.h"
#include "platform/ui/VbKeys.h"
#include "common/basCursorPos.h"
#include "common/basDeviceBits.h"
#include "common/basMoveForm.h"
#include "common/basOptimizeForm.h"
#include "platform/base/basScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace VbKeys;

// Each row pairs a Qt key and its modifiers with the code that KeyCodeOf must give. The modifiers
// belong to the input because one Qt key can stand for two codes: Key_Minus gives vbKeySubtract
// with KeypadModifier and vbKeyOemMinus without it.
TEST(VbKeys, TranslatesQtKeysToKeyCodes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, vbKeyReturn},
        {Qt::Key_Enter, Qt::KeypadModifier, vbKeyReturn},
        {Qt::Key_Escape, Qt::NoModifier, vbKeyEscape},
        {Qt::Key_Down, Qt::NoModifier, vbKeyDown},
        {Qt::Key_F1, Qt::NoModifier, vbKeyF1},
        {Qt::Key_F12, Qt::NoModifier, vbKeyF12},
        {Qt::Key_A, Qt::ControlModifier, vbKeyA},
        {Qt::Key_Z, Qt::NoModifier, vbKeyZ},
        {Qt::Key_0, Qt::NoModifier, vbKey0},
        {Qt::Key_7, Qt::KeypadModifier, vbKeyNumpad7},
        {Qt::Key_Delete, Qt::NoModifier, vbKeyDelete},
        {Qt::Key_Insert, Qt::ShiftModifier, vbKeyInsert},
        {Qt::Key_Backspace, Qt::NoModifier, vbKeyBack},
        {Qt::Key_Backtab, Qt::ShiftModifier, vbKeyTab},
        {Qt::Key_Exclam, Qt::ShiftModifier, vbKey1},  // shifted digit: the key cap is still "1"
        {Qt::Key_Minus, Qt::KeypadModifier, vbKeySubtract},
        {Qt::Key_Minus, Qt::NoModifier, vbKeyOemMinus},
        {Qt::Key_NumLock, Qt::NoModifier, vbKeyNumlock},
        {Qt::Key_unknown, Qt::NoModifier, vbKeyNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeOf(c.qtKey, c.modifiers), c.code) << "Qt key " << std::hex << c.qtKey;
    // The three modifiers are separate bits, so together they give 1 + 2 + 4 = 7.
    EXPECT_EQ(ShiftOf(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    // The keypad flag is no shift state: it must drop out and leave the control bit alone.
    EXPECT_EQ(ShiftOf(Qt::ControlModifier | Qt::KeypadModifier), vbCtrlMask);
}

// Round trip from a code to a Qt key and back. KeyEventModifiers supplies the modifiers that
// belong to the code, without which vbKeyNumpad3 could not return: Qt uses the same Key_3 for both
// digits and tells them apart by KeypadModifier.
TEST(VbKeys, CodesGoBackToTheKeysTheyCameFrom) {
    for (int code :
         {int(vbKeyReturn), int(vbKeyEscape), int(vbKeyDown), int(vbKeyF1), int(vbKeyA), int(vbKey5), int(vbKeyDelete),
          int(vbKeyInsert), int(vbKeyBack), int(vbKeyTab), int(vbKeyNumpad3), int(vbKeyHome), int(vbKeyOemPeriod)}) {
        const int qtKey = QtKeyOf(code);
        // Stops at the first code without a Qt key, since the way back would then prove nothing.
        ASSERT_NE(qtKey, Qt::Key_unknown) << code;
        EXPECT_EQ(KeyCodeOf(qtKey, KeyEventModifiers(code, 0)), code) << code;
    }
    EXPECT_EQ(ModifiersOf(vbShiftMask | vbAltMask), Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(TextOf(vbKeyA, 0), "a");
    EXPECT_EQ(TextOf(vbKeyA, vbShiftMask), "A");
    // Control with a letter is a command and yields no text, unlike Shift, which only changes the
    // letter's case.
    EXPECT_EQ(TextOf(vbKeyA, vbCtrlMask), "");
}

TEST(VbKeys, PostedKeysReachTheWidgetAndHeldKeysAreTracked) {
    QLineEdit edit;
    // Installed before the first key is posted, so that the tracker sees the key go down as well
    // as up.
    InstallKeyTracker();
    PostKeyDown(&edit, vbKeyX, vbShiftMask);
    // A posted event waits in the queue until the event loop runs, so both the text and the held
    // state are checked only after this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.text(), "X");
    EXPECT_TRUE(IsKeyHeld(vbKeyX));
    PostKeyUp(&edit, vbKeyX, vbShiftMask);
    QCoreApplication::processEvents();
    EXPECT_FALSE(IsKeyHeld(vbKeyX));

    // No event loop turn follows here: SendKeyPress must have delivered the key by the time it
    // returns.
    SendKeyPress(&edit, vbKey7);
    EXPECT_EQ(edit.text(), "X7");
    SendKeyPress(&edit, vbKeyBack);
    EXPECT_EQ(edit.text(), "X");
    PostKeyPress(nullptr, vbKeyA);  // no target: nothing happens
}

// A twip is 1/1440 inch, so a device of 96 dots per inch has 1440 / 96 = 15 twips per pixel and
// one of 120 has 12. The scale is relative to 96: 120 / 96 = 1.25.
TEST(Screen, TwipsPerPixelFollowTheDevicesDotsPerInch) {
    QImage at96(10, 10, QImage::Format_RGB32);
    // QImage keeps whole dots per metre: 96 / 0.0254 = 3779.53 is stored as 3780, or 96.012 dots
    // per inch. The exact 15 expected below therefore needs the resolution rounded back to a whole
    // number.
    at96.setDotsPerMeterX(qRound(96 / 0.0254));
    at96.setDotsPerMeterY(qRound(96 / 0.0254));
    QImage at120(10, 10, QImage::Format_RGB32);
    at120.setDotsPerMeterX(qRound(120 / 0.0254));
    at120.setDotsPerMeterY(qRound(120 / 0.0254));
    EXPECT_FLOAT_EQ(basScreen::TwipsPerPixelXOfDC(&at96), 15);
    EXPECT_FLOAT_EQ(basScreen::TwipsPerPixelYOfDC(&at96), 15);
    EXPECT_FLOAT_EQ(basScreen::GetDpiScaleX(&at96), 1);
    EXPECT_FLOAT_EQ(basScreen::TwipsPerPixelXOfDC(&at120), 12);
    EXPECT_FLOAT_EQ(basScreen::GetDpiScaleY(&at120), 1.25f);
    // A missing device gives 0 and not a screen default, which matters to a caller that divides by
    // the result.
    EXPECT_FLOAT_EQ(basScreen::TwipsPerPixelXOfDC(nullptr), 0);

    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const float tx = basScreen::TwipsPerPixelX();
    // The expected values come from the screen the test runs on, so they hold at any resolution.
    // The logical resolution counts, not the physical one.
    EXPECT_FLOAT_EQ(tx, 1440.0f / screen->logicalDotsPerInchX());
    EXPECT_FLOAT_EQ(basScreen::GetScreenWidth(), screen->geometry().width() * tx);
    EXPECT_EQ(basScreen::GetScreenPixelHeight(), screen->geometry().height());
    // The form helpers must use the same units as basScreen, or sizes from one and positions from
    // the other would not fit together.
    EXPECT_FLOAT_EQ(basMoveForm::ScreenHeightTwips(), basScreen::GetScreenHeight());
    EXPECT_FLOAT_EQ(basOptimizeForm::TwipsPerPixelY(), basScreen::TwipsPerPixelY());
    EXPECT_GT(basDeviceBits::GetColorDepth(), 8);
}

TEST(MoveForm, PlacementKeepsTheFormOnTheScreen) {
    // A 1024 x 768 screen at 96 dots per inch is 15360 x 11520 twips.
    struct Case {
        float formWidth, formHeight, xDivisor, yDivisor;
        long x, y;
    };
    // The free space is divided by the divisor: (15360 - 6000) / 2 = 4680 and (11520 - 3000) / 3 =
    // 2840. A divisor of 0.5 would give 18720, which is capped at the free 9360. With a width of
    // 6001 the quotient 4679.5 is cut to 4679, not rounded up.
    const Case cases[] = {
        {6000, 3000, 2, 3, 4680, 2840},       {20000, 3000, 2, 3, 0, 2840},  // wider than the screen: at the left edge
        {6000, 3000, 0, 0, 4680, 2840},                                      // divisor 0 counts as 2 across and 3 down
        {6000, 3000, 0.5f, 0.5f, 9360, 8520},                                // never beyond the free space
        {6001, 3001, 2, 3, 4679, 2839},                                      // whole twips below the quotient
    };
    for (const Case& c : cases) {
        const basMoveForm::Placement p =
            basMoveForm::CenteredPlacement(15360, 11520, c.formWidth, c.formHeight, c.xDivisor, c.yDivisor);
        EXPECT_EQ(p.X, c.x) << c.formWidth << " / " << c.xDivisor;
        EXPECT_EQ(p.Y, c.y) << c.formHeight << " / " << c.yDivisor;
    }
}

TEST(MoveForm, CenterFormMovesOnlyNormalWindows) {
    const float tx = basScreen::TwipsPerPixelX();
    const float ty = basScreen::TwipsPerPixelY();
    QWidget form;
    form.resize(400, 200);
    basMoveForm::CenterForm(&form, 2, 3);
    // The expected place is worked out from the frame, not the client area, so that title bar and
    // borders count too. It is computed in twips and rounded to pixels only at the end.
    const basMoveForm::Placement p =
        basMoveForm::CenteredPlacement(basScreen::GetScreenWidth(), basScreen::GetScreenHeight(),
                                       form.frameGeometry().width() * tx, form.frameGeometry().height() * ty, 2, 3);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(qRound(p.X / tx), qRound(p.Y / ty)));

    QWidget maximised;
    maximised.resize(300, 100);
    maximised.move(7, 9);
    // The state is set without showing the window, so the position stays at 7, 9 unless CenterForm
    // itself moves it.
    maximised.setWindowState(Qt::WindowMaximized);
    const QPoint before = maximised.pos();
    basMoveForm::CenterForm(&maximised, 2, 3);
    EXPECT_EQ(maximised.pos(), before);

    QWidget parent;
    QWidget child(&parent);
    child.move(5, 6);
    basMoveForm::CenterForm(&child, 2, 3);  // not a window: left alone
    EXPECT_EQ(child.pos(), QPoint(5, 6));
    // Null must be accepted; the check is that the call returns.
    basMoveForm::CenterForm(nullptr, 2, 3);
}

// The three calls build on one another: each starts from the size that the one before left.
TEST(OptimizeForm, FitClientSizeGrowsButNeverShrinks) {
    const float tx = basScreen::TwipsPerPixelX();
    const float ty = basScreen::TwipsPerPixelY();
    QWidget form;
    form.resize(200, 100);
    // The size is passed in twips, and 150 * ty stands for 150 pixels. The result may be one pixel
    // more through rounding but never less, as content must not be cut off.
    basOptimizeForm::FitClientSize(&form, -1, 150 * ty);
    EXPECT_EQ(form.width(), 200);  // a negative width leaves the width alone
    EXPECT_GE(form.height(), 150);
    EXPECT_LE(form.height(), 151);

    // Both sides are smaller than the present 200 x 150 pixels, so nothing may change.
    basOptimizeForm::FitClientSize(&form, 50 * tx, 50 * ty);
    EXPECT_EQ(form.width(), 200);
    EXPECT_GE(form.height(), 150);

    basOptimizeForm::FitClientSize(&form, 320 * tx, 0);
    EXPECT_GE(form.width(), 320);
    EXPECT_LE(form.width(), 321);
    basOptimizeForm::FitClientSize(nullptr, 100, 100);
}

TEST(CursorPos, WindowlessAndConfiningCallsGiveNeutralResults) {
    const basCursorPos::CursorPosition screen = basCursorPos::GetCursorPosTwips();
    // Without a window there is no origin to subtract, so the screen position comes back
    // unchanged.
    const basCursorPos::CursorPosition none = basCursorPos::GetCursorPosInWindow(nullptr);
    EXPECT_FLOAT_EQ(none.x, screen.x);
    EXPECT_FLOAT_EQ(none.y, screen.y);
    QWidget form;
    form.setGeometry(100, 50, 200, 100);
    const basCursorPos::CursorPosition inClient = basCursorPos::GetCursorPosInClient(&form);
    // The client position is the screen position less the client area's origin, converted from
    // pixels to twips. The comparison assumes that the pointer rests between the two readings.
    EXPECT_FLOAT_EQ(inClient.x, screen.x - form.mapToGlobal(QPoint(0, 0)).x() * basScreen::TwipsPerPixelX());
    // Confining, releasing and moving the pointer all report false, and the clip rectangle has a
    // right edge of 0. Callers must be able to go on without them.
    EXPECT_FALSE(basCursorPos::ClipCursorToRect(100, 100, 50, 50));
    EXPECT_FALSE(basCursorPos::ReleaseCursorClip());
    EXPECT_FALSE(basCursorPos::MoveCursorTo(1, 1));
    EXPECT_FLOAT_EQ(basCursorPos::GetCursorClipRect().right, 0);
}

TEST(PointerGuards, NestAndRestoreWhatTheyFound) {
    // All later checks assume this starting point, so a pointer left over from elsewhere ends the
    // test here.
    ASSERT_EQ(ScreenPointer::Current(), ScreenPointer::vbDefault);
    {
        PointerHourglass busy;
        EXPECT_EQ(ScreenPointer::Current(), ScreenPointer::vbHourglass);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            PointerDefault dialog;
            EXPECT_EQ(ScreenPointer::Current(), ScreenPointer::vbDefault);
            // The default pointer means no override cursor at all, not an override with an arrow:
            // only then do widgets show cursors of their own.
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
        EXPECT_EQ(ScreenPointer::Current(), ScreenPointer::vbHourglass);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            Hourglass inner;
            // The guards end in reverse order: noDrop gives back the hourglass of inner, then
            // inner gives back that of busy. The wait cursor checked after the block is thus the
            // outer one.
            CursorGuard noDrop(ScreenPointer::vbNoDrop);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(ScreenPointer::Current(), ScreenPointer::vbDefault);
    // Nothing may stay on Qt's override stack, or the application would keep the wrong cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
