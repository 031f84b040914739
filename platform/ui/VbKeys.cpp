#include "platform/ui/VbKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace VbKeys {

namespace {

struct KeyPair {
    int qtKey;
    int code;
};

// Keys whose code does not follow from a range. Punctuation follows the Japanese layout: a Qt key
// names the character typed, the code names the key cap it sits on.
constexpr KeyPair kFixedKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Clear, vbKeyClear},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Kana_Lock, vbKeyKana},
    {Qt::Key_Hiragana_Katakana, vbKeyKana},
    {Qt::Key_Katakana, vbKeyKana},
    {Qt::Key_Kanji, vbKeyKanji},
    {Qt::Key_Zenkaku_Hankaku, vbKeyKanji},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Henkan, vbKeyConvert},
    {Qt::Key_Muhenkan, vbKeyNonconvert},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Select, vbKeySelect},
    {Qt::Key_Printer, vbKeyPrint},
    {Qt::Key_Execute, vbKeyExecute},
    {Qt::Key_Print, vbKeySnapshot},
    {Qt::Key_SysReq, vbKeySnapshot},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Help, vbKeyHelp},
    {Qt::Key_Meta, vbKeyLWin},
    {Qt::Key_Super_L, vbKeyLWin},
    {Qt::Key_Super_R, vbKeyRWin},
    {Qt::Key_Menu, vbKeyApps},
    {Qt::Key_NumLock, vbKeyNumlock},
    {Qt::Key_ScrollLock, vbKeyScrollLock},
    // Shifted digits.
    {Qt::Key_Exclam, vbKey1},
    {Qt::Key_QuoteDbl, vbKey2},
    {Qt::Key_NumberSign, vbKey3},
    {Qt::Key_Dollar, vbKey4},
    {Qt::Key_Percent, vbKey5},
    {Qt::Key_Ampersand, vbKey6},
    {Qt::Key_Apostrophe, vbKey7},
    {Qt::Key_ParenLeft, vbKey8},
    {Qt::Key_ParenRight, vbKey9},
    // Punctuation keys.
    {Qt::Key_Colon, vbKeyOem1},
    {Qt::Key_Asterisk, vbKeyOem1},
    {Qt::Key_Semicolon, vbKeyOemPlus},
    {Qt::Key_Plus, vbKeyOemPlus},
    {Qt::Key_Comma, vbKeyOemComma},
    {Qt::Key_Less, vbKeyOemComma},
    {Qt::Key_Minus, vbKeyOemMinus},
    {Qt::Key_Equal, vbKeyOemMinus},
    {Qt::Key_Period, vbKeyOemPeriod},
    {Qt::Key_Greater, vbKeyOemPeriod},
    {Qt::Key_Slash, vbKeyOem2},
    {Qt::Key_Question, vbKeyOem2},
    {Qt::Key_At, vbKeyOem3},
    {Qt::Key_QuoteLeft, vbKeyOem3},
    {Qt::Key_BracketLeft, vbKeyOem4},
    {Qt::Key_BraceLeft, vbKeyOem4},
    {Qt::Key_Backslash, vbKeyOem5},
    {Qt::Key_Bar, vbKeyOem5},
    {Qt::Key_yen, vbKeyOem5},
    {Qt::Key_BracketRight, vbKeyOem6},
    {Qt::Key_BraceRight, vbKeyOem6},
    {Qt::Key_AsciiCircum, vbKeyOem7},
    {Qt::Key_AsciiTilde, vbKeyOem7},
    {Qt::Key_Underscore, vbKeyOem102},
};

// Keypad keys other than the digits.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, vbKeyMultiply}, {Qt::Key_Plus, vbKeyAdd},       {Qt::Key_Comma, vbKeySeparator},
    {Qt::Key_Minus, vbKeySubtract},    {Qt::Key_Period, vbKeyDecimal}, {Qt::Key_Slash, vbKeyDivide},
};

// The Qt key a code is synthesised as (the key cap's unshifted character for punctuation).
constexpr KeyPair kReverseKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Clear, vbKeyClear},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Kana_Lock, vbKeyKana},
    {Qt::Key_Kanji, vbKeyKanji},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Henkan, vbKeyConvert},
    {Qt::Key_Muhenkan, vbKeyNonconvert},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Select, vbKeySelect},
    {Qt::Key_Printer, vbKeyPrint},
    {Qt::Key_Execute, vbKeyExecute},
    {Qt::Key_Print, vbKeySnapshot},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Help, vbKeyHelp},
    {Qt::Key_Super_L, vbKeyLWin},
    {Qt::Key_Super_R, vbKeyRWin},
    {Qt::Key_Menu, vbKeyApps},
    {Qt::Key_NumLock, vbKeyNumlock},
    {Qt::Key_ScrollLock, vbKeyScrollLock},
    {Qt::Key_Asterisk, vbKeyMultiply},
    {Qt::Key_Plus, vbKeyAdd},
    {Qt::Key_Comma, vbKeySeparator},
    {Qt::Key_Minus, vbKeySubtract},
    {Qt::Key_Period, vbKeyDecimal},
    {Qt::Key_Slash, vbKeyDivide},
    {Qt::Key_Colon, vbKeyOem1},
    {Qt::Key_Semicolon, vbKeyOemPlus},
    {Qt::Key_Comma, vbKeyOemComma},
    {Qt::Key_Minus, vbKeyOemMinus},
    {Qt::Key_Period, vbKeyOemPeriod},
    {Qt::Key_Slash, vbKeyOem2},
    {Qt::Key_At, vbKeyOem3},
    {Qt::Key_BracketLeft, vbKeyOem4},
    {Qt::Key_Backslash, vbKeyOem5},
    {Qt::Key_BracketRight, vbKeyOem6},
    {Qt::Key_AsciiCircum, vbKeyOem7},
    {Qt::Key_Backslash, vbKeyOem102},
};

struct OemText {
    int code;
    char plain;
    char shifted;
};

constexpr OemText kOemTexts[] = {
    {vbKeyOem1, ':', '*'},      {vbKeyOemPlus, ';', '+'},   {vbKeyOemComma, ',', '<'}, {vbKeyOemMinus, '-', '='},
    {vbKeyOemPeriod, '.', '>'}, {vbKeyOem2, '/', '?'},      {vbKeyOem3, '@', '`'},     {vbKeyOem4, '[', '{'},
    {vbKeyOem5, '\\', '|'},     {vbKeyOem6, ']', '}'},      {vbKeyOem7, '^', '~'},     {vbKeyOem102, '\\', '_'},
    {vbKeyMultiply, '*', '*'},  {vbKeyAdd, '+', '+'},       {vbKeySubtract, '-', '-'}, {vbKeyDecimal, '.', '.'},
    {vbKeyDivide, '/', '/'},    {vbKeySeparator, ',', ','},
};

constexpr char kShiftedDigits[] = {0, '!', '"', '#', '$', '%', '&', '\'', '(', ')'};

class KeyTracker : public QObject {
public:
    using QObject::QObject;
    QSet<int> held;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int code = KeyCode(static_cast<QKeyEvent*>(event));
            if (code != 0)
                held.insert(code);
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                held.remove(KeyCode(key));
            break;
        }
        case QEvent::ApplicationDeactivate: held.clear(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<KeyTracker> tracker;

QKeyEvent* MakeEvent(QEvent::Type type, int keyCode, int shift) {
    int qtKey = QtKeyOf(keyCode);
    if (qtKey == Qt::Key_unknown)
        return nullptr;
    if (keyCode == vbKeyTab && (shift & vbShiftMask))
        qtKey = Qt::Key_Backtab;
    return new QKeyEvent(type, qtKey, KeyEventModifiers(keyCode, shift), TextOf(keyCode, shift));
}

}  // namespace

int KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vbKeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return ((modifiers & Qt::KeypadModifier) ? vbKeyNumpad0 : vbKey0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16)
        return vbKeyF1 + (qtKey - Qt::Key_F1);
    if (modifiers & Qt::KeypadModifier) {
        for (const KeyPair& pair : kKeypadKeys)
            if (pair.qtKey == qtKey)
                return pair.code;
    }
    for (const KeyPair& pair : kFixedKeys)
        if (pair.qtKey == qtKey)
            return pair.code;
    return vbKeyNone;
}

int KeyCode(const QKeyEvent* event) { return event ? KeyCodeOf(event->key(), event->modifiers()) : vbKeyNone; }

int ShiftOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= vbAltMask;
    return shift;
}

int Shift(const QKeyEvent* event) { return event ? ShiftOf(event->modifiers()) : 0; }

int QtKeyOf(int keyCode) {
    if (keyCode >= vbKeyA && keyCode <= vbKeyZ)
        return Qt::Key_A + (keyCode - vbKeyA);
    if (keyCode >= vbKey0 && keyCode <= vbKey9)
        return Qt::Key_0 + (keyCode - vbKey0);
    if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad9)
        return Qt::Key_0 + (keyCode - vbKeyNumpad0);
    if (keyCode >= vbKeyF1 && keyCode <= vbKeyF16)
        return Qt::Key_F1 + (keyCode - vbKeyF1);
    for (const KeyPair& pair : kReverseKeys)
        if (pair.code == keyCode)
            return pair.qtKey;
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers ModifiersOf(int shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift & vbShiftMask)
        modifiers |= Qt::ShiftModifier;
    if (shift & vbCtrlMask)
        modifiers |= Qt::ControlModifier;
    if (shift & vbAltMask)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

Qt::KeyboardModifiers KeyEventModifiers(int keyCode, int shift) {
    Qt::KeyboardModifiers modifiers = ModifiersOf(shift);
    if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyDivide)
        modifiers |= Qt::KeypadModifier;
    return modifiers;
}

QString TextOf(int keyCode, int shift) {
    if (shift & (vbCtrlMask | vbAltMask))
        return QString();
    const bool shifted = (shift & vbShiftMask) != 0;
    if (keyCode >= vbKeyA && keyCode <= vbKeyZ)
        return QString(QChar((shifted ? 'A' : 'a') + (keyCode - vbKeyA)));
    if (keyCode >= vbKey0 && keyCode <= vbKey9) {
        const int digit = keyCode - vbKey0;
        if (shifted)
            return kShiftedDigits[digit] ? QString(QChar(kShiftedDigits[digit])) : QString();
        return QString(QChar('0' + digit));
    }
    if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad9)
        return QString(QChar('0' + (keyCode - vbKeyNumpad0)));
    switch (keyCode) {
    case vbKeyBack: return QStringLiteral("\b");
    case vbKeyTab: return QStringLiteral("\t");
    case vbKeyReturn: return QStringLiteral("\r");
    case vbKeyEscape: return QStringLiteral("\x1b");
    case vbKeySpace: return QStringLiteral(" ");
    default: break;
    }
    for (const OemText& oem : kOemTexts)
        if (oem.code == keyCode)
            return QString(QChar(shifted ? oem.shifted : oem.plain));
    return QString();
}

void PostKeyDown(QWidget* target, int keyCode, int shift) {
    if (!target)
        return;
    if (QKeyEvent* event = MakeEvent(QEvent::KeyPress, keyCode, shift))
        QCoreApplication::postEvent(target, event);
}

void PostKeyUp(QWidget* target, int keyCode, int shift) {
    if (!target)
        return;
    if (QKeyEvent* event = MakeEvent(QEvent::KeyRelease, keyCode, shift))
        QCoreApplication::postEvent(target, event);
}

void PostKeyPress(QWidget* target, int keyCode, int shift) {
    PostKeyDown(target, keyCode, shift);
    PostKeyUp(target, keyCode, shift);
}

void SendKeyPress(QWidget* target, int keyCode, int shift) {
    if (!target)
        return;
    QPointer<QWidget> guard(target);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (!guard)
            return;
        QKeyEvent* event = MakeEvent(type, keyCode, shift);
        if (!event)
            return;
        QCoreApplication::sendEvent(guard, event);
        delete event;
    }
}

void InstallKeyTracker() {
    if (tracker || !QCoreApplication::instance())
        return;
    tracker = new KeyTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
}

bool IsKeyHeld(int keyCode) {
    InstallKeyTracker();
    return tracker && tracker->held.contains(keyCode);
}

void ResetHeldKeys() {
    if (tracker)
        tracker->held.clear();
}

}  // namespace VbKeys
