#pragma once
// What several fuzz targets need: a private scratch folder for readers that take a path, and a
// shell-wide state that stays out of the user's files.
#include <cstddef>
#include <cstdint>
#include <string>

namespace QEL {
class QC_RENDER;
}

namespace qel_fuzz {

// A fresh folder under the system's temporary directory, made on the first call and removed with
// everything in it when the process ends. The first call also points HOME and XDG_DATA_HOME into it
// and makes it the current directory, so whatever a target saves stays inside.
const std::string& fScratchFolder();

// Writes the bytes to `name` inside the scratch folder (replacing the file) and returns its path.
std::string fWriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

// Whether `path` lies inside `folder` once "." and ".." are resolved lexically.
bool fIsInside(const std::string& folder, const std::string& path);

// A renderer over the recording device with a frame open, made on the first call, as the headless
// tests start it. Each call forgets the draw calls recorded so far, so a long run stays small.
QEL::QC_RENDER& fRecordingRenderer();

// Reads the bytes as a zip pack the way the resource loader does: lists the entries, tries the password
// and reads the first entries whole with it.
void fReadPack(const uint8_t* data, size_t size, const std::string& password);

}  // namespace qel_fuzz
