#include "platform/ui/TabRowFit.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace TabRowFit {

int Lacking(const QTabWidget* tabs) {
    // The control's frame and a little air beside the row.
    constexpr int kRowRoom = 8;
    return tabs ? std::max(0, tabs->tabBar()->sizeHint().width() + kRowRoom - tabs->width()) : 0;
}

}  // namespace TabRowFit
