#pragma once
// The window wrapper: one window handle (a widget registered under a small number) with a placement
// snapshot taken when the handle is attached. Routine-named members raise (30001 without a handle,
// 30000 on failure, source "dwWindow"); descriptive members absorb. The wrapper never destroys,
// hides or releases its window by itself. A widget offers a device context only through the image
// it keeps (SetKeptImage).
#include "label/gdi/dwGeometry.h"

#include <QString>

#include <memory>
#include <optional>

class QImage;
class QWidget;

namespace DvLBL2 {

class dwDeviceContext;

class dwWindow {
public:
    // The handle of a widget (registered at the first call); 0 for none.
    static quint32 HandleOf(QWidget* widget);
    static QWidget* WidgetOf(quint32 handle);
    // The image a widget keeps for drawing (the persistent image of its picture), or none.
    static void SetKeptImage(QWidget* widget, QImage* image);
    static QImage* KeptImageOf(QWidget* widget);

    quint32 hWnd() const { return hwnd_; }
    // 0 holds no window; a live window's handle is held and the placement cached; else 380.
    void SethWnd(quint32 handle);
    void Attach(quint32 handle) { SethWnd(handle); }
    void AttachForeground();
    void Detach() { hwnd_ = 0; }
    QWidget* Widget() const { return WidgetOf(hwnd_); }

    void BringWindowToTop();
    void SetFocus();
    void UpdateWindow();
    void CloseWindow();
    void DestroyWindow();
    QString GetWindowText();
    qint32 GetWindowTextLength();
    void SetWindowText(const QString& text);
    QString GetClassName();
    std::unique_ptr<dwRECT> GetClientRect();
    std::unique_ptr<dwRECT> GetWindowRect();
    std::unique_ptr<dwDeviceContext> GetDC();
    std::unique_ptr<dwWindow> GetParent();
    void MoveWindow(qint32 x, qint32 y, qint32 nWidth, qint32 nHeight, bool bRepaint);
    void ScreenToClient(dwPoint& point);
    void ClientToScreen(dwPoint& point);
    void InvalidateRect(const dwRECT& rect, bool bErase);
    void ShowWindow(qint32 nCmdShow);
    void EnableWindow(bool fEnable);

    bool IsWindow() const;
    bool IsWindowEnabled() const;
    bool IsWindowVisible() const;
    bool IsIconic() const;
    bool IsZoomed() const;

    // The cached placement; a write moves the window to the whole cached placement.
    qint32 pLeft() const { return left_; }
    qint32 Top() const { return top_; }
    qint32 Width() const { return width_; }
    qint32 Height() const { return height_; }
    void SetpLeft(qint32 v);
    void SetTop(qint32 v);
    void SetWidth(qint32 v);
    void SetHeight(qint32 v);
    // Missing values from the cache; left rounded halves to even; the cache is not changed.
    void Move(double left, std::optional<qint32> top = {}, std::optional<qint32> width = {},
              std::optional<qint32> height = {});
    void Invalidate();
    void Show(qint32 mode);
    void BringToTop();
    void Destroy();
    std::unique_ptr<dwRECT> ClientRectangle();
    QString classname();

private:
    bool NeedHandle() const;
    void Raise(int code = 30000) const;
    void CachePlacement();
    void MoveToCache();

    quint32 hwnd_ = 0;
    qint32 left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace DvLBL2
