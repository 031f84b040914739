#pragma once
// The label library's own run-time error message: the shared routine's table with a message for
// overflow (6), none of its own for 75, the pointer put back also for 0 and a cancel (32755), and
// two-line messages joined by a carriage return alone.
namespace DvLBL2::basErrTrap {

void Error_Trap();

}  // namespace DvLBL2::basErrTrap
