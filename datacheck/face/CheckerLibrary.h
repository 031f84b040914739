#pragma once
// The checker classes of every checker folder, made known to the checker factory. Programs call it
// once at start (DataCheck::RegisterClass does); a test program calls it before its first run.
namespace DvDCD2 {

// Calls each checker folder's registration; calling it again registers the same makers again.
void RegisterCheckers();

}  // namespace DvDCD2
