#pragma once
// The label designer ("ラベル作成"): the one top-level window of the label library. It opens the
// task's style file, offers the layout list, shows the chosen layout's first page on a zoomable
// canvas (picEdit inside the view port vpBack, with rulers), and edits its items with the mouse, the
// keys, the tool fields and the property window: selection and grab handles, moving, resizing,
// aligning, ordering, deleting, the designer's clipboard, duplicating, dropped tables and a one-step
// undo. It saves the style file, previews and prints, and tells its owner through Unloaded when it
// has closed.
//
// Coordinates: items keep sheet twips; the canvas shows the sheet at the view zoom z, so canvas
// twips = sheet twips × z, and a canvas pixel is twipsPerPixel canvas twips. Mouse positions are read
// as reals, so a point given in sheet twips reaches the handlers unchanged.
//
// Undo acts on identity: an edit keeps which items it made, moved or aligned, so taking it back
// touches exactly those items (the seven-line record in Undo.und stays as the file has it).
#include "label/designer/CHandle.h"
#include "label/designer/PropertyId.h"
#include "label/gdi/dwGeometry.h"
#include "label/state/CPoint.h"
#include "platform/ui/CommandBars.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class KeyPreview;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolBar;
class StatusBarPanels;

namespace DvLBL2 {

class frmDesign;
class frmProperty;
class frmMoveBar;

// The canvas: an image of the page with the drag outlines drawn over it.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(frmDesign* form, QWidget* parent);
    QImage& Image() { return image_; }
    void ResizeImage(const QSize& pixels);

    // The drag outline (shSelect): a rectangle, solid or dotted, or a circle, in canvas twips.
    enum class Outline {
        Hidden,
        Solid,
        Dotted,
        Circle
    };
    Outline shSelect = Outline::Hidden;
    QRectF shSelectRect;  // canvas twips
    bool linSelectShown = false;
    QPointF linSelectFrom, linSelectTo;  // canvas twips

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    frmDesign* form_;
    QImage image_;
};

// A ruler band: its picture is drawn by fncDrawScale.
class RulerPicture : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QImage& Image() { return image_; }
    // How far the view port has scrolled the canvas along this ruler, in pixels.
    void SetOffset(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    int offset_ = 0;
};

class frmDesign : public QMainWindow {
    Q_OBJECT
public:
    explicit frmDesign(QWidget* parent = nullptr);
    ~frmDesign() override;

    // Controls.
    CommandBars* ssActTlb;
    QToolBar* tlb;
    StatusBarPanels* stsBar;
    RulerPicture* picScaleH;
    RulerPicture* picScaleV;
    QPushButton* cmdCorner;
    QScrollArea* vpBack;
    DesignCanvas* picEdit;
    QPlainTextEdit* txtLabelEdit;
    QTimer* TimerEdit;
    QTimer* Timer1;
    QTimer* tmrShowSelectLayout;
    KeyPreview* keyPreview;

    QString Tag() const { return tag_; }
    qint16 CurrentPage() const;
    qint16 PageCount() const { return pageCount_; }
    float ViewZoomFactor() const { return zoom_; }
    bool LayoutOpen() const { return layoutOpen_; }
    // True once the window has unloaded (a new Show makes a new window).
    bool WasUnloaded() const { return unloaded_; }
    float TwipsPerPixel() const;

    // Tools by id, for the other windows of the library.
    QString ToolText(const QString& id) const;
    int ToolState(const QString& id) const;
    bool ToolEnabled(const QString& id) const;
    void SetToolEnabled(const QString& id, bool on);
    void SetToolState(const QString& id, int state);
    QAction* TlbButton(const QString& key) const;

    // The window.
    void SetSize();
    void SetDsgnFormName();
    void SheetMnuSts() {}
    void ViewZoom(qint32 percent);
    void SetBackPicture(const QString& path);
    void ShowPicture(const class CDesignPage& page);
    void mnuInsertPicture_Click();
    QString BackPicture() const { return backPicture_; }
    void OpenDesign();
    void CloseDesign();
    void mnuStyleOpen_Click(bool selectLayout);
    void mnuStyleOverWrite_Click();
    void mnuSelectLayout_Click();
    // True when a layout was created.
    bool mnuStyleNew_Click(bool open);
    void mnuStyleRefer_Click();
    void mnuFilePreview_Click();
    void mnuFilePrint_Click();
    void mnuFilePrtPos_Click();
    void ssActTlb_ToolClick(const QString& id);
    void tlb_ButtonClick(const QString& key);
    // Redraws the page, the grab marks and the rulers at once.
    void Repaint();
    void UnloadMovePalette();
    void UnloadPropertyWindow();
    frmProperty* PropertyWindow() const;
    frmProperty* EnsurePropertyWindow();

    // Selection and handles.
    CHandles* Handles() const { return handles_.get(); }
    std::shared_ptr<CHandle> CurrentHandle() const { return currentHandle_; }
    qint16 ItemCount() const { return itemCount_; }
    std::shared_ptr<CHandle> AddHandle(const ItemRef& item, bool atFront);
    void UnloadHandleAll();
    void LoadAllDesignControl();
    void SetGrabPos();
    void InitSelCtrlRgn();
    bool CalcSelCtrlRgn();
    const dwRECT& SelCtrlRgn() const { return selRgn_; }
    float Movexmax() const;
    float Moveymax() const;
    std::shared_ptr<CHandle> InGrab(double x, double y);
    std::shared_ptr<CHandle> GetHandle(double x, double y) const;
    std::shared_ptr<CHandle> GetSelHandleFirst() const;
    void SelectControl(const dwRECT& r, bool add);
    void SelectAll();
    // SelectControl, with the choice whether a point rectangle takes the whole canvas (SelectAll)
    // or selects nothing (a click on empty canvas).
    void SelectInside(const dwRECT& r, bool add, bool pointMeansAll);
    // False when the bounds refused the move. The moved items are appended to moved when given.
    bool MoveControl(const dwRECT& cRgn, double xMove, double yMove, double xMovemax, double yMovemax, qint16 KybdFlg,
                     qint32 lDirect, QList<ItemRef>* moved = nullptr);
    void MnuTlbSts();
    // The kind of item the next drag on the canvas draws (kKindNone: the pointer); its switch alone of
    // the insert group is on.
    void ChooseInsertKind(ItemKind kind);
    void SetTlbXYWidthHeight();
    void SetTlbFont();
    // The selected items in handle order.
    QList<ItemRef> SelectedItems() const;
    // The layout's page being edited (the first page when the layout's kind is 0); null without one.
    std::shared_ptr<class CDesignPage> EditPage() const;
    std::shared_ptr<class CDesignSheet> EditSheet() const;

    // Keys and the inline label box.
    void Form_KeyDown(int& keyCode, int shift);
    void Form_KeyUp(int& keyCode, int shift);
    void Form_KeyPress(int& keyAscii);
    void BeginEditLabel(const std::shared_ptr<CLabelPrintStyle>& label);
    void AfterEditLabel();
    // The edit commands that run on the next turn of the event loop, not inside the click.
    enum EditCommand : qint16 {
        kEditCut = 0,
        kEditCopy = 1,
        kEditPaste = 2,
        kEditSelectAll = 5
    };
    void QueueEditCommand(qint16 code);

    // Align, order, delete.
    void fncAlignLeft();
    void fncAlignRight();
    void fncAlignTop();
    void fncAlignBottom();
    void ChangeZOrder(qint16 order);
    void DeleteSelectControl();
    void DeleteCommand();

    // Clipboard, paste, drop, duplicate.
    qint32 fncCopy();
    qint32 fncCut();
    qint32 fncPaste();
    void DropText(const QString& text, double x, double y);
    qint32 fncFukusha(float fx, float fy);

    // Undo.
    void Save_UndoFile(const QString& action);
    qint32 fncUndoCopy();
    qint32 fncUndo();
    static QString UndoFilePath();

    // Mouse editing (x, y canvas twips; shift 1 Shift, 2 Ctrl, 4 Alt).
    void picEdit_MouseDown(Qt::MouseButton button, int shift, double x, double y);
    void picEdit_MouseMove(Qt::MouseButtons buttons, int shift, double x, double y);
    void picEdit_MouseUp(Qt::MouseButton button, int shift, double x, double y);
    void picEdit_DblClick();
    void LineStretching(int shift, double x, double y);
    void LinStAfterStretch();
    void RgnStretching(double x, double y);
    void RgnAfterStretch();

    // Numeric entry of the tool fields (position, size, fonts, zoom) and of the property window.
    void ChangePropertyDt(PropertyId id, const QString& value);
    void ToolFieldLeft(const QString& id);
    // A font value picked or switched in the tool bar (IDM_FONT, IDM_FONTSIZE, IDM_BOLD ...).
    void ChangeToolFont(const QString& id, const QString& value);

    // Direct label editing and the picture view (the tlb buttons and the menu switches in step).
    bool DirectLabelEdit() const { return directLabelEdit_; }
    bool PictureShown() const;

    // The paint of the canvas (the step the window's Paint event runs).
    void PaintCanvas();

signals:
    // The window has unloaded (after the save question was settled).
    void Unloaded();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class DesignCanvas;
    // The tools' commands: one row a tool id (ToolCommands.cpp).
    using ToolCommand = void (*)(frmDesign* form, const QString& id);
    static const QHash<QString, ToolCommand>& ToolCommandTable();
    void SwitchToolbar(const QString& id);
    void ShowToolCaptions(const QString& id);
    void DeleteAsKey();
    void RenameLayout();
    void ShowMovePalette();
    void AlignCommand(void (frmDesign::*align)());
    void FollowMenuSwitch(const QString& id, const QString& buttonKey);
    void SwitchToolFont(const QString& id);
    void StepFontSize(int step);
    void RefuseFieldText(CommandTool& tool, const QString& message, const QString& title);
    void ZoomFieldLeft(CommandTool& tool);
    void FontSizeFieldLeft(CommandTool& tool);
    void PositionFieldLeft(CommandTool& tool, int field);
    bool ApplyPositionField(bool line, int field, double twips);
    void ShowPositionField(CommandTool& tool, const ItemRef& item, int field);
    void BuildBars();
    void BuildCanvas();
    void MakeTimers();
    void ConnectTools();
    void ConnectEvents();
    void FollowPreview();
    void Form_Load();
    void Form_Activate();
    bool Form_QueryUnload();
    void Form_Unload();
    void InitTlb();
    void ReloadStyleFile();
    void InitFontList();
    void ApplyEditionTexts();
    void ResizeRules();
    void TimerEdit_Timer();
    void Timer1_Timer();
    void FocusToolField(const QString& id);
    void txtLabelEdit_Change();
    void AddToPageAndSelect(const QList<ItemRef>& sources, QList<ItemRef>& made);
    void ScrollIntoView();
    void UpdateOutline();
    void PlacedOnPage(const QList<ItemRef>& made);
    qint32 PlaceBlock(const QList<ItemRef>& sources, qint32 X, qint32 Y);
    void fncUndoPaste();
    void fncUndoPaste2();
    void RemoveItems(const QList<ItemRef>& items);
    void AlignSelection(int edge);
    double ScrollX() const;
    double ScrollY() const;
    double ViewWidth() const;
    double ViewHeight() const;
    double CW() const;
    double CH() const;

    QString tag_ = QStringLiteral("DESIGN");
    qint16 currentPage_ = 1;
    qint16 pageCount_ = 1;
    float zoom_ = 1;
    QString backPicture_;
    bool layoutOpen_ = false;
    bool firstActivation_ = false;
    bool closing_ = false;
    bool unloaded_ = false;
    bool directLabelEdit_ = false;
    bool toolbarFill_ = false;
    float autoScrollX_ = 0, autoScrollY_ = 0;
    std::shared_ptr<CHandles> handles_;
    dwRECT selRgn_;
    CPoint press_;
    std::shared_ptr<CHandle> currentHandle_;
    qint16 grabNo_ = 0;
    qint16 itemCount_ = 0;
    qint16 queuedEdit_ = -1;
    bool rubberBand_ = false, moving_ = false, resizing_ = false;
    bool hoverGuard_ = false;
    bool imeGuard_ = false;
    bool pressed_ = false;
    QPointF lastQ_;
    QHash<QString, QString> fieldTexts_;  // the tool fields' texts when they got the focus

    // The undo record and what the last edit touched.
    qint32 undoX_ = 0, undoY_ = 0;
    dwRECT undoRect_;
    QList<ItemRef> undoItems_;    // the items put back by undoing a delete, cut or align
    QList<ItemRef> undoStored_;   // their geometry before an align
    QList<ItemRef> undoTouched_;  // the items a paste, duplicate, move or align made or moved

    QPointer<frmProperty> property_;
    QPointer<frmMoveBar> moveBar_;
    QHash<QString, QAction*> tlbButtons_;
};

}  // namespace DvLBL2
