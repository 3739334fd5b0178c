#pragma once

namespace qel_test {

// Keeps Mesa's EGL loaded until the process ends. A test program that opens OpenGL windows calls it
// once, before the first window goes away (a file-level initialiser will do), so that the leak
// checker does not report Mesa's own allocations. True when the library was found.
bool keepGlLoaded();

}  // namespace qel_test
