#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace StandardIcons {
namespace {

int g_readCount = 0;

// Whether the style is one of Qt's own (Fusion, Windows) and the picture one they always draw: every
// standard picture up to the line edit's clear button but two. With an icon theme the theme's
// picture comes first and theirs stands behind it, so the icon is never null, read or not.
bool AlwaysDrawn(const QStyle* style, QStyle::StandardPixmap which) {
    const char* const name = style->metaObject()->className();
    if (qstrcmp(name, "QFusionStyle") != 0 && qstrcmp(name, "QWindowsStyle") != 0)
        return false;
    return which >= 0 && which <= QStyle::SP_LineEditClearButton && which != QStyle::SP_DirLinkOpenIcon &&
           which != QStyle::SP_VistaShield;
}

// Stands for the style's picture and reads it at the first question that needs its pixels or sizes;
// every answer is then the style icon's own.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Read().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Read().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Read().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The size asked here is already in device pixels.
        return Read().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Read().availableSizes(mode, state);
    }
    QString iconName() override { return Read().name(); }
    // A picture Qt's own styles always draw is known not to be null without reading it: a window
    // that tests its tool buttons' icons as it is made reads none of them before they are drawn.
    bool isNull() override {
        if (!read_ && AlwaysDrawn(style_ ? style_.data() : QApplication::style(), which_))
            return false;
        return Read().isNull();
    }
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(style_, which_);
        copy->icon_ = icon_;
        copy->read_ = read_;
        return copy;
    }

private:
    const QIcon& Read() {
        if (!read_) {
            read_ = true;
            ++g_readCount;
            QStyle* style = style_ ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(which_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool read_ = false;
};

// One icon per style and picture; a style's icons go with the style.
QHash<QStyle*, QHash<int, QIcon>>& Memo() {
    static QHash<QStyle*, QHash<int, QIcon>> memo;
    return memo;
}

}  // namespace

QIcon Icon(QStyle* style, QStyle::StandardPixmap which) {
    if (!style)
        style = QApplication::style();
    auto& memo = Memo();
    auto styleEntry = memo.find(style);
    if (styleEntry == memo.end()) {
        styleEntry = memo.insert(style, {});
        QObject::connect(style, &QObject::destroyed, [style] { Memo().remove(style); });
    }
    QHash<int, QIcon>& icons = *styleEntry;
    if (const auto found = icons.constFind(which); found != icons.cend())
        return *found;
    return *icons.insert(which, QIcon(new DeferredIconEngine(style, which)));
}

int ReadCount() { return g_readCount; }

}  // namespace StandardIcons
