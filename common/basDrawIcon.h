#pragma once
// A file's desktop icon as a picture.
#include <QPixmap>
#include <QString>

class QWidget;

namespace basDrawIcon {

// The icon of an existing file drawn at (0, 0) on a picture of the picture box's size (the icon's own
// size when there is no box) in the box's background colour. Kind 1 the large icon, 2 the small icon,
// 3 the large icon with the shortcut mark (drawn as kind 1). A null picture for another kind, a
// missing file or a file without an icon.
QPixmap DrawFileIcon(const QString& filePath, QWidget* pictureBox, int kind);
QPixmap GetLargeFileIcon(const QString& filePath, QWidget* pictureBox);
QPixmap GetSmallFileIcon(const QString& filePath, QWidget* pictureBox);
QPixmap GetLinkFileIcon(const QString& filePath, QWidget* pictureBox);

}  // namespace basDrawIcon
