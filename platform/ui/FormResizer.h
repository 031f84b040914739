#pragma once
// Form resizing: a minimum size, controls anchored to the edges of their container, and a placement
// watcher that restarts a one-second timer on each move or resize and reports once the window has
// come to rest (the windows then store their placement).
#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

class QWidget;

class FormResizer : public QObject {
    Q_OBJECT

public:
    enum Anchor {
        AnchorLeft = 1,
        AnchorTop = 2,
        AnchorRight = 4,
        AnchorBottom = 8
    };

    explicit FormResizer(QWidget* container);
    void SetMinimumSizeTwips(double widthTwips, double heightTwips);
    // Keeps the distances of the anchored edges to the container's edges as they are now.
    void AddAnchored(QWidget* control, int anchors);
    // Lays the anchored controls out for the container's current size.
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> Control;
        int Anchors;
        QMargins Margins;  // distances to the container's edges
        QSize Size;
    };
    QWidget* m_container;
    QList<Entry> m_entries;
};

class PlacementWatcher : public QObject {
    Q_OBJECT

public:
    explicit PlacementWatcher(QWidget* window, int delayMs = 1000);
    bool Pending() const { return m_timer.isActive(); }
    int RemainingMs() const { return m_timer.remainingTime(); }

signals:
    void PlacementSettled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
};
