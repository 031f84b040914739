#include "platform/ui/DropAndClipboard.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "platform/base/basScreen.h"

namespace FileDrop {

QStringList ExistingFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isFile())
            files << path;
    }
    return files;
}

Qt::DropAction EffectFor(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return held == Qt::ShiftModifier ? Qt::MoveAction : Qt::CopyAction;
}

HoverTimer::HoverTimer(QObject* parent, int intervalMs) : QObject(parent) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &HoverTimer::Tick);
}

void HoverTimer::Hover() {
    if (!m_timer.isActive())
        m_timer.start();
}

void HoverTimer::Stop() { m_timer.stop(); }

}  // namespace FileDrop

namespace TextDrop {

bool TextAtPoint(const QDropEvent* event, QString* text, QPointF* pointTwips) {
    if (!event || !event->mimeData() || !event->mimeData()->hasText())
        return false;
    *text = event->mimeData()->text();
    const float tx = basScreen::TwipsPerPixelX(), ty = basScreen::TwipsPerPixelY();
    const QPointF p = event->position();
    *pointTwips = QPointF(p.x() * (tx > 0 ? tx : 15), p.y() * (ty > 0 ? ty : 15));
    return true;
}

QStringList Fields(const QString& text) {
    QString line = text;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line.split(QLatin1Char('\t'));
}

}  // namespace TextDrop

namespace ClipboardText {

bool SetText(const QString& text) {
    if (text.isEmpty())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

QString GetText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

QString JoinRows(const QList<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& row : rows)
        lines << row.join(QLatin1Char('\t'));
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace ClipboardText
