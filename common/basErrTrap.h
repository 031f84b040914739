#pragma once
// The common end of error handlers: shows the pending error (Err::) as a Japanese warning box,
// clears it and puts the normal mouse pointer back.
namespace basErrTrap {

// Does nothing when no error is pending; clears a cancelled file dialog (32755) silently.
void ShowErrorMessage();

// The name some deliverables use for the same routine.
inline void Error_Trap() { ShowErrorMessage(); }

}  // namespace basErrTrap
