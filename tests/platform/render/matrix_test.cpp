// Projection, stretch and cameras: where the logical picture lands on the back buffer.
#include <cmath>
#include <string>

#include "render_fixture.h"

using namespace QEL;
using qel_test::drawQuad;
using qel_test::drawnAt;
using qel_test::Recorded;
using qel_test::spriteState;

namespace {

using Matrices = Recorded;

// The expected matrices assume a vertical field of view of pi / 4. YS is the projection's y scale,
// XS divides it by the aspect of the default logical size plus one (1025 / 769), and the far plane
// stays at this value after a resolution change.
constexpr float FAR_PLANE = 1856.5302f;  // 769 / tan(pi / 8)
constexpr float YS = 2.4142136f;         // 1 / tan(pi / 8)
constexpr float XS = 1.8112490f;         // YS x 769 / 1025

// Queues one 2D sprite quad and flushes it with Render, then hands back the recorded DRAW so the
// caller can read the world, view and projection that were in effect.
const QS_DEVICE_CALL& drawSprite(QC_RENDER& render, QC_REC_DEVICE& rec, float x, float y, float w, float h) {
  drawQuad(render, nullptr, spriteState(), x, y, w, h);
  render.Render();
  return *rec.fLast(QE_CALL::DRAW);
}

TEST_F(Matrices, ProjectionOfTheDefaultResolution) {
  const QS_DEVICE_CALL& draw = drawSprite(render, *rec, 0, 0, 1, 1);
  const QS_MATRIX4& p = draw.projection;
  EXPECT_NEAR(p(0, 0), XS, 1e-5f);
  EXPECT_NEAR(p(1, 1), YS, 1e-5f);
  // The near plane is the 0.1 given to fInit. With w taken from view z (p(2,3) = 1, p(3,3) = 0), z
  // / w equals f / (f - n) x (1 - n / z). That maps z = 0.1 to 0 and the far plane to 1.
  EXPECT_NEAR(p(2, 2), FAR_PLANE / (FAR_PLANE - 0.1f), 1e-6f);
  EXPECT_FLOAT_EQ(p(2, 3), 1);
  EXPECT_NEAR(p(3, 2), -0.1f * FAR_PLANE / (FAR_PLANE - 0.1f), 1e-6f);
  EXPECT_FLOAT_EQ(p(3, 3), 0);
  // The view flips y and z.
  EXPECT_NEAR(draw.view(0, 0), 1, 1e-6f);
  EXPECT_NEAR(draw.view(1, 1), -1, 1e-6f);
  EXPECT_NEAR(draw.view(2, 2), -1, 1e-6f);
}

TEST_F(Matrices, LogicalPixelsLandOnTheBackBuffer) {
  const QS_DEVICE_CALL& draw = drawSprite(render, *rec, 0, 0, 1, 1);
  struct CASE {
    QS_VECTOR3 world;
    float x, y;
  };
  // The aspect of 1025 / 769 widens x by 0.0325 % about the centre; y is exact.
  for (const CASE& c : {CASE{{0, 0, 0}, -0.1665f, 0}, CASE{{1024, 768, 0}, 1024.1665f, 768},
                        CASE{{512, 384, 0}, 512, 384}, CASE{{100, 700, 0}, 99.866f, 700}}) {
    // Worked for x = 0: the point sits 512 left of a camera standing 384 x YS away. So x / w =
    // -512 x XS / (384 x YS) = -512 x 769 / (384 x 1025) ≈ -1.000325, and the window x is (1 -
    // 1.000325) x 512 ≈ -0.1665.
    const QS_VECTOR3 at = drawnAt(draw, c.world);
    EXPECT_NEAR(at.x, c.x, 2e-3f) << c.world.x;
    EXPECT_NEAR(at.y, c.y, 2e-3f) << c.world.y;
    // A depth strictly between 0 and 1 puts the z = 0 plane between the near and far planes.
    EXPECT_GT(at.z, 0);
    EXPECT_LT(at.z, 1);
  }
}

TEST_F(Matrices, ResolutionChangeResetsCamerasAndKeepsTheFarPlane) {
  render.fResolutionChange(800, 600, false, false);
  const QS_DEVICE_CALL& draw = drawSprite(render, *rec, 0, 0, 1, 1);
  // The aspect follows the new size plus one, 801 / 601, just as the default uses 1025 / 769.
  EXPECT_NEAR(draw.projection(0, 0), YS * 601 / 801, 1e-5f);
  EXPECT_NEAR(draw.projection(2, 2), FAR_PLANE / (FAR_PLANE - 0.1f), 1e-6f);
  // The reset camera puts the logical centre (400, 300) at the origin.
  EXPECT_FLOAT_EQ(draw.world(3, 0), -400);
  EXPECT_FLOAT_EQ(draw.world(3, 1), -300);
  // The camera backs off by half the height over tan(pi / 8), so the 600 logical rows fill the
  // view height.
  EXPECT_NEAR(draw.world(3, 2), -300 / std::tan(3.14159265f / 8), 1e-3f);
  const QS_VECTOR3 corner = drawnAt(draw, {800, 600, 0}, 800, 600);
  EXPECT_NEAR(corner.y, 600, 2e-3f);
}

// One desktop and mode: the desktop size the recorder reports, the requested logical size and
// flags, the factors expected on the projection's x and y scales, and the back buffer size
// expected at RESET.
struct STRETCH_CASE {
  QS_POINT desktop;
  QS_POINT logical;
  bool fullScreen, stretch;
  float scaleX, scaleY;
  QS_POINT backBuffer;
};

class Stretch : public Recorded, public ::testing::WithParamInterface<STRETCH_CASE> {};

TEST_P(Stretch, KeepsTheAspectWithBorders) {
  const STRETCH_CASE& c = GetParam();
  // The desktop size is set before the resolution change because a stretched full-screen back
  // buffer takes the desktop's size.
  rec->desktop = c.desktop;
  render.fResolutionChange(c.logical.x, c.logical.y, c.fullScreen, c.stretch);
  const QS_DEVICE_CALL& reset = *rec->fLast(QE_CALL::RESET);
  EXPECT_EQ(reset.width, c.backBuffer.x);
  EXPECT_EQ(reset.height, c.backBuffer.y);
  EXPECT_EQ(reset.windowed, !c.fullScreen);
  EXPECT_EQ(render.fIsFullScreen(), c.fullScreen);
  const QS_DEVICE_CALL& draw = drawSprite(render, *rec, 0, 0, 1, 1);
  // For example, on 1920 x 1080 a 4 : 3 picture is 1440 wide, so x is scaled by 1440 / 1920 =
  // 0.75. On 1280 x 1024 it is 960 high, so y is scaled by 960 / 1024 = 0.9375.
  const float ys = YS, xs = ys * static_cast<float>(c.logical.y + 1) / static_cast<float>(c.logical.x + 1);
  EXPECT_NEAR(draw.projection(0, 0), xs * c.scaleX, 1e-5f);
  EXPECT_NEAR(draw.projection(1, 1), ys * c.scaleY, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Stretch,
    ::testing::Values(STRETCH_CASE{{1920, 1080}, {1024, 768}, true, true, 0.75f, 1, {1920, 1080}},
                      STRETCH_CASE{{1280, 1024}, {1024, 768}, true, true, 1, 0.9375f, {1280, 1024}},
                      STRETCH_CASE{{2048, 1536}, {1024, 768}, true, true, 1, 1, {2048, 1536}},
                      STRETCH_CASE{{1920, 1080}, {1024, 768}, true, false, 1, 1, {1024, 768}},
                      STRETCH_CASE{{1920, 1080}, {1024, 768}, false, true, 1, 1, {1024, 768}}),
    [](const ::testing::TestParamInfo<STRETCH_CASE>& info) {
      // gtest needs distinct names. Size, mode and the stretch suffix keep all five cases apart.
      const STRETCH_CASE& c = info.param;
      return std::to_string(c.desktop.x) + "x" + std::to_string(c.desktop.y) + (c.fullScreen ? "_full" : "_window") +
             (c.stretch ? "_stretched" : "");
    });

TEST_F(Matrices, LetterboxMapsTheLogicalPictureIntoTheMiddle) {
  rec->desktop = {1920, 1080};
  render.fResolutionChange(1024, 768, true, true);
  const QS_DEVICE_CALL& draw = drawSprite(render, *rec, 0, 0, 1, 1);
  // 720 pixels either side of the middle, widened by the aspect's 0.0325 % like the window.
  EXPECT_NEAR(drawnAt(draw, {0, 0, 0}, 1920, 1080).x, 239.766f, 2e-3f);
  // The right edge is 960 + 720 = 1680, plus the same 0.234 of widening (0.1665 x 1440 / 1024).
  EXPECT_NEAR(drawnAt(draw, {1024, 768, 0}, 1920, 1080).x, 1680.234f, 2e-3f);
  EXPECT_NEAR(drawnAt(draw, {1024, 768, 0}, 1920, 1080).y, 1080, 2e-3f);
  EXPECT_LT(drawnAt(draw, {-10, 0, 0}, 1920, 1080).x, 240);  // left of the picture: in the border
}

TEST_F(Matrices, GlobalTransformMovesOnlyTheThreeDCamera) {
  QS_TRANSFORM3 shift;
  shift.fSetPos(10, 0, 0);
  render.fSetGlobalTransform(shift);  // the placement, then the same again on top
  QS_DRAWSET state3D = spriteState();
  state3D.is2D = 0;
  drawQuad(render, nullptr, state3D, 0, 0, 1, 1);
  render.Render();
  QS_VECTOR3 origin(0, 0, 0);
  rec->fLast(QE_CALL::DRAW)->world.fTransformPoint(&origin);
  // The camera alone puts the origin at -512. The two shifts of 10 give -512 + 10 + 10 = -492.
  EXPECT_FLOAT_EQ(origin.x, -492);
  EXPECT_FLOAT_EQ(origin.y, -384);
  const QS_DEVICE_CALL& flat = drawSprite(render, *rec, 0, 0, 1, 1);
  // A 2D draw afterwards still sees only the camera's -512, untouched by the global transform.
  EXPECT_FLOAT_EQ(flat.world(3, 0), -512);
}

TEST_F(Matrices, WorldCanBeSetDirectly) {
  QS_MATRIX4 m;
  m(3, 0) = 42;
  render.fMatrixWorldSet(m);
  // Setting the world goes straight to the device as one TRANSFORM call, without waiting for a
  // Render.
  ASSERT_EQ(rec->fCount(QE_CALL::TRANSFORM), 1);
  EXPECT_FLOAT_EQ(rec->fLast(QE_CALL::TRANSFORM)->matrix(3, 0), 42);
}

TEST_F(Matrices, CameraCreateTakesTheResolutionForZero) {
  render.fResolutionChange(640, 480, false, false);
  // A zero x is replaced by the width, and each side is halved for the eye: 640 / 2 = 320 and 100
  // / 2 = 50.
  std::unique_ptr<QC_CAMERA> camera(render.fCameraCreate(0, 100));
  EXPECT_FLOAT_EQ(camera->fGetEyeX(), 320);
  EXPECT_FLOAT_EQ(camera->fGetEyeY(), 50);
}

}  // namespace
