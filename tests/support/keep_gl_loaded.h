#pragma once

namespace qel_test {

// Keeps OpenGL's libraries loaded until the process ends, so that the leak checker does not report
// Mesa's own allocations as leaks of an unknown module. Every test program that opens OpenGL windows
// calls it: once before the first window goes away (a file-level initialiser will do), and once more
// after SDL_Init when it opens windows with SDL's video kept up, so that the driver loaded for the
// first context stays for all of them. True when the libraries are held.
bool keepGlLoaded();

}  // namespace qel_test
