#pragma once
// The window side of the editors' kit: the frame the four management-information editors share. Six
// pages with a help line under them, the legend of required items and the buttons TECRIS, CORINS,
// OK and キャンセル; the focus on an item id, taken at the next activation; the OK step run from a
// 10 ms timer after the focused input was left; the conversion notice shown by a 100 ms timer after
// the focus moved (or at the click of a command button that got the focus while it was pending); the
// close box as Cancel; and the display-only switches. The editors give the pages their inputs and the
// item table, their conversion, range check, save and input history.
#include "manageinfo/state/ManagementEditor.h"
#include "platform/dao/Dao.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class FlexGrid;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TabPages;

namespace DvMNINF2 {

class EditorFrame : public ManagementEditor {
    Q_OBJECT
public:
    // helpBase: the string number of help text 0 (30000, 31000, ...).
    EditorFrame(QWidget* owner, const QString& formName, long helpBase);

    QString FormName() const override { return m_formName; }
    bool Edit() const override { return m_edit; }
    // Selects the item's page and keeps its control for the next activation; unknown ids change nothing.
    void SetFocusPos(qint32& itemId) override;
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    bool IsPortal() const { return m_portal; }
    void SetIsPortal(bool on);

    // The selected page (from 1) and the page holding a control (0 for none).
    int SelectedPage() const;
    int PageOf(const QWidget* control) const;
    // The control an item id focuses, or nullptr.
    QWidget* FocusControl(int itemId) const;
    // The control the item of SetFocusPos focused at the activation (nullptr when none).
    QWidget* FocusedItemControl() const { return m_focusedItem; }
    QString HelpText() const;
    void ShowItemHelp(int n);
    void ClearItemHelp();
    // Runs the leave handler of the input that holds the focus, as the Tab OK sends does.
    void LeaveFocusedInput();
    // The OK step as the timer runs it.
    void RunOkStep();

    TabPages* tabMain = nullptr;
    QLabel* lblContexts = nullptr;
    QPushButton* cmdReadFileT = nullptr;
    QPushButton* cmdReadFileC = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* Timer = nullptr;
    QTimer* tmrShowStrConvMessage = nullptr;

    // The dark red of required captions and of the legend.
    static QColor RequiredColor();

protected:
    void BuildFrame(const QString& caption, const QStringList& pageCaptions, const QString& tecrisCaption);
    QWidget* PageWidget(int number) const;
    void AddFocusItem(std::initializer_list<int> itemIds, int page, QWidget* control);
    // An input: shows help n when it gets the focus (a line edit or combo also selects its text when
    // selectAll), runs leave when it loses it to another control of the window, then empties the help.
    void WatchInput(QWidget* input, int help, std::function<void()> leave = {}, bool selectAll = true);
    // A command button: its focus suspends a pending notice; showsNotice buttons show it at their click.
    void WatchButton(QAbstractButton* button, bool showsNotice);
    // Shows a suspended notice (the start of a command's click).
    void ShowPendingNotice();
    // Text converted as an item; the notice is armed when the conversion changed something.
    QString ConvertInput(const QString& text, int itemId);
    void ArmNotice(const QString& description);
    // A caption drawn in the required colour.
    QLabel* RequiredLabel(const QString& text, QWidget* buddy);
    // The e-mail caption: a click asks the desktop to write to the box's address.
    QLabel* MailLink(const QString& text, QLineEdit* mailBox);

    virtual QString ConvertItem(const QString& text, int itemId, bool* changed) const = 0;
    virtual QString CheckCoordinateRanges() const = 0;
    virtual bool SaveData() = 0;
    virtual void AppendHistoryEntries() = 0;
    virtual QString SaveFailedMessage() const = 0;
    // Applies the display-only state (m_readOnly, m_portal) to the window's controls.
    virtual void ApplyDisplayOnly(bool on) = 0;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The designed size grows, once, to what the pages' texts and the tab row need.
    void showEvent(QShowEvent* event) override;
    void reject() override;

    bool m_edit = false;
    bool m_readOnly = false;
    bool m_portal = false;

private:
    struct Input {
        int help = 0;
        bool selectAll = true;
        std::function<void()> leave;
    };
    void RunLeave(QObject* input);
    void OnOkClick();
    void OnNoticeTick();
    void Cancel();
    QString m_formName;
    long m_helpBase;
    QHash<QObject*, Input> m_inputs;
    QMap<int, QPair<int, QPointer<QWidget>>> m_focusItems;
    QPointer<QWidget> m_pendingFocus;
    QPointer<QWidget> m_focusedItem;
    QString m_noticeDescription;
    bool m_noticePending = false;
};

// Widget steps the editors share.
namespace EditorWidgets {

// A grid of text cells without fixed rows or columns, edited by typing and double-click.
void SetupTextGrid(FlexGrid* grid, int cols, int rows);
// Highlight colours while the grid has the focus; button face and button text without it.
void UpdateGridSelectionColors(FlexGrid* grid);
// The 1-based position of the list entry equal to the combo's trimmed text (as the layer compares
// text); 0 when none.
int FindComboItem(const QComboBox* combo);
// The Name of every row of a candidate table in viewno order, the combo's text kept.
void LoadCandidateList(dao::Database db, const QString& table, QComboBox* combo);
// The display-only look of a control: disabled unless keepEnabled, its value as tool tip, the
// button-face background (unless keepWindowColour); off restores the window background only.
void SetDisplayOnly(QWidget* control, bool on, bool keepEnabled = false, bool keepWindowColour = false);
// A multi-line box's text with CR LF line ends, and back.
QString MultiLineText(const QPlainTextEdit* box);
void SetMultiLineText(QPlainTextEdit* box, const QString& text);
// Backspace in an empty box: the focus goes to previous, which loses its last character.
void StepBackOnBackspace(QLineEdit* previous);

}  // namespace EditorWidgets

}  // namespace DvMNINF2
