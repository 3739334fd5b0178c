#pragma once
// A resource loader over a fresh resource directory, with a renderer on the recording device and,
// when a test asks for one, a mixer on OpenAL's null backend.
#include <gtest/gtest.h>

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
#include "support/render_helpers.h"

namespace qel_test {

// A w x h white PNG.
inline std::string whitePng(int w, int h) {
  const std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0xFF);
  return imageBytes(w, h, pixels.data());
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
