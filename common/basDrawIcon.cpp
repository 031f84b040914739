#include "common/basDrawIcon.h"

#include "common/basFileExist.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace basDrawIcon {

QPixmap DrawFileIcon(const QString& filePath, QWidget* pictureBox, int kind) {
    if (kind < 1 || kind > 3 || filePath.isEmpty())
        return QPixmap();
    if (!basFileExist::FileExists(filePath))
        return QPixmap();
    const QFileInfo info(filePath);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QPixmap();
    const QIcon icon = QFileIconProvider().icon(info);
    if (icon.isNull())
        return QPixmap();
    const QStyle::PixelMetric metric = kind == 2 ? QStyle::PM_SmallIconSize : QStyle::PM_LargeIconSize;
    const int side = QApplication::style()->pixelMetric(metric);
    const QPixmap iconPixmap = icon.pixmap(side, side);
    if (iconPixmap.isNull())
        return QPixmap();
    const QSize size = pictureBox && !pictureBox->size().isEmpty() ? pictureBox->size() : iconPixmap.size();
    QPixmap picture(size);
    picture.fill(pictureBox ? pictureBox->palette().color(pictureBox->backgroundRole()) : QColor(Qt::transparent));
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, iconPixmap);
    painter.end();
    return picture;
}

QPixmap GetLargeFileIcon(const QString& filePath, QWidget* pictureBox) { return DrawFileIcon(filePath, pictureBox, 1); }

QPixmap GetSmallFileIcon(const QString& filePath, QWidget* pictureBox) { return DrawFileIcon(filePath, pictureBox, 2); }

QPixmap GetLinkFileIcon(const QString& filePath, QWidget* pictureBox) { return DrawFileIcon(filePath, pictureBox, 3); }

}  // namespace basDrawIcon
