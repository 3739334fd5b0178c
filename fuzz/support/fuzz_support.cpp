/*
 * Gives fuzz targets one private scratch folder per process, made on first use by a function-local
 * static. Its constructor points HOME and XDG_DATA_HOME into the folder, sets headless mode and
 * makes it the working directory, and its destructor removes it at exit. fReadPack first forces
 * the folder to exist, then writes the pack under "Resources/" and lists, checks and reads it
 * through the file system object. fRecordingRenderer keeps one renderer alive for the whole
 * process and empties its record on every call.
 */
#include "support/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/QFILESYS.h"

#include "platform/QRECDEVICE.h"
#include "platform/QRENDER.h"

namespace qel_fuzz {

namespace fs = std::filesystem;

namespace {

struct SCRATCH {
  SCRATCH() {
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer.
    std::string pattern = (fs::temp_directory_path() / "qel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("qel fuzz: mkdtemp");
      std::abort();
    }
    path = pattern;
    const std::string data = path + "/data";
    fs::create_directories(data);
    setenv("HOME", path.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("QEL_HEADLESS", "1", 1);
    fs::current_path(path);
  }
  ~SCRATCH() {
    std::error_code ec;
    // Leaves the folder before removing it, and the error_code overloads keep the destructor from
    // throwing at exit.
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace

const std::string& fScratchFolder() {
  static SCRATCH scratch;
  return scratch.path;
}

std::string fWriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = fScratchFolder() + "/" + name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

bool fIsInside(const std::string& folder, const std::string& path) {
  // Example: folder "/a/b" and path "/a/b/../c" give "../c", so the answer is false. The folder
  // itself gives ".", which counts as inside.
  const fs::path relative = fs::path(path).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

QEL::QC_RENDER& fRecordingRenderer() {
  struct RECORDING {
    RECORDING() {
      auto made = std::make_unique<QEL::QC_REC_DEVICE>();
      device = made.get();
      // Both steps must answer 1, or the target stops, since every later draw needs an open frame.
      if (render.fInit(std::move(made), 0.1f, 0) != 1 || render.fBeginScene() != 1) {
        std::fprintf(stderr, "qel fuzz: the recording renderer does not start\n");
        std::abort();
      }
    }
    QEL::QC_RENDER render;
    QEL::QC_REC_DEVICE* device = nullptr;
  };
  static RECORDING recording;
  recording.render.Render();
  // Emptying the record on every call keeps memory flat over millions of runs.
  recording.device->calls.clear();
  return recording.render;
}

void fReadPack(const uint8_t* data, size_t size, const std::string& password) {
  fScratchFolder();  // the file system settles in the scratch folder
  QEL::QC_FILESYS* files = QEL::QC_FILESYS::fGet();
  const std::string pack = "pack.zip";
  fWriteScratchFile("Resources/" + pack, data, size);
  const std::string path = files->fGetResourceDirectory() + pack;

  std::vector<std::string> names;
  files->fContentsOfPack(path.c_str(), password.c_str(), &names, false, "*");
  // The result is unused; the call is made only so the check reads the pack.
  files->fIsPackEncrypted(path.c_str(), password.c_str());
  // A few entries are enough: every later one is reached the same way.
  constexpr size_t kEntries = 4;
  // An empty list skips the loop entirely.
  for (size_t i = 0; i < names.size() && i < kEntries; ++i) {
    QEL::QS_RESOURCE resource;
    resource.name = names[i];
    resource.container = pack;
    resource.password = password;
    files->fGetResourceContent(&resource);
    // Each entry's content is released before the next entry is read.
    files->fReleseResourceContetn(&resource);
  }
}

}  // namespace qel_fuzz
