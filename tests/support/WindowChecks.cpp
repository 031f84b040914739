#include "tests/support/WindowChecks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTextDocument>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace DvTest {

namespace {

constexpr int kTabFrame = 8;

// A single "&" before a character marks a mnemonic; "&&" is a drawn ampersand.
bool HasMnemonic(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

QString WithoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

bool IsPlainLabel(const QLabel* label) {
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

}  // namespace

QImage ShownPicture(QWidget* window) {
    window->show();
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
        if (window->windowHandle() && window->windowHandle()->isExposed())
            break;
        QThread::msleep(10);
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QPixmap shot;
    if (QScreen* screen = window->screen())
        shot = screen->grabWindow(window->winId());
    if (shot.isNull())
        shot = window->grab();
    return shot.toImage();
}

bool IsAllBlack(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(line[x]) > 16 || qGreen(line[x]) > 16 || qBlue(line[x]) > 16)
                return false;
    }
    return true;
}

QStringList UndrawnMnemonics(QWidget* root) {
    QStringList found;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root) && IsPlainLabel(label) && HasMnemonic(label->text()) && !label->buddy())
            found << label->text();
    return found;
}

QStringList CutTexts(QWidget* root) {
    QStringList found;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->wordWrap() || !IsPlainLabel(label) || label->text().isEmpty())
            continue;
        const QString shown = label->buddy() ? WithoutMnemonic(label->text()) : label->text();
        int widest = 0;
        for (const QString& line : shown.split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
        if (widest > room)
            found << label->text();
    }
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(root) || button->text().isEmpty())
            continue;
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QCheckBox*>(button) &&
            !qobject_cast<QRadioButton*>(button))
            continue;
        // A button's own size hint is the room its text and frame need.
        if (button->width() < button->sizeHint().width())
            found << button->text();
    }
    for (QTabBar* tabs : root->findChildren<QTabBar*>()) {
        if (!tabs->isVisibleTo(root))
            continue;
        // A tab narrower than its text and a little frame shows the text elided or clipped.
        for (int i = 0; i < tabs->count(); ++i) {
            const int text = tabs->fontMetrics().horizontalAdvance(WithoutMnemonic(tabs->tabText(i)));
            if (tabs->tabRect(i).width() < text + kTabFrame)
                found << tabs->tabText(i);
        }
    }
    return found;
}

}  // namespace DvTest
