#pragma once
// The hidden form behind the main window's database watch: one timer that switches itself off.
#include <QObject>

class QTimer;

namespace DvD20 {

class frmTimer : public QObject {
    Q_OBJECT

public:
    explicit frmTimer(QObject* parent = nullptr);

    bool TimerEnabled() const;
    void SetTimerEnabled(bool on);
    long TimerInterval() const;
    void SetTimerInterval(long ms);

signals:
    // Declared for the watch's listeners; never raised.
    void UpdateIndex();
    void UpdatePhoto();

private:
    QTimer* timer_;
};

}  // namespace DvD20
