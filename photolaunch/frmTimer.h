#pragma once
// The process watch: one hidden object for the whole library, loaded at the first successful start. Each
// tick (1000 ms) looks at the started product through its pidfd handle, which never stands for a later
// process of the same number; when the process has ended, or cannot be read, the held IVStart's Busy
// falls and the handle is closed. A newer start hands the watch its process and closes the older handle.
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace DvIVED2 {

class IVStart;

class frmTimer : public QObject {
    Q_OBJECT

public:
    // The library's one watch, made at its first use.
    static frmTimer* Instance();
    ~frmTimer() override;

    IVStart* ivStart() const { return ivStart_; }
    void SetIVStart(IVStart* start) { ivStart_ = start; }
    // The process handle (a pidfd; -1 for none). Setting closes the handle held before.
    int hIVProcess() const { return hIVProcess_; }
    void SetHIVProcess(int handle);

    QTimer* tmrIVStart = nullptr;

private:
    frmTimer();
    void tmrIVStart_Timer();

    QPointer<IVStart> ivStart_;
    int hIVProcess_ = -1;
};

// A pidfd for the process number; -1 when it cannot be had (the process has already ended, for one).
int OpenProcessHandle(qint64 pid);

}  // namespace DvIVED2
