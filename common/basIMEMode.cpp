#include "common/basIMEMode.h"

#include "platform/ui/InputMethod.h"

namespace basIMEMode {

long SetIMEMode(QWidget* window, int mode) { return InputMethod::SetMode(window, mode) ? 1 : 0; }

int GetIMEStatus(const QWidget* window) { return InputMethod::Status(window); }

}  // namespace basIMEMode
