#pragma once
// The designer's pictures: the tools' pictures keyed by tool id (ilstToolIcons), the window and
// small tool-bar pictures (ilstMainIcons: "FORM", "print", "prev", "pageset", "close", "picview",
// "labeledit", "zoom0", "zoom1", "page0" to "page3", "cd", "mo", "case"), the pointers "MOVE_COPY"
// and "MOVE_LOCK" (ilstCursor), and the move palette's arrows ("up", "dn", "lt", "rt" and the pressed
// "up2", "dn2", "lt2", "rt2"). Drawn here from the platform's standard pictures and simple glyphs.
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

class ImageList;

namespace DvLBL2::DesignerPictures {

ImageList* ToolIcons();
ImageList* MainIcons();
QCursor Pointer(const QString& key);
QPixmap Arrow(const QString& key);

}  // namespace DvLBL2::DesignerPictures
