#pragma once
// What the pop-up cell editors with text boxes share: boxes in order with their limits and key
// filters, select-all on entry, moving on when a box is full, Backspace on OK stepping back, the held
// digit replayed at the first activation, OK raising Click with the parts and then closing, and
// closing without a value (Cancel, Esc, deactivation, focus leaving).
#include "platform/ui/PopupEditor.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace DvD20 {

class InputPopup : public PopupEditor {
    Q_OBJECT

public:
    explicit InputPopup(QWidget* owner);

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    int BoxCount() const { return static_cast<int>(m_boxes.size()); }
    QLineEdit* Box(int index) const { return m_boxes.value(index); }
    // The box a property names ("Palam1", "Degrees", ...); -1 for none.
    int BoxOf(const QString& property) const;
    // Pastes text into a box as one edit: every character passes the box's key filter, then the box
    // is left (its normalisation runs).
    void PasteInto(int box, const QString& text);
    // Sets and reads a property by name, as the main window's preparation sets them ("Palam1",
    // "Palam1Len", "Unit", "Sign" or "NP" as "1"/"0", ...); unknown names do nothing / read "".
    virtual void SetInput(const QString& name, const QString& value);
    virtual QString Input(const QString& name) const;
    // Lays the window out again for its lengths and unit (editors that re-lay themselves out).
    virtual void Resize() {}
    // OK and Cancel as the buttons do them.
    void PressOK();
    void ClosePopup();

signals:
    void Click(const QStringList& parts);

protected:
    // Adds a box (left in twips, width in twips, maximum length) named by its property.
    QLineEdit* AddBox(const QString& property, int leftTwips, int widthTwips, int maxLength);
    QLabel* AddLabel(const QString& text, int leftTwips, int topTwips);
    void PlaceButtons(int okLeftTwips, int cancelLeftTwips);
    void SetSizeTwips(int widthTwips, int heightTwips);
    static int Twips(int pixelsOrTwips, bool horizontal);
    static int Pixels(int twips, bool horizontal);
    static void SetLength(QLineEdit* box, int length);  // 0 or less: no limit
    static int Length(const QLineEdit* box);            // 0: none
    // The character conversion with a class and a maximum length (0 = none), mode 0, not forced.
    static QString Conv(const QString& text, int charClass, int maxLength);

    // The editor's own rules.
    virtual void FilterKey(int box, int& keyAscii);
    // A key the editor handles itself (a separator, Backspace stepping back); true when consumed.
    virtual bool SpecialKey(int box, int key);
    // Moving on besides a full box (a value that cannot take another digit).
    virtual bool AdvanceEarly(int box) const;
    // The separator shown after a box (":" after the hours): typed in the box it moves on, and typed
    // right after the box moved on by itself it is that move. "" for none.
    virtual QString Separator(int box) const;
    virtual void LeaveBox(int box);
    virtual QStringList BuildParts() = 0;
    // Steps back from a box into the box before it, removing that box's last character.
    void StepBack(int toBox);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnEdited(int box);
    void FirstActivation();
    QList<QLineEdit*> m_boxes;
    QStringList m_names;
    bool m_activated = false;
};

}  // namespace DvD20
