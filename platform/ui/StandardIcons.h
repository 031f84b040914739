#pragma once
// The style's standard pictures, each read once and only when first used.
//
// Reading a standard picture decodes every size the style ships of it (PNG files up to 128 pixels), and
// a window that lays out tool bars, menus and image lists asks for dozens of them, many twice, long
// before most are drawn. `Icon` hands out one shared icon per picture and style; the style is asked for
// the picture the first time the icon is drawn, measured or tested for being null (a picture Qt's own
// styles always draw is known not to be null without reading it). What is drawn is exactly what the
// style's own icon draws.
//
// Only for the GUI thread, while a QApplication exists.
#include <QIcon>
#include <QStyle>

namespace StandardIcons {

// The picture `which` of `style` (QApplication::style() when null). Equal calls return copies of one
// icon, so the picture is read once however many lists hold it.
QIcon Icon(QStyle* style, QStyle::StandardPixmap which);

// How many standard pictures have been read from a style so far (for tests).
int ReadCount();

}  // namespace StandardIcons
