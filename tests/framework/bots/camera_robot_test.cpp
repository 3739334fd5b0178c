/*
 * Tests QC_CAMERA_ROBOT, which moves and rolls a QC_CAMERA from held keys and turns it by
 * right-button mouse drags. All motion is scaled by the global step sfDt, which the fixture sets
 * to 0.5 and restores afterwards. The robot is never handed the QC_INPUT; keys pressed on any
 * QC_INPUT object are expected to reach it. Results are compared with an untouched camera of the
 * same size, or with one turned directly through fYawPitchRoll.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "_src/QCONSTS.h"
#include "_src/VORTAN.h"
#include "framework/bots/QCAMERA_ROBOT.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"

using namespace QEL;

namespace {

void expectNear(const QS_VECTOR3& got, const QS_VECTOR3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

void expectSame(const QC_CAMERA& got, const QC_CAMERA& want) {
  expectNear(got.fGetEye(), want.fGetEye(), "eye");
  expectNear(got.fGetLook(), want.fGetLook(), "look");
  expectNear(got.fGetUp(), want.fGetUp(), "up");
  expectNear(got.fGetRight(), want.fGetRight(), "right");
}

class CameraRobotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldDt = sfDt;
    sfDt = 0.5f;
  }
  void TearDown() override { sfDt = m_oldDt; }

  // Keys pressed in this update, as the pump leaves them.
  void press(std::initializer_list<int> keys) {
    for (int k : keys) input.fEventKeyDown(k);
  }

  QC_INPUT input;
  QC_CAMERA camera{1024, 768};
  QC_CAMERA reset{1024, 768};

 private:
  float m_oldDt = 0;
};

TEST_F(CameraRobotTest, WithoutACameraNothingHappens) {
  QC_CAMERA_ROBOT robot;
  EXPECT_EQ(robot.fGetCamera(), nullptr);
  press({'W'});
  // Without a camera fUpdate returns 0; once a camera is set it returns 1.
  EXPECT_EQ(robot.fUpdate(), 0);
  robot.fSetCamera(&camera);
  EXPECT_EQ(robot.fGetCamera(), &camera);
  EXPECT_EQ(robot.fUpdate(), 1);
}

TEST_F(CameraRobotTest, EachKeyMovesOrRollsTheCamera) {
  // Move speed 20 and turn speed pi over half a second: 10 units, a quarter turn.
  struct Case {
    int key;
    QS_VECTOR3 eye, up;
  };
  const QS_VECTOR3 eye = reset.fGetEye();
  const Case cases[] = {
      {'D', eye + QS_VECTOR3(10, 0, 0), {0, 1, 0}},  {'A', eye + QS_VECTOR3(-10, 0, 0), {0, 1, 0}},
      {'W', eye + QS_VECTOR3(0, 0, -10), {0, 1, 0}}, {'S', eye + QS_VECTOR3(0, 0, 10), {0, 1, 0}},
      {'Q', eye, {-1, 0, 0}},                         {'E', eye, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    // A fresh input and camera for each case, so no key or motion carries over.
    QC_INPUT keys;
    QC_CAMERA cam(1024, 768);
    QC_CAMERA_ROBOT robot(&cam, 20, sfPI);
    keys.fEventKeyDown(c.key);
    EXPECT_EQ(robot.fUpdate(), 1);
    expectNear(cam.fGetEye(), c.eye, "eye");
    expectNear(cam.fGetUp(), c.up, "up");
  }
}

TEST_F(CameraRobotTest, OpposedKeysCancel) {
  QC_CAMERA_ROBOT robot(&camera, 20, sfPI / 4);
  press({'W', 'S', 'Q', 'E', 'A', 'D'});
  // input.fUpdate between robot updates closes each update, and the opposed pairs cancel every
  // time.
  for (int i = 0; i < 3; ++i) {
    robot.fUpdate();
    input.fUpdate();
  }
  expectSame(camera, reset);
}

TEST_F(CameraRobotTest, AKeyActsInTheUpdateItIsReleasedAndNotAfter) {
  QC_CAMERA_ROBOT robot(&camera, 20, sfPI);
  press({'D'});
  input.fUpdate();
  input.fEventKeyUp('D');
  // The release comes before this robot update, yet the camera still moves 10 units. After the
  // next input.fUpdate it no longer moves.
  robot.fUpdate();
  EXPECT_FLOAT_EQ(camera.fGetEyeX(), reset.fGetEyeX() + 10);
  input.fUpdate();
  robot.fUpdate();
  EXPECT_FLOAT_EQ(camera.fGetEyeX(), reset.fGetEyeX() + 10);
}

TEST_F(CameraRobotTest, RightButtonDragTurnsAboutOneAxisPerDirection) {
  // Radians per degree.
  constexpr float kDegree = 0.017453292f;
  QC_CAMERA_ROBOT robot(&camera, 20, 2);
  input.fEventMouseMove(100, 100);
  input.fEventMouseMove(110, 100);
  // Moving the mouse without the right button leaves the camera unchanged.
  robot.fUpdate();
  expectSame(camera, reset);  // no turn without the right button

  press({QVK_RBUTTON});
  robot.fUpdate();
  QC_CAMERA want(1024, 768);
  // The yaw for a 10-pixel sideways drag is turn speed 2, times 2, times 10 pixels, times the 0.5
  // s step, in degrees.
  want.fYawPitchRoll(2 * 2 * 10 * 0.5f * kDegree, 0, 0);
  expectSame(camera, want);
  expectNear(camera.fGetUp(), reset.fGetUp(), "a sideways drag keeps up");

  input.fUpdate();
  input.fEventMouseMove(110, 96);
  robot.fUpdate();
  // An upward move of 4 pixels pitches by -4 with the same factors, added to the yaw that want
  // already holds.
  want.fYawPitchRoll(0, 2 * 2 * -4 * 0.5f * kDegree, 0);
  expectSame(camera, want);
  expectNear(camera.fGetRight(), want.fGetRight(), "right");
}

}  // namespace
