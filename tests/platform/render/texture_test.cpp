// Textures and render targets over the recording device.
#include <cstring>

#include "render_fixture.h"
#include "support/test_support.h"

using namespace QEL;
using qel_test::drawQuad;
using qel_test::drawnAt;
using qel_test::imageBytes;
using qel_test::Recorded;
using qel_test::spriteState;

namespace {

using Textures = Recorded;
using Targets = Recorded;

// fTextureRelease returns -1 for the default texture, for null, and for a record it did not
// create, even one wrapping a live device texture. In none of these cases is a device texture
// released, and the 16x16 fallback stays readable at 4 bytes a texel.
TEST_F(Textures, ReleaseRefusesTheDefaultAndWhatItDoesNotHold) {
  QS_TEXTURE* fallback = render.fGetDefaultTexture();
  EXPECT_EQ(render.fTextureRelease(fallback), -1);
  EXPECT_EQ(render.fTextureRelease(nullptr), -1);
  QS_TEXTURE wrapper(fallback->texture, {16, 16});  // a caller's own record around a device texture
  EXPECT_EQ(render.fTextureRelease(&wrapper), -1);
  EXPECT_EQ(rec->fCount(QE_CALL::RELEASE_TEXTURE), 0);
  EXPECT_EQ(rec->fPixels(fallback->texture).size(), 16u * 16 * 4);  // still usable

  // A texture the renderer created is released once with 1, and the release carries its device
  // handle.
  QS_TEXTURE* t = render.fTextureCreate(8, 4);
  ASSERT_NE(t, nullptr);
  const QH_TEXTURE handle = t->texture;
  EXPECT_EQ(render.fTextureRelease(t), 1);
  ASSERT_EQ(rec->fCount(QE_CALL::RELEASE_TEXTURE), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::RELEASE_TEXTURE)->handle, handle);
  // A second release finds no record: nothing is read from it and nothing is released again.
  EXPECT_EQ(render.fTextureRelease(t), -1);
  EXPECT_EQ(rec->fCount(QE_CALL::RELEASE_TEXTURE), 1);
}

// Releasing a texture that a pending quad still uses first sends that quad (transform, then draw),
// then unbinds the texture, and only then releases it.
TEST_F(Textures, ReleasingABoundTextureSendsItsDrawsFirst) {
  QS_TEXTURE* t = render.fTextureCreate(8, 8);
  ASSERT_EQ(render.fBeginScene(), 1);
  drawQuad(render, t, spriteState(), 0, 0, 8, 8);
  rec->calls.clear();
  EXPECT_EQ(render.fTextureRelease(t), 1);
  EXPECT_EQ(kinds(), (std::vector<QE_CALL>{QE_CALL::TRANSFORM, QE_CALL::DRAW, QE_CALL::SET_TEXTURE,
                                           QE_CALL::RELEASE_TEXTURE}));
  // A new texture is bound again even if its record reuses the released address.
  QS_TEXTURE* next = render.fTextureCreate(8, 8);
  drawQuad(render, next, spriteState(), 0, 0, 8, 8);
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TEXTURE)->handle, next->texture);
  render.fEndScene();
}

// When the device refuses to create a texture, fTextureCreate returns null instead of a record.
TEST_F(Textures, CreateGivesNullWhenTheDeviceFails) {
  rec->failTextures = true;
  EXPECT_EQ(render.fTextureCreate(4, 4), nullptr);
}

// The four 32-bit words are compared byte for byte with the texels, so the data is copied as it
// lies in memory, with one lock and one unlock. Lock on null gives null and unlock on null gives
// false.
TEST_F(Textures, WriteDataCopiesWholeRows) {
  QS_TEXTURE* t = render.fTextureCreate(2, 2);
  const uint32_t argb[] = {0xFF112233, 0x80445566, 0x00778899, 0xFFAABBCC};
  t->fWriteData(argb);
  std::vector<uint8_t> expected(16);
  std::memcpy(expected.data(), argb, 16);
  EXPECT_EQ(rec->fPixels(t->texture), expected);
  EXPECT_EQ(rec->fCount(QE_CALL::LOCK), 1);
  EXPECT_EQ(rec->fCount(QE_CALL::UNLOCK), 1);
  EXPECT_EQ(render.TextureLock(nullptr), nullptr);
  EXPECT_FALSE(render.TextureUnlock(nullptr));
}

// The third pixel has alpha 0 and comes through unchanged, so decoding keeps alpha exactly. A
// loaded texture's size is the image's size, 3x1 here.
TEST_F(Textures, ImagesDecodeFromMemoryAndFiles) {
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
  const std::string png = imageBytes(3, 1, rgba);
  ASSERT_FALSE(png.empty());
  QS_TEXTURE* fromMemory = render.fTextureLoadMemory(png.data(), png.size(), "three.png");
  ASSERT_NE(fromMemory, render.fGetDefaultTexture());
  EXPECT_EQ(static_cast<QS_POINT>(*fromMemory), QS_POINT(3, 1));
  EXPECT_EQ(rec->fPixels(fromMemory->texture), std::vector<uint8_t>(std::begin(rgba), std::end(rgba)));

  qel_test::TempDir dir;
  std::vector<uint8_t> grey(8 * 6 * 4, 200);
  // JPEG is lossy, so the grey level of 200 is checked only to within 3.
  const auto path = dir.write("grey.jpg", imageBytes(8, 6, grey.data(), true));
  QS_TEXTURE* fromFile = render.fTextureLoad(path.c_str());
  ASSERT_NE(fromFile, render.fGetDefaultTexture());
  EXPECT_EQ(fromFile->fGetWidth(), 8);
  EXPECT_EQ(fromFile->fGetHeight(), 6);
  const std::vector<uint8_t> texels = rec->fPixels(fromFile->texture);
  EXPECT_NEAR(texels[0], 200, 3);
  EXPECT_EQ(texels[3], 255);  // JPEG has no alpha: opaque
}

// Every failure here (junk bytes, null data, zero size, a missing file, a null path) returns the
// shared default texture and creates no device texture.
TEST_F(Textures, MissingOrBrokenImagesGiveTheDefaultTexture) {
  const char junk[] = "GIF89a but not really";
  qel_test::TempDir dir;
  EXPECT_EQ(render.fTextureLoadMemory(junk, sizeof junk, "junk"), render.fGetDefaultTexture());
  EXPECT_EQ(render.fTextureLoadMemory(nullptr, 10, "none"), render.fGetDefaultTexture());
  EXPECT_EQ(render.fTextureLoadMemory(junk, 0, "empty"), render.fGetDefaultTexture());
  EXPECT_EQ(render.fTextureLoad((dir.path() / "missing.png").c_str()), render.fGetDefaultTexture());
  EXPECT_EQ(render.fTextureLoad(nullptr), render.fGetDefaultTexture());
  EXPECT_EQ(rec->fCount(QE_CALL::CREATE_TEXTURE), 0);
}

// After fOnRelease there is no default texture. A failed load then prints a message to stderr and
// returns a fresh record with handle 0 and size 0, which the renderer owns and will release with
// 1.
TEST_F(Textures, WithoutADefaultTextureAFailedLoadStillGivesARecord) {
  render.fOnRelease();
  EXPECT_EQ(render.fGetDefaultTexture(), nullptr);
  const char junk[] = "junk";
  testing::internal::CaptureStderr();
  QS_TEXTURE* t = render.fTextureLoadMemory(junk, sizeof junk, "junk");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("defaultTexture not exist!!!"), std::string::npos);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->texture, 0u);
  EXPECT_EQ(static_cast<QS_POINT>(*t), QS_POINT(0, 0));
  EXPECT_EQ(render.fTextureRelease(t), 1);
}

// Converting a record to EVENT_VALUE gives the record's own address.
TEST_F(Textures, RecordConvertsToItsAddress) {
  QS_TEXTURE* t = render.fTextureCreate(4, 2);
  EXPECT_EQ(static_cast<EVENT_VALUE>(*t), reinterpret_cast<EVENT_VALUE>(t));
}

// Target ids start at 0 in a fresh fixture and rise by one with each fTargetCreate, and each
// target keeps the size it was given.
TEST_F(Targets, IdsCountUpInCreationOrder) {
  for (uint32_t id = 0; id < 3; ++id) {
    QS_RENDER_TARGET* target = render.fTargetCreate(64, 32);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->id, id);
    EXPECT_EQ(target->width, 64);
    EXPECT_EQ(target->height, 32);
  }
}

// fEndTarget with no open target and fBeginTarget(nullptr) both return -1. Inside a scene,
// fBeginTarget is refused before it sends any call.
TEST_F(Targets, BeginAndEndOnlyOutsideAFrame) {
  QS_RENDER_TARGET* target = render.fTargetCreate(128, 128);
  EXPECT_EQ(render.fEndTarget(), -1);
  EXPECT_EQ(render.fBeginTarget(nullptr), -1);
  ASSERT_EQ(render.fBeginScene(), 1);
  rec->calls.clear();
  EXPECT_EQ(render.fBeginTarget(target), -1);
  EXPECT_TRUE(rec->calls.empty());
  render.fEndScene();

  rec->calls.clear();
  // Outside a frame, begin binds the target's surface, sets two transforms, begins a scene, and
  // clears colour and depth to 0. While the target is open, a second scene or target is refused.
  ASSERT_EQ(render.fBeginTarget(target), 1);
  EXPECT_EQ(kinds(), (std::vector<QE_CALL>{QE_CALL::SET_TARGET, QE_CALL::TRANSFORM, QE_CALL::TRANSFORM,
                                           QE_CALL::BEGIN_SCENE, QE_CALL::CLEAR}));
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TARGET)->handle, target->surface);
  EXPECT_EQ(rec->fLast(QE_CALL::CLEAR)->flags, CLEAR_TARGET | CLEAR_DEPTH);
  EXPECT_EQ(static_cast<uint32_t>(rec->fLast(QE_CALL::CLEAR)->colour), 0u);
  EXPECT_EQ(render.fBeginScene(), -1);
  EXPECT_EQ(render.fBeginTarget(target), -1);

  drawQuad(render, nullptr, spriteState(), 0, 0, 10, 10);
  rec->calls.clear();
  // A successful end returns 0, not 1. It sends the pending quad, rebinds the back buffer and ends
  // the scene without presenting, so a second end returns -1.
  EXPECT_EQ(render.fEndTarget(), 0);
  ASSERT_EQ(rec->fCount(QE_CALL::DRAW), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TARGET)->handle, QC_REC_DEVICE::BACK_BUFFER);
  EXPECT_EQ(rec->fCount(QE_CALL::END_SCENE), 1);
  EXPECT_EQ(rec->fCount(QE_CALL::PRESENT), 0);
  EXPECT_EQ(render.fEndTarget(), -1);
  // Back on the screen: the screen's projection and camera.
  drawQuad(render, nullptr, spriteState(), 0, 0, 10, 10);
  render.Render();
  EXPECT_NEAR(rec->fLast(QE_CALL::DRAW)->projection(0, 0), 1.8112490f, 1e-5f);
  EXPECT_FLOAT_EQ(rec->fLast(QE_CALL::DRAW)->world(3, 0), -512);
}

// For an 800x600 target the camera sits at -300/tan(pi/8), so 600 units fill a vertical view of
// pi/4. Both the 2D and the 3D draw map (0,0) and (800,600) onto the target's corners.
TEST_F(Targets, APictureOfTheTargetsSizeFillsIt) {
  QS_RENDER_TARGET* target = render.fTargetCreate(800, 600);
  ASSERT_EQ(render.fBeginTarget(target), 1);
  drawQuad(render, nullptr, spriteState(), 0, 0, 800, 600);
  QS_DRAWSET state3D = spriteState();
  state3D.is2D = 0;  // switching camera inside the target keeps the target's own projection
  drawQuad(render, nullptr, state3D, 0, 0, 800, 600);
  render.fEndTarget();
  for (const QS_DEVICE_CALL* draw : rec->fCalls(QE_CALL::DRAW)) {
    EXPECT_NEAR(draw->world(3, 2), -300 / std::tan(3.14159265f / 8), 1e-2f);  // 724.26 away
    const QS_VECTOR3 topLeft = drawnAt(*draw, {0, 0, 0}, 800, 600);
    const QS_VECTOR3 bottomRight = drawnAt(*draw, {800, 600, 0}, 800, 600);
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 0, 1e-3f);
    EXPECT_NEAR(bottomRight.x, 800, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 600, 1e-3f);
  }
}

// When the device refuses to begin, fBeginTarget returns 0. When the clear fails, it returns -1.
// Either way the back buffer is bound again and no target stays open, so fEndTarget returns -1.
TEST_F(Targets, RefusedBeginSendsDrawingBackToTheScreen) {
  QS_RENDER_TARGET* target = render.fTargetCreate(32, 32);
  rec->refuseBegin = true;
  EXPECT_EQ(render.fBeginTarget(target), 0);
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TARGET)->handle, QC_REC_DEVICE::BACK_BUFFER);
  rec->refuseBegin = false;
  rec->failClear = true;
  EXPECT_EQ(render.fBeginTarget(target), -1);
  EXPECT_EQ(rec->fLast(QE_CALL::SET_TARGET)->handle, QC_REC_DEVICE::BACK_BUFFER);
  EXPECT_EQ(render.fEndTarget(), -1);
}

// Releasing an open target closes it first, then frees its surface and its texture. Releasing null
// does nothing, and afterwards a scene can begin, so no frame is left open.
TEST_F(Targets, ReleaseFreesTheDeviceObjects) {
  QS_RENDER_TARGET* target = render.fTargetCreate(32, 32);
  const QH_TEXTURE texture = target->texture;
  const QH_SURFACE surface = target->surface;
  ASSERT_EQ(render.fBeginTarget(target), 1);
  render.fTargetRelease(target);  // an open target is closed first
  EXPECT_EQ(render.fEndTarget(), -1);
  EXPECT_EQ(rec->fLast(QE_CALL::RELEASE_SURFACE)->handle, surface);
  EXPECT_EQ(rec->fLast(QE_CALL::RELEASE_TEXTURE)->handle, texture);
  render.fTargetRelease(nullptr);
  EXPECT_EQ(render.fBeginScene(), 1);
}

}  // namespace
