/*
 * Watches a started process through its pidfd and clears the held IVStart's busy state once that
 * process is gone. The constructor only sets the timer up, and a tick starts it again only while
 * the process runs, so a new watch needs tmrIVStart started anew.
 */
#include "photolaunch/frmTimer.h"

#include "photolaunch/IVStart.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace DvIVED2 {

namespace {
constexpr int kIntervalMs = 1000;
}

int OpenProcessHandle(qint64 pid) {
#ifdef SYS_pidfd_open
    if (pid <= 0)
        return -1;
    const long fd = syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0);
    return fd < 0 ? -1 : static_cast<int>(fd);
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

frmTimer* frmTimer::Instance() {
    static frmTimer* watch = new frmTimer;
    return watch;
}

frmTimer::frmTimer() {
    tmrIVStart = new QTimer(this);
    tmrIVStart->setInterval(kIntervalMs);
    tmrIVStart->setSingleShot(false);
    connect(tmrIVStart, &QTimer::timeout, this, &frmTimer::tmrIVStart_Timer);
}

frmTimer::~frmTimer() { SetHIVProcess(-1); }

void frmTimer::SetHIVProcess(int handle) {
    // Setting the handle already held must not close it, or the stored number would name a closed
    // descriptor.
    if (hIVProcess_ >= 0 && hIVProcess_ != handle)
        ::close(hIVProcess_);
    hIVProcess_ = handle;
}

void frmTimer::tmrIVStart_Timer() {
    tmrIVStart->stop();
    bool running = false;
    if (hIVProcess_ >= 0) {
        // A pidfd turns readable when its process ends; timeout 0 keeps the event loop from
        // blocking.
        pollfd watched{hIVProcess_, POLLIN, 0};
        const int ready = ::poll(&watched, 1, 0);
        // Not readable yet: the process still runs. An error counts as ended.
        running = ready == 0;
    }
    if (running) {
        tmrIVStart->start();
        return;
    }
    SetHIVProcess(-1);
    if (ivStart_)
        ivStart_->SetBusy(false);
}

}  // namespace DvIVED2
