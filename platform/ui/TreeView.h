#pragma once
// The tree view the windows are built on: nodes addressed by unique key, with caption, pictures by
// key, an opaque tag, and the events the windows handle.
//
// Decisions the windows rely on:
// - Keys are exact texts (letter case counts). Adding a node with a key that another node holds gives
//   null and changes nothing, so a build goes on; renaming works the same way (SetKey gives false).
// - A node shows its Image, or its SelectedImage while it is the selected node (not while expanded).
// - Selecting a node by code raises no NodeClick; NodeClick comes from the user alone. Collapsing an
//   ancestor of the selected node selects that ancestor first, then Collapse is raised.
// - Label editing starts only by code (StartLabelEdit). AfterLabelEdit is raised for every committed
//   text, also an unchanged one; Esc or an empty text ends the edit silently with the old caption.
// - A count can be painted after a node's caption: the painter function turns the node's tag into the
//   text to paint (empty for none); it reads nothing but the tag.
// - KeyDown comes before the tree acts; setting the key code to 0 consumes the key.
// - Mouse positions and hit tests are in twips from the top-left corner of the client area.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

#include <functional>

#include "platform/ui/ImageList.h"
#include "platform/ui/KeyedItemView.h"
class TreeView;

class TreeNode : public QTreeWidgetItem {
public:
    ~TreeNode() override;

    QString Key() const { return key_; }
    // Renames the node; false (nothing changes) when another node holds the key.
    bool SetKey(const QString& key);
    QString Text() const { return text(0); }
    void SetText(const QString& text) { setText(0, text); }
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag);
    QString Image() const { return image_; }
    void SetImage(const QString& key);
    QString SelectedImage() const { return selectedImage_; }
    void SetSelectedImage(const QString& key);
    bool Expanded() const { return isExpanded(); }
    void SetExpanded(bool expanded);
    bool Selected() const;
    void SetSelected(bool selected);
    bool Bold() const;
    void SetBold(bool bold);

    // Navigation; null where there is none.
    TreeNode* Parent() const { return static_cast<TreeNode*>(parent()); }
    TreeNode* Child() const;  // first child
    int Children() const { return childCount(); }
    TreeNode* ChildAt(int i) const;  // from 0
    TreeNode* Next() const;          // next sibling
    TreeNode* Previous() const;      // previous sibling
    TreeNode* FirstSibling() const;
    TreeNode* LastSibling() const;
    TreeNode* Root() const;  // the root node this node hangs under
    // 1 for a root node.
    int Level() const;
    void EnsureVisible();
    TreeView* View() const { return view_; }

private:
    friend class TreeView;
    explicit TreeNode(TreeView* view) : view_(view) {}
    void ShowPicture();

    TreeView* view_;
    QString key_;
    QString tag_;
    QString image_;
    QString selectedImage_;
};

class TreeView : public KeyedItemView {
    Q_OBJECT

public:
    enum Relationship {
        tvwFirst = 0,
        tvwLast = 1,
        tvwNext = 2,
        tvwPrevious = 3,
        tvwChild = 4
    };
    using CountPainter = std::function<QString(const QString& tag)>;

    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    // Adds a node related to another (by default as its last child), or as the last root node when
    // relative is null. Null when the key is taken or relative is not a node of this tree.
    TreeNode* AddNode(TreeNode* relative, int relationship, const QString& key, const QString& text,
                      const QString& image = QString(), const QString& selectedImage = QString());
    // The same with the relative found by key; an empty relative key adds a root node, an unknown one
    // gives null.
    TreeNode* AddNode(const QString& relativeKey, int relationship, const QString& key, const QString& text,
                      const QString& image = QString(), const QString& selectedImage = QString());
    TreeNode* Node(const QString& key) const;  // exact; null for "" and for no such node
    int NodeCount() const;
    // Every node in display order (pre-order).
    QList<TreeNode*> Nodes() const;
    // Removes a node with everything under it.
    bool RemoveNode(TreeNode* node);
    void ClearNodes();
    TreeNode* FirstRoot() const;
    QList<TreeNode*> Roots() const;

    TreeNode* SelectedItem() const;
    void SetSelectedItem(TreeNode* node);
    // Expands the nodes above depth levels (1 = the roots only) and collapses the rest.
    void ExpandToDepth(int levels);

    TreeNode* HitTest(float xTwips, float yTwips) const;
    TreeNode* DropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(TreeNode* node);

    // Label editing, started only by code.
    bool StartLabelEdit(TreeNode* node = nullptr);

    // Look.
    ImageList* ImageListOf() const { return images_; }
    void SetImageList(ImageList* list);
    int ItemHeight() const;          // pixels
    void SetItemHeight(int pixels);  // 0 or less: the style's own height
    float Indentation() const;       // twips
    void SetIndentation(float twips);
    // Lines between nodes: 0 none, 1 tree lines, 2 root lines too. Kept for the callers; the style
    // draws the branches.
    int LineStyle() const { return lineStyle_; }
    void SetLineStyle(int style) { lineStyle_ = style; }
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool show);
    bool ShowPictures() const { return showPictures_; }
    void SetShowPictures(bool show);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool hide);
    // 0 refuses drops from outside; any other value lets OLEDragOver and OLEDragDrop decide.
    int OLEDropMode() const { return acceptDrops() ? 1 : 0; }
    void SetOLEDropMode(int mode) { setAcceptDrops(mode != 0); }
    void SetCountPainter(CountPainter painter);
    const CountPainter& CountPainterFunction() const { return countPainter_; }
    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

    bool RekeyNode(TreeNode* node, const QString& key);

signals:
    void NodeClick(TreeNode* node);
    void Expand(TreeNode* node);
    void Collapse(TreeNode* node);
    void BeforeLabelEdit(bool& cancel);
    void AfterLabelEdit(bool& cancel, QString& newText);
    // Drag and drop from outside: the handler accepts or ignores the event and sets its drop action.
    void OLEDragOver(QDragMoveEvent* event);
    void OLEDragDrop(QDropEvent* event);
    void OLEDragLeave();

protected:
    void CurrentMovedByKey(QTreeWidgetItem* current) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TreeNode;
    friend class TreeViewDelegate;
    void NodeGone(TreeNode* node);
    void OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void OnCollapsed(QTreeWidgetItem* item);
    void CommitLabel(TreeNode* node, const QString& text);
    void ForgetSubtree(TreeNode* node);

    QHash<QString, TreeNode*> keys_;
    TreeNode* dropHighlight_ = nullptr;
    TreeNode* labelNode_ = nullptr;  // the node whose label is being edited
    QPointer<ImageList> images_;
    CountPainter countPainter_;
    QString tag_;
    int itemHeight_ = 0;
    int lineStyle_ = 0;
    bool showButtons_ = true;
    bool showPictures_ = true;
    bool hideSelection_ = true;
    bool destroying_ = false;
};
