/*
 * Moves and turns a camera each update from held keys and right-button mouse motion, scaled by dt
 * so that speeds are per second.
 */
#include "framework/bots/QCAMERA_ROBOT.h"

#include "_src/VORTAN.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"

namespace QEL {

int QC_CAMERA_ROBOT::fUpdate() {
  if (!m_camera) return 0;
  const QC_INPUT* input = QC_INPUT::_context;
  if (!input) return 1;
  const float dt = sfDt;
  const float m = m_moveSpeed * dt;
  const float r = m_turnSpeed * dt;
  auto active = [input](int key) { return input->fKey(key) != 0; };
  // D and A shift by m in the second argument, W and S in the first; Q and E roll by r.
  if (active('D')) m_camera->fShift(0, m, 0);
  if (active('A')) m_camera->fShift(0, -m, 0);
  if (active('W')) m_camera->fShift(m, 0, 0);
  if (active('S')) m_camera->fShift(-m, 0, 0);
  if (active('Q')) m_camera->fYawPitchRoll(0, 0, r);
  if (active('E')) m_camera->fYawPitchRoll(0, 0, -r);
  if (active(QVK_RBUTTON)) {
    // Degrees to radians: a mouse move of dx pixels turns by 2 x turn speed x dx x dt degrees.
    constexpr float kDegree = 0.017453292f;
    const QC_INPUT::QS_MOUSE& mouse = input->fGetMouse();
    const auto dx = static_cast<float>(mouse.position.x - mouse.previous.x);
    const auto dy = static_cast<float>(mouse.position.y - mouse.previous.y);
    if (dx != 0) m_camera->fYawPitchRoll(2 * m_turnSpeed * dx * dt * kDegree, 0, 0);
    if (dy != 0) m_camera->fYawPitchRoll(0, 2 * m_turnSpeed * dy * dt * kDegree, 0);
  }
  return 1;
}

}  // namespace QEL
