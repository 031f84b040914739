#pragma once
// The input method (IME) state of a widget, kept in this one service. Qt knows only whether a widget
// takes input-method text and a few hints, so the conversion modes become hints where one fits and
// nothing otherwise.
class QWidget;

namespace InputMethod {

enum Mode : int {
    imeOpen = 1,
    imeClose = 2,
    imeDisable = 3,
    imeHiragana = 4,
    imeKatakana = 5,
    imeKatakanaHalf = 6,
    imeAlphaFull = 7,
    imeAlpha = 8
};

// Sets the mode of the widget and of the widgets inside it (an editor created later takes it over
// through Inherit). Modes 2 and 3 close the input method, 1 and 4 to 8 open it; any other mode changes
// nothing. Returns false for no widget.
bool SetMode(QWidget* widget, int mode);
// The mode set last on the widget (0 when none was set).
int Mode(const QWidget* widget);
// 1 when the input method of the widget is open, 2 when it is closed or its state is unknown.
int Status(const QWidget* widget);
// Gives an editor the mode of the widget that owns it (a grid's cell editor, for instance).
void Inherit(QWidget* editor, const QWidget* owner);

}  // namespace InputMethod
