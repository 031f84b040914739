#pragma once
// The print preview ("印刷プレビュー") of the current layout: one sheet of the printer's paper at a
// time, drawn in output mode at the layout's print position with the label data of its pages,
// zoomable from 20 to 200 % and scrolled by dragging. The position list chooses and adjusts the
// layout's print position (PosName and Margin); "登録" writes the adjusted offsets into
// PrintPositions only (the file follows when the position editor is next confirmed). The preview
// hides the designer while it is open; the designer is told through DesignerHook (nothing happens
// without one).
#include <QImage>
#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QToolBar;
class QToolButton;
class StatusBarPanels;

namespace DvLBL2 {

// The picture the page is drawn on: it keeps its drawing in an image (the device context draws there).
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPicture(QWidget* parent = nullptr);
    QImage& Image() { return image_; }
    // Resizes the picture and its image to the given pixels and clears it white.
    void Resize(const QSize& pixels);
    void Clear();

signals:
    void Dragged(const QPoint& by);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
    bool dragging_ = false;
    QPoint start_;
};

class frmPreviewSheet : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPreviewSheet(QWidget* parent = nullptr);
    ~frmPreviewSheet() override;

    // What the designer does when the preview opens (true) and closes (false): hide or show itself,
    // its move palette and property window, restart its layout list timer. Not set: nothing.
    static void SetDesignerHook(std::function<void(bool previewOpen)> hook);

    qint16 mintCurpage = 1;
    float msngPrevZoom = 100;

    QToolBar* tlb;
    QToolBar* tlbPrtPos;
    QToolButton* cmdSetPosi;
    QComboBox* cboPrtposi;
    std::array<QLineEdit*, 2> txtMargin{};  // 0 the vertical offset, 1 the horizontal one (cm)
    QScrollArea* vpPrev;
    PreviewPicture* picPrev;
    StatusBarPanels* stsBar;

    // The toolbar button of a key ("close", "print", "pageset", "page0" ... "page3", "zoom0", "zoom1").
    QAction* Button(const QString& key) const;
    void ClickButton(const QString& key);
    qint16 SheetCount() const { return sheets_; }

    void SetPic();
    void Form_Resize();
    void PreviewPage();
    void InitCombo();
    void cmdZoom_Click(int index);
    void cmdOpt_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FirstTick();
    void WriteStatus();
    void OnListClick();
    void LeaveMarginBox(int index);
    void OnSetPosi();
    void ApplyMarginsToLayout();
    qint16 FirstPageOfSheet() const;

    QMap<QString, QAction*> buttons_;
    qint16 sheets_ = 1;
    QSize full_;  // the paper at 100 % in pixels
    bool filling_ = false;
};

}  // namespace DvLBL2
