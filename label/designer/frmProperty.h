#pragma once
// "プロパティ": the properties of the item selected last on the designer's page, or of the layout
// when none is, one row each (hidden id, caption, value), edited in place: a second click or a key
// on the value of the same row opens its editor (a list, a list that takes typed text, or plain
// text); a committed value goes to PropertyEdits, whose refusal keeps the editor open.
#include "label/designer/PropertyId.h"

#include <QWidget>

class FlexGrid;
class QPushButton;

namespace DvLBL2 {

class frmDesign;

class frmProperty : public QWidget {
    Q_OBJECT
public:
    explicit frmProperty(frmDesign* designer);
    ~frmProperty() override;

    FlexGrid* faProperty;
    QPushButton* cmdLoad;

    static constexpr int kColId = 0;
    static constexpr int kColCaption = 1;
    static constexpr int kColValue = 2;

    // Rebuilds every row for the current selection.
    void ShowProperty();
    // Starts the edit of the layout name.
    void EditGrid_LayoutName();
    // The value column of row id (a yes/no row takes 0 or 1 and shows its entry).
    void SetRowValue(PropertyId id, const QString& value);
    // The row of an id, by name or by its text id; -1 when none is shown.
    int RowOf(PropertyId id) const;
    int RowOf(const QString& id) const;
    QString ValueOf(PropertyId id) const;
    QString ValueOf(const QString& id) const;
    // The editor list of a row: entries joined by "|", a leading "|" when typed text is accepted.
    QString EditorList(PropertyId id) const;
    // Starts the edit of the current cell as a second click would (a read-only row says so).
    void StartEdit();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClickOrKey();
    void OnBeforeEdit(int row, int col, bool& cancel);
    void OnValidateEdit(int row, int col, bool& cancel);
    void OnAfterEdit(int row, int col);
    PropertyId IdOfRow(int row) const;
    QString ValueText(PropertyId id) const;
    void SetInputMode();

    frmDesign* designer_;
    QString oldValue_;
    QString fontList_;
    int lastRow_ = 0;
    int lastCol_ = 0;
    bool committed_ = false;
};

}  // namespace DvLBL2
