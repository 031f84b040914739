#pragma once
// The owner of a check run: the one channel through which the orchestrator and the checkers report
// progress and status and ask whether to stop. The base class does nothing: its questions answer
// False.
#include <QString>

class QWidget;

namespace DvDCD2 {

class ImageControl;

class ICheckOwner {
public:
    virtual ~ICheckOwner() = default;

    virtual void UpdateProgress(float percentage) { (void)percentage; }
    virtual void UpdateStatus(const QString& status1, const QString& status2) {
        (void)status1;
        (void)status2;
    }
    // True = stop the check.
    virtual bool QuestionCancel() { return false; }
    // True for an owner with no one behind it who watches the run or stops it as it goes (a run from
    // the command line): a file's check may then be made ahead of its turn on a helper thread, its
    // progress, status and findings held back and given in their turn.
    virtual bool Unattended() const { return false; }
    virtual bool Canceled() const { return false; }
    virtual void SetCanceled(bool value) { (void)value; }

    // Used inside the library only.
    virtual bool pblnUserCancel() const { return false; }
    virtual void SetpblnUserCancel(bool value) { (void)value; }
    virtual void Refresh() {}
    virtual ImageControl* ldLoad() { return nullptr; }
    // The owner's window, over which the missing-file prompt opens (none: no window).
    virtual QWidget* OwnerForm() { return nullptr; }
};

}  // namespace DvDCD2
