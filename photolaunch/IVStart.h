#pragma once
// The photo-product launcher ("DvIVStart2.IVStart"): finds the installed versions of the photo product,
// lets the user choose when there are several (and remembers the choice under Common), and starts the
// chosen one detached on FilePhotoPath. Busy is true from a successful start until the watch sees that
// process end. No product on this platform: the not-found box, nothing started, nothing written.
#include "common/IIVStart.h"

#include <QString>

namespace DvIVED2 {

class IVStart : public IIVStart {
    Q_OBJECT

public:
    explicit IVStart(QObject* parent = nullptr) : IIVStart(parent) {}

    QString FilePhotoPath() const override { return filePhotoPath_; }
    void SetFilePhotoPath(const QString& path) override { filePhotoPath_ = path; }
    bool Busy() const override { return busy_; }
    qint16 StartType() const override { return startType_; }
    void SetStartType(qint16 type) override { startType_ = type; }
    bool Start() override;

    // The arguments the product is started with: "/CLC" for StartType 0, else "/CLD", then the path as
    // one argument (none for an empty path).
    QStringList StartArguments() const;

private:
    friend class frmTimer;
    void SetBusy(bool busy) { busy_ = busy; }

    QString filePhotoPath_;
    bool busy_ = false;
    qint16 startType_ = 0;
};

}  // namespace DvIVED2
