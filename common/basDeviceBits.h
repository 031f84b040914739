#pragma once
// The desktop's colour depth, read once and kept.
namespace basDeviceBits {

// Bits per pixel of the desktop; read at the first call that finds no cached value (a failed read
// leaves none, so the next call tries again).
int GetColorDepth();
inline int DesktopBits() { return GetColorDepth(); }

}  // namespace basDeviceBits
