#pragma once
// A bar the user drags between two panes: it shows its own resize pointer and passes its mouse events
// on with the position in the bar's twips; the window moves the bar and lays the panes out.
#include <QWidget>

class SplitterBar : public QWidget {
    Q_OBJECT

public:
    // Qt::Horizontal: a bar lying across (dragged up and down); Qt::Vertical: a standing bar.
    explicit SplitterBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    Qt::Orientation Orientation() const { return m_orientation; }
    // Twips of one pixel along the drag (vertically for a lying bar); 0 when unknown.
    virtual double TwipsPerPixel() const;
    // The bar's own pointer.
    Qt::CursorShape OwnCursor() const;

signals:
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void emitMouse(int which, QMouseEvent* event);
    Qt::Orientation m_orientation;
};
