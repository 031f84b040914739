#pragma once
// The one translation between Qt key events and the key codes and shift mask the windows' key
// tables are written in (Return 13, Escape 27, Down 40, F1 112, "A" 65 ...; Shift 1, Ctrl 2, Alt 4).
// Everything that handles a KeyDown or synthesises a key goes through here.
#include <QString>
#include <Qt>

class QKeyEvent;
class QObject;
class QWidget;

namespace VbKeys {

enum KeyCode : int {
    vbKeyNone = 0,
    vbKeyLButton = 1,
    vbKeyRButton = 2,
    vbKeyCancel = 3,
    vbKeyMButton = 4,
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyClear = 12,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyKana = 21,
    vbKeyKanji = 25,
    vbKeyEscape = 27,
    vbKeyConvert = 28,
    vbKeyNonconvert = 29,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeySelect = 41,
    vbKeyPrint = 42,
    vbKeyExecute = 43,
    vbKeySnapshot = 44,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyHelp = 47,
    vbKey0 = 48,
    vbKey1,
    vbKey2,
    vbKey3,
    vbKey4,
    vbKey5,
    vbKey6,
    vbKey7,
    vbKey8,
    vbKey9,
    vbKeyA = 65,
    vbKeyB,
    vbKeyC,
    vbKeyD,
    vbKeyE,
    vbKeyF,
    vbKeyG,
    vbKeyH,
    vbKeyI,
    vbKeyJ,
    vbKeyK,
    vbKeyL,
    vbKeyM,
    vbKeyN,
    vbKeyO,
    vbKeyP,
    vbKeyQ,
    vbKeyR,
    vbKeyS,
    vbKeyT,
    vbKeyU,
    vbKeyV,
    vbKeyW,
    vbKeyX,
    vbKeyY,
    vbKeyZ,
    vbKeyLWin = 91,
    vbKeyRWin = 92,
    vbKeyApps = 93,
    vbKeyNumpad0 = 96,
    vbKeyNumpad1,
    vbKeyNumpad2,
    vbKeyNumpad3,
    vbKeyNumpad4,
    vbKeyNumpad5,
    vbKeyNumpad6,
    vbKeyNumpad7,
    vbKeyNumpad8,
    vbKeyNumpad9,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySeparator = 108,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF2,
    vbKeyF3,
    vbKeyF4,
    vbKeyF5,
    vbKeyF6,
    vbKeyF7,
    vbKeyF8,
    vbKeyF9,
    vbKeyF10,
    vbKeyF11,
    vbKeyF12,
    vbKeyF13,
    vbKeyF14,
    vbKeyF15,
    vbKeyF16,
    vbKeyNumlock = 144,
    vbKeyScrollLock = 145,
    // Punctuation keys of the Japanese keyboard layout.
    vbKeyOem1 = 186,       // ":" and "*"
    vbKeyOemPlus = 187,    // ";" and "+"
    vbKeyOemComma = 188,   // "," and "<"
    vbKeyOemMinus = 189,   // "-" and "="
    vbKeyOemPeriod = 190,  // "." and ">"
    vbKeyOem2 = 191,       // "/" and "?"
    vbKeyOem3 = 192,       // "@" and "`"
    vbKeyOem4 = 219,       // "[" and "{"
    vbKeyOem5 = 220,       // "\" and "|" (also the yen key)
    vbKeyOem6 = 221,       // "]" and "}"
    vbKeyOem7 = 222,       // "^" and "~"
    vbKeyOem102 = 226      // "\" and "_"
};

enum ShiftMask : int {
    vbShiftMask = 1,
    vbCtrlMask = 2,
    vbAltMask = 4
};

// Key code of a Qt key (with its modifiers: the keypad flag picks the numpad codes); 0 when the key has
// no code of its own.
int KeyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int KeyCode(const QKeyEvent* event);
// Shift mask (1 Shift, 2 Ctrl, 4 Alt) of Qt modifiers.
int ShiftOf(Qt::KeyboardModifiers modifiers);
int Shift(const QKeyEvent* event);

// Back: the Qt key of a key code (Qt::Key_unknown when none) and the modifiers of a shift mask.
// Numpad codes give the digit keys; ModifiersOf adds Qt::KeypadModifier for them when asked through
// KeyEventModifiers.
int QtKeyOf(int keyCode);
Qt::KeyboardModifiers ModifiersOf(int shift);
Qt::KeyboardModifiers KeyEventModifiers(int keyCode, int shift);
// The text a key press of this code and shift would type ("" for keys that type nothing).
QString TextOf(int keyCode, int shift);

// Synthesised keys for a known widget. Post* queues the press and release (they run when the event
// loop next runs); Send* delivers them at once. A null widget does nothing.
void PostKeyDown(QWidget* target, int keyCode, int shift = 0);
void PostKeyUp(QWidget* target, int keyCode, int shift = 0);
void PostKeyPress(QWidget* target, int keyCode, int shift = 0);  // down and up
void SendKeyPress(QWidget* target, int keyCode, int shift = 0);

// Held keys, tracked from the key events the application sees (the stand-in for asking the
// keyboard). The tracker is installed on the application at the first call of either function.
void InstallKeyTracker();
bool IsKeyHeld(int keyCode);
// Forgets every held key (focus lost to another program, tests).
void ResetHeldKeys();

}  // namespace VbKeys
