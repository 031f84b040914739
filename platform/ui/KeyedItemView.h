#pragma once
// What the list view and the tree view share: the border looks, the conversion between viewport and
// client points, and the key, mouse and focus events raised with the original's key codes, button
// numbers and twips. A key that moves the current row raises the view's click through
// CurrentMovedByKey.
#include <QTreeWidget>

class KeyedItemView : public QTreeWidget {
    Q_OBJECT

public:
    explicit KeyedItemView(QWidget* parent = nullptr);

    // 0 none, 1 fixed single.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // 0 flat, 1 three-dimensional.
    int Appearance() const { return appearance_; }
    void SetAppearance(int appearance);

    // Client-area pixels from a viewport point and back.
    QPoint ClientFromViewport(const QPoint& viewportPoint) const;
    QPoint ViewportFromClient(const QPoint& clientPoint) const;

    // Twips of one screen pixel (15 when the screen cannot be asked).
    static float TwipsX();
    static float TwipsY();

signals:
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);
    void GotFocus();
    void LostFocus();

protected:
    // Called after a key made another row current.
    virtual void CurrentMovedByKey(QTreeWidgetItem* current) = 0;
    void EmitMouse(QMouseEvent* event, bool down);

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int borderStyle_ = 1;
    int appearance_ = 1;
};
