#pragma once
// Helpers for dropped files and text and for the clipboard.
#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QTimer>

class QDropEvent;
class QMimeData;
class QWidget;

namespace FileDrop {

// The dropped files that exist as files: folders and missing paths are left out; a drop that is not a
// file list gives none.
QStringList ExistingFiles(const QMimeData* data);
// Copy, unless Shift alone is held (move).
Qt::DropAction EffectFor(Qt::KeyboardModifiers modifiers);

// While files hover over a tree, ticks every interval (3000 ms) to select and expand the hovered
// node; moves of the pointer do not restart it.
class HoverTimer : public QObject {
    Q_OBJECT
public:
    explicit HoverTimer(QObject* parent = nullptr, int intervalMs = 3000);
    void Hover();  // starts the timer unless it runs
    void Stop();
    bool Active() const { return m_timer.isActive(); }
    int RemainingMs() const { return m_timer.remainingTime(); }
signals:
    void Tick();

private:
    QTimer m_timer;
};

}  // namespace FileDrop

namespace TextDrop {

// The plain text of a drop and its point in the target's twips; false when the drop holds no text.
bool TextAtPoint(const QDropEvent* event, QString* text, QPointF* pointTwips);
// The TAB-separated fields of a dropped line.
QStringList Fields(const QString& text);

}  // namespace TextDrop

namespace ClipboardText {

// Puts text on the clipboard; an empty text leaves the clipboard alone and gives false.
bool SetText(const QString& text);
QString GetText();
// Rows joined by CR LF, the columns of a row by TAB.
QString JoinRows(const QList<QStringList>& rows);

}  // namespace ClipboardText
