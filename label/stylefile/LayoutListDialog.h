#pragma once
// What the two layout lists share: the list of a collection's layouts (name, comment, an icon by
// sheet kind), the sort that turns at every header click (descending first), the double click that
// counts only on a row, and what the user chose (Chosen()). A button that chooses hides the dialog;
// the caller reads the choice and the selected name.
#include <QDialog>

class ListView;
class ListItem;
class QPushButton;

namespace DvLBL2 {

class CDesignSheets;

class LayoutListDialog : public QDialog {
    Q_OBJECT
public:
    // What the dialog was closed with.
    enum class Choice {
        None,     // cancel, the close box, or still open
        Edit,     // edit the selected layout, or read it in
        New,      // create a new layout
        Preview,  // preview the selected layout
    };

    ListView* lvFile;

    Choice Chosen() const { return chosen_; }
    // The selected row's text (the layout's name), empty when none.
    QString SelectedName() const;

protected:
    explicit LayoutListDialog(QWidget* parent);
    // Fills the list; true when it has rows.
    bool InitLayoutList(const CDesignSheets& sheets);
    // Keeps the choice and hides the dialog.
    void Choose(Choice choice);
    // A double click on a row.
    virtual void RowChosen() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Choice chosen_ = Choice::None;
    bool descending_ = true;
    bool lastReleaseOnRow_ = false;
};

}  // namespace DvLBL2
