#pragma once
// Invariants stated where they are kept. DV_ASSERT(cond, "why") checks cond when the build checks
// invariants (DV_CONTRACTS, on for the builds the tests run on and for debug builds, off for Release):
// a false cond is a fault in our code, never bad input, so it reports the place and the reason on
// standard error and aborts. Off, the condition is not evaluated (keep it free of side effects).
#include "platform/base/ContractSwitch.h"

namespace Contract {

// True when this build checks invariants.
constexpr bool Checked() { return DV_CONTRACTS != 0; }

// Reports a broken invariant and aborts.
[[noreturn]] void Fail(const char* condition, const char* why, const char* file, int line);

}  // namespace Contract

#if DV_CONTRACTS
#define DV_ASSERT(cond, why) ((cond) ? static_cast<void>(0) : ::Contract::Fail(#cond, why, __FILE__, __LINE__))
#else
#define DV_ASSERT(cond, why) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
