#pragma once
// A tab control of fixed design whose tab row is wider than the control at the user's fonts hides its
// last tabs behind the scroll arrows: its window grows by what the row lacks instead.
class QTabWidget;

namespace TabRowFit {

// The pixels tabs lacks to show its whole tab row (0 when the row fits).
int Lacking(const QTabWidget* tabs);

}  // namespace TabRowFit
