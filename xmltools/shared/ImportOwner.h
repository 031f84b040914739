#pragma once
// Whoever runs an import (the delivery, geology and photo import wizards, the test driver): the
// run and its readers report progress and two status lines to it, ask it whether the user wants to
// stop, and press its cancel button. Every member does nothing and returns its default unless the
// owner gives it a meaning, so an owner without a window (a test) ignores what it cannot show.
//
// Cancelling takes two steps, as on the wizard's progress page: the Cancel button (or PressCancel)
// only sets the cancel mark; the run asks QuestionCancel at its next check, which clears the mark,
// asks the user and answers True when the run is to end.
#include <QString>

class QWidget;

namespace DvXMLD2 {

class ImportOwner {
public:
    virtual ~ImportOwner() = default;

    // Progress of the run, 0 to 100 (any number; the owner clamps it to its bar).
    virtual void UpdateProgress(double /*percentage*/) {}
    // An empty text leaves its line as it is; a single blank clears it visibly.
    virtual void UpdateStatus(const QString& /*status1*/, const QString& /*status2*/) {}
    // True: the user confirmed that the run is to end now. Clears the cancel mark before asking.
    virtual bool QuestionCancel() { return false; }
    // The cancel mark.
    virtual bool Canceled() const { return false; }
    virtual void SetCanceled(bool /*value*/) {}
    // The text the owner shows after the run (the run writes the interruption line into it).
    virtual QString CreateLog() const { return QString(); }
    virtual void SetCreateLog(const QString& /*text*/) {}
    // Presses the owner's cancel button (cmdCancel), as the user would on the progress page.
    virtual void PressCancel() {}
    // The window that owns the run's boxes and prompts; none for an owner without a window.
    virtual QWidget* OwnerForm() const { return nullptr; }
};

}  // namespace DvXMLD2
