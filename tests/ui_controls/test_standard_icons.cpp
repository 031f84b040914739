// The shared standard pictures: read once, only when used, and drawn as the style's own icons.
#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QCommonStyle>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>

#include <gtest/gtest.h>
#include <memory>

namespace {

QImage Painted(const QIcon& icon, const QSize& size, QIcon::Mode mode) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect(), Qt::AlignCenter, mode);
    return image;
}

}  // namespace

TEST(StandardIcons, ReadOnceWhenFirstUsedAndDrawnAsTheStyleDrawsThem) {
    std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(style);
    const int before = StandardIcons::ReadCount();
    const QIcon first = StandardIcons::Icon(style.get(), QStyle::SP_DirOpenIcon);
    const QIcon second = StandardIcons::Icon(style.get(), QStyle::SP_DirOpenIcon);
    EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "one icon for both lists";
    EXPECT_EQ(StandardIcons::ReadCount(), before) << "nothing read before the icon is used";

    const QIcon own = style->standardIcon(QStyle::SP_DirOpenIcon);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(StandardIcons::ReadCount(), before) << "a picture the style always draws is not null, unread";
    EXPECT_EQ(first.availableSizes(), own.availableSizes());
    EXPECT_EQ(StandardIcons::ReadCount(), before + 1);
    for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(40, 20)}) {
        EXPECT_EQ(first.actualSize(size), own.actualSize(size)) << size.width() << "x" << size.height();
        EXPECT_EQ(second.pixmap(size).toImage(), own.pixmap(size).toImage()) << size.width() << "x" << size.height();
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            EXPECT_EQ(Painted(first, size, mode), Painted(own, size, mode)) << size.width() << "x" << size.height();
    }
    EXPECT_EQ(StandardIcons::ReadCount(), before + 1) << "read once for every holder";

    // Another picture, and the same picture of another style, are icons of their own.
    EXPECT_NE(StandardIcons::Icon(style.get(), QStyle::SP_FileIcon).cacheKey(), first.cacheKey());
    EXPECT_NE(StandardIcons::Icon(nullptr, QStyle::SP_DirOpenIcon).cacheKey(), first.cacheKey());
}

TEST(StandardIcons, AnIconOutlivesItsStyle) {
    auto* style = QStyleFactory::create(QStringLiteral("Fusion"));
    ASSERT_TRUE(style);
    const QIcon icon = StandardIcons::Icon(style, QStyle::SP_TrashIcon);
    delete style;
    // Drawn by the application's style; a later style never meets the memo of the one gone.
    EXPECT_EQ(icon.pixmap(16).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_TrashIcon).pixmap(16).toImage());
    std::unique_ptr<QStyle> next(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(next);
    EXPECT_EQ(StandardIcons::Icon(next.get(), QStyle::SP_TrashIcon).pixmap(16).toImage(),
              next->standardIcon(QStyle::SP_TrashIcon).pixmap(16).toImage());
}

// Qt's own styles always draw all standard pictures but two: tested for being null, those icons answer
// without being read; the two, and every picture of any other style, are read to answer.
TEST(StandardIcons, NullAsTheStyleSaysReadOnlyWhereThePictureMayBeMissing) {
    for (const char* name : {"Fusion", "Windows"}) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(name)));
        ASSERT_TRUE(style) << name;
        QList<int> read;
        for (int sp = 0; sp <= int(QStyle::SP_LineEditClearButton); ++sp) {
            const auto which = QStyle::StandardPixmap(sp);
            const int before = StandardIcons::ReadCount();
            EXPECT_EQ(StandardIcons::Icon(style.get(), which).isNull(), style->standardIcon(which).isNull())
                << name << " " << sp;
            if (StandardIcons::ReadCount() != before)
                read << sp;
        }
        EXPECT_EQ(read, (QList<int>{QStyle::SP_DirLinkOpenIcon, QStyle::SP_VistaShield})) << name;
    }
    QCommonStyle other;
    const int before = StandardIcons::ReadCount();
    EXPECT_EQ(StandardIcons::Icon(&other, QStyle::SP_FileIcon).isNull(),
              other.standardIcon(QStyle::SP_FileIcon).isNull());
    EXPECT_EQ(StandardIcons::ReadCount(), before + 1);
}
