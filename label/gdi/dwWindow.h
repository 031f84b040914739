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
class dwRegion;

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
    // The top-level window standing for the desktop: the application's first visible top-level window.
    void AttachDesktop();
    // The child of the held window at a point of its client area.
    void AttachFromPoint(const dwPoint& point);
    void Detach() { hwnd_ = 0; }
    QWidget* Widget() const { return WidgetOf(hwnd_); }

    void BringWindowToTop();
    void OpenIcon();
    void SetActiveWindow();
    void SetForegroundWindow();
    void ArrangeIconicWindows();
    void SetCapture();
    void ReleaseCapture();
    // GetWindowLong -16 gives the style bits of the platform's layout (visible, disabled, child,
    // minimised, maximised); other indexes and class values 0 but the class style (-26).
    qint32 GetClassLong(qint32 nIndex);
    qint32 GetWindowLong(qint32 nIndex);
    void SetWindowWord(qint32 nIndex, qint16 value);
    std::unique_ptr<dwWindow> GetTopWindow();
    // Relations: 0 first sibling, 1 last sibling, 2 next, 3 previous, 4 owner, 5 first child.
    std::unique_ptr<dwWindow> GetWindow(qint32 wCmd);
    std::unique_ptr<dwWindow> FindWindowEx(quint32 hWndChildAfter, const QString& lpClassName,
                                           const QString& lpWindowName);
    std::unique_ptr<dwWindow> WindowFromPoint(const dwPoint& point);
    std::unique_ptr<dwWindow> ChildWindowFromPoint(const dwPoint& point);
    // Skip flags: 1 invisible, 2 disabled.
    std::unique_ptr<dwWindow> ChildWindowFromPointEx(const dwPoint& point, qint32 uFlags);
    void InvalidateRgn(const dwRegion& region, bool bErase);
    void ValidateRect(const dwRECT& rect);
    void ValidateWindow();
    void LockWindowUpdate(qint32 Locking);
    void ScrollWindow(qint32 XAmount, qint32 YAmount, const dwRECT* rect = nullptr, const dwRECT* clip = nullptr);
    void ScrollWindowEx(qint32 dx, qint32 dy, const dwRECT* lprcScroll = nullptr, const dwRECT* lprcClip = nullptr,
                        const dwRegion* hRgnUpdate = nullptr, const dwRECT* lprcUpdate = nullptr, qint32 fuScroll = 0);
    void SetParent(const dwWindow& parent);
    // Flags: 1 no size, 2 no move, 4 no z-order, 0x40 show, 0x80 hide.
    void SetWindowPos(const dwWindow* hWndInsertAfter, qint32 x, qint32 y, qint32 cx, qint32 cy, qint32 wFlags);
    void ShowWindowAsync(qint32 nCmdShow);
    void ShowOwnedPopups(bool fshow);
    bool FlashWindow(bool bInvert);
    // Messages: 0x10 close, 0x0C set text (lParam ignored), 0x0E text length; others 0.
    qint32 SendMessage(qint16 nMsg, qint32 wParam, qint32 lParam);
    void DragAcceptFiles(bool accept);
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
    bool IsChild(const dwWindow& other) const;
    bool IsWindowUnicode() const;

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
    void InvalidateRectangle(const dwRECT& rect, bool bErase);
    void InvalidateRegion(const dwRegion& region, bool bErase);
    void Scroll(qint32 XAmount, qint32 YAmount, const dwRECT* rect = nullptr, const dwRECT* clip = nullptr);
    void ShowPopups();
    bool Flash(bool invert);
    std::unique_ptr<dwWindow> ChildFromPoint(const dwPoint& point);
    void Show(qint32 mode);
    void BringToTop();
    void Destroy();
    std::unique_ptr<dwRECT> ClientRectangle();
    QString classname();

private:
    bool NeedHandle() const;
    void Raise(int code = 30000) const;
    void CachePlacement();
    // The held window (else 30001), and the platform failure when it is gone.
    QWidget* Held();
    static std::unique_ptr<dwWindow> Holding(QWidget* widget);
    void MoveToCache();

    quint32 hwnd_ = 0;
    qint32 left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace DvLBL2
