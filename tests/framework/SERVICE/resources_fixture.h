#pragma once
// A resource loader over a fresh resource directory, with a renderer on the recording device and,
// when a test asks for one, a mixer on OpenAL's null backend.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/SERVICE/QRESOURCES.h"
#include "platform/QRECDEVICE.h"
#include "platform/QRENDER.h"
#include "platform/QSOUND.h"
#include "platform/files/filesys_fixture.h"
#include "platform/files/zip_fixture.h"

namespace qel_test {

// A w x h PNG of one colour (bytes R, G, B, A).
inline std::string pngBytes(int w, int h, uint32_t rgba) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF));
  std::string bytes(65536, '\0');
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const int failed = IMG_SavePNG_RW(surface, out, 0);
  bytes.resize(failed ? 0 : static_cast<size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

class LoaderTest : public FileSysTest {
 protected:
  void SetUp() override {
    FileSysTest::SetUp();
    render = std::make_unique<QEL::QC_RENDER>();
    auto device = std::make_unique<QEL::QC_REC_DEVICE>();
    rec = device.get();
    ASSERT_EQ(render->fInit(std::move(device), 0.1f, 0), 1);
    loader = std::make_unique<QEL::QC_RESOURCE_LOADER>();
  }
  // The shell's order: the mixer goes first, the loader before the renderer and the file system.
  void TearDown() override {
    mixer.reset();
    loader.reset();
    render.reset();
    FileSysTest::TearDown();
  }

  // A file under the resource directory.
  void put(const std::string& relative, const std::string& bytes) const { dir.write("Resources/" + relative, bytes); }
  // A zip pack under the resource directory, of files written there first and then removed.
  void zip(const std::string& pack, const std::vector<std::pair<std::string, std::string>>& entries,
           const std::string& password = "") const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries) {
      dir.write("staging/" + name, bytes);
      names.push_back(name);
    }
    // zip gives a name without an extension one; packs are named as the game names them.
    ASSERT_EQ(addToZip(dir.path() / "staging", "../pack.zip", names, false, password), 0);
    const std::filesystem::path target = dir.path() / "Resources" / pack;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::rename(dir.path() / "pack.zip", target);
    std::filesystem::remove_all(dir.path() / "staging");
  }

  void startMixer() {
    // OpenAL reads its driver choice once per process, before the first device opens.
    setenv("ALSOFT_DRIVERS", "null", 1);
    mixer = std::make_unique<QEL::QC_SOUND_MIXER>();
    ASSERT_EQ(mixer->fInitialise(), 1);
  }

  QEL::QS_TEXTURE* defaultTexture() const { return render->fGetDefaultTexture(); }
  int liveTextures() const { return rec->fLiveTextures(); }

  std::unique_ptr<QEL::QC_RENDER> render;
  QEL::QC_REC_DEVICE* rec = nullptr;
  std::unique_ptr<QEL::QC_SOUND_MIXER> mixer;
  std::unique_ptr<QEL::QC_RESOURCE_LOADER> loader;
};

}  // namespace qel_test
