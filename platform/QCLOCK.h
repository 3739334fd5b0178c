#pragma once
// The platform's millisecond clock.
#include <cstdint>

namespace QEL {

// Milliseconds from a fixed point in the past (monotonic, not the wall clock); wraps at 2^32.
uint32_t qSystemTimeMs();

}  // namespace QEL
