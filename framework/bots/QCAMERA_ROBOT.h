#pragma once
// Drives a camera from the keyboard and mouse as a free-flying view: D/A/W/S move it, Q/E roll it,
// dragging with the right button turns it. Its owner calls fUpdate once per update step.
#include "_src/QCONSTS.h"
#include "platform/QCAMERA.h"

namespace QEL {

class QC_CAMERA_ROBOT {
 public:
  QC_CAMERA_ROBOT() = default;
  QC_CAMERA_ROBOT(QC_CAMERA* camera, float moveSpeed, float turnSpeed)
      : m_camera(camera), m_moveSpeed(moveSpeed), m_turnSpeed(turnSpeed) {}

  void fSetCamera(QC_CAMERA* camera) { m_camera = camera; }
  QC_CAMERA* fGetCamera() const { return m_camera; }

  // 0 without a camera, else 1. A key acts while its state is not 0, so also in the update in which
  // it is released. Reads QC_INPUT::_context; without it only the camera check is made.
  int fUpdate();

 private:
  QC_CAMERA* m_camera = nullptr;  // not owned
  float m_moveSpeed = 20;
  float m_turnSpeed = sfPI;
};

}  // namespace QEL
