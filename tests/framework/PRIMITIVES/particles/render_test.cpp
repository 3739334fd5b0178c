/*
 * Drives particle emitters into a renderer whose device records calls instead of drawing, so each
 * test reads back the DRAW_POINTS calls and the bound state. The fixture opens the renderer and a
 * scene before any test code runs, and makes an 8 x 8 texture for the emitters to draw with. The
 * tests cover one draw for every live particle, nothing for an empty emitter, the renderer's
 * leftover local matrix, a zero lifetime and an image file that does not load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/PRIMITIVES/QPARTICLES.h"
#include "particle_fixture.h"
#include "platform/QRECDEVICE.h"
#include "platform/QRENDER.h"

using namespace QEL;
using qel_test::ParticleTest;

namespace {

// A renderer over the recording device, inside a frame.
class ParticleRenderTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    // The raw pointer is taken before the device is moved into the renderer, which then owns it;
    // m_device lives only as long as m_render.
    auto device = std::make_unique<QC_REC_DEVICE>();
    m_device = device.get();
    ASSERT_EQ(m_render.fInit(std::move(device), 0.1f, 0), 1);
    // Point draws are recorded only inside this open scene, and both calls report success as 1.
    ASSERT_EQ(m_render.fBeginScene(), 1);
    m_image = m_render.fTextureCreate(8, 8);
  }

  std::vector<const QS_DEVICE_CALL*> pointDraws() const { return m_device->fCalls(QE_CALL::DRAW_POINTS); }

  QC_RENDER m_render;
  QC_REC_DEVICE* m_device = nullptr;
  QS_TEXTURE* m_image = nullptr;
};

TEST_F(ParticleRenderTest, AllLiveParticlesGoToTheRendererInOneDraw) {
  QC_PARTICLE_SYSTEM_EX e(m_image, nullptr);
  e.fStartEmission();
  e.fShootAt(1, 5, 6);
  e.fShootAt(1, 7, 8);
  e.fSetStartSize(11);
  e.fShoot(1);
  e.fRender();

  auto draws = pointDraws();
  ASSERT_EQ(draws.size(), 1u);
  const auto& points = draws[0]->points;
  // There are two fShootAt calls and one fShoot, and there is also a fourth particle, the oldest,
  // with size 4; the fShoot particle with start size 11 is the newest.
  ASSERT_EQ(points.size(), 4u);
  // Newest first, each point as its particle holds it.
  EXPECT_EQ(points[0].size, 11.0f);
  EXPECT_EQ(points[1].pos, QS_VECTOR3(7, 8, 0));
  EXPECT_EQ(points[2].pos, QS_VECTOR3(5, 6, 0));
  EXPECT_EQ(points[3].size, 4.0f);
  EXPECT_EQ(static_cast<uint32_t>(points[1].color), 0xFFFFFFFFu);

  // Drawn with the emitter's texture and additive blending.
  auto* bound = m_device->fLast(QE_CALL::SET_TEXTURE);
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->handle, m_image->texture);
  // A destination blend of ONE adds each point onto what is already drawn.
  EXPECT_EQ(m_device->fStateValue(QE_STATE::DEST_BLEND), static_cast<int32_t>(QE_BLEND::ONE));
}

TEST_F(ParticleRenderTest, EmptyEmitterDrawsNothing) {
  QC_PARTICLE_SYSTEM e(m_image, nullptr);
  e.fRender();
  // An emitter with no particles issues no point draw at all, not even an empty one.
  EXPECT_TRUE(pointDraws().empty());
}

// Particles are placed through whatever local matrix the previous draw left in the renderer; the
// game's particle positions may rely on it.
TEST_F(ParticleRenderTest, ParticlesInheritThePreviousDrawsLocalMatrix) {
  QS_TRANSFORM3 sprite;
  sprite.fSetPos(300, 200, 0);
  sprite.fSetHot(50, 25, 0);
  m_render.fSetLocalTransform(sprite);

  QC_PARTICLE_SYSTEM e(m_image, nullptr);
  e.fStartEmission();
  e.fShootAt(1, 10, 10);
  e.fRender();
  auto draws = pointDraws();
  ASSERT_EQ(draws.size(), 1u);
  // Worked: the particle at (10, 10) moves by pos (300, 200) less hot (50, 25), so 10 + 300 - 50 =
  // 260 and 10 + 200 - 25 = 185.
  EXPECT_EQ(draws[0]->points[0].pos, QS_VECTOR3(260, 185, 0));
  // The particle itself is not moved.
  EXPECT_EQ(e.fGetFirstParticle()->vertex.pos, QS_VECTOR3(10, 10, 0));
}

TEST_F(ParticleRenderTest, ZeroLifetimeReachesTheRendererWithAFiniteSize) {
  // The step of 0.5 is larger than the zero lifetime. After emission stops and one update runs,
  // the particle must still draw with the finite size 20.
  setDt(0.5f);
  QC_PARTICLE_SYSTEM_EX e(m_image, nullptr);
  e.fGetPatternParticle()->fLifeTimeSet(0);
  e.fStartEmission();
  e.fStopEmission();
  e.fUpdate();
  e.fRender();
  auto draws = pointDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_TRUE(std::isfinite(draws[0]->points[0].size));
  EXPECT_EQ(draws[0]->points[0].size, 20.0f);
}

TEST_F(ParticleRenderTest, FileConstructorFallsBackToTheDefaultTexture) {
  // A path that does not load leaves the emitter on the renderer's default texture, and the
  // pattern particle's size is then 16.
  QC_PARTICLE_SYSTEM e("no/such/image.png", nullptr);
  EXPECT_EQ(e.fGetTexture(), m_render.fGetDefaultTexture());
  EXPECT_EQ(e.fGetPatternParticle()->vertex.fGetSize(), 16.0f);
}

}  // namespace
