#pragma once
// The thin bar between two panes of the main window: an optional etched line (a shadow and a
// highlight line, one pixel apart, across the middle), its own resize pointer, and the mouse events
// passed on in the control's twips. The dragging itself is the window's (SplitterDrag).
#include <QCursor>
#include <QLineF>
#include <QPixmap>
#include <QVariantMap>

#include "platform/ui/SplitterBar.h"

namespace DvD20 {

class USplitterControl : public SplitterBar {
    Q_OBJECT

public:
    // Pointer kinds of the MousePointer property.
    enum MousePointerKind {
        vbDefault = 0,
        vbArrow = 1,
        vbCrosshair = 2,
        vbIbeam = 3,
        vbSizeNS = 7,
        vbSizeWE = 9,
        vbHourglass = 11,
        vbNoDrop = 12,
        vbSizeAll = 15,
        vbCustom = 99
    };

    // The custom pointer: an empty picture stands for the control's own resize pointer.
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void SetMouseIcon(const QPixmap& icon);
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int kind);
    bool LineVisible() const { return m_lineVisible; }
    void SetLineVisible(bool visible);

    // The stored properties ("MouseIcon", "MousePointer", "LineVisible"); values at their default are
    // not written, missing ones read as the default.
    void InitProperties();
    void ReadProperties(const QVariantMap& bag);
    void WriteProperties(QVariantMap& bag) const;
    bool PropertiesChanged() const { return m_propertiesChanged; }

    // The two lines in the control's twips (as the last resize placed them).
    QLineF Line1() const { return m_line1; }
    QLineF Line2() const { return m_line2; }
    QColor Line1Color() const;
    QColor Line2Color() const;

    // Creates a splitter by its class identifier ("DvD2.UHorzSplitter", "DvD2.UVertSplitter"); null for
    // any other identifier.
    static USplitterControl* Create(const QString& classId, QWidget* parent = nullptr);

protected:
    USplitterControl(Qt::Orientation orientation, QWidget* parent);
    // Places Line1 and Line2 for the current size (twips).
    virtual void PlaceLines(double width, double height, double t) = 0;
    void SetLines(const QLineF& line1, const QLineF& line2);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyPointer();

    QPixmap m_mouseIcon;
    int m_mousePointer = vbCustom;
    bool m_lineVisible = false;
    bool m_propertiesChanged = false;
    QLineF m_line1, m_line2;
};

}  // namespace DvD20
