#pragma once
// The shell for targets that read the game's files as the game does: the engine's services on the
// recording device with silent sound, and the main repository in the scratch folder's "Resources/".
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace QEL {
class QC_FONT;
class QC_GAME;
}

namespace qel_fuzz {

// Made on the first call, with an (empty) file for each resource name a target gives the loader, so the
// main repository lists them; later calls return the same shell. qcGAME and the services are set, and a
// frame is open to draw in.
QEL::QC_GAME& fGameShell(std::initializer_list<const char*> resources);

// Writes the bytes as the resource of that name; the loader reads them at the next request, provided
// nothing holds the record (fSweep at the end of each run sees to that).
void fSetResource(const std::string& name, const uint8_t* data, size_t size);
void fSetResource(const std::string& name, const std::string& bytes);

// Ends each run: shows the frame the run drew and begins the next, forgetting its draws, and frees every
// resource that nobody holds, as the loading screen's end does.
void fSweep();

// A font of a few letters and digits on a blank page, made once.
QEL::QC_FONT* fTestFont();

}  // namespace qel_fuzz
