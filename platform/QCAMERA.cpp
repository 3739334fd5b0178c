/*
 * Keeps an eye point and a right/up/look frame in step with a 4x4 view matrix. Columns 0 to 2 of
 * the upper 3x3 block hold right, up and look, and row 3 holds the translation. Changing the eye
 * refreshes only that row through sUpdateEye, while every orientation change ends in
 * sUpdateMatrix, which rebuilds the frame and then the translation. The private sYaw, sPitch and
 * sRoll only rotate vectors, so each public turn calls sUpdateMatrix after them.
 */
#include "platform/QCAMERA.h"

#include <cmath>

#include "_src/QCONSTS.h"

namespace QEL {

QC_CAMERA::QC_CAMERA(float width, float height) { fReset(width, height); }

void QC_CAMERA::fReset(float width, float height) {
  // For a height of 768 the eye sits about 384 / 0.4142 ≈ 927 units from the plane z = 0.
  m_eye = {width / 2, height / 2, (height / 2) / std::tan(sfPI8)};
  m_look = {0, 0, 1};
  m_up = {0, 1, 0};
  m_right = {1, 0, 0};
  // Column 3 is zeroed here, and sUpdateMatrix sets (3, 3) to 1, so the last column reads (0, 0,
  // 0, 1).
  m_matrix(0, 3) = m_matrix(1, 3) = m_matrix(2, 3) = 0;
  sUpdateMatrix();
}

void QC_CAMERA::fSetEye(float x, float y, float z) {
  m_eye = {x, y, z};
  sUpdateEye();
}

void QC_CAMERA::fSetEyeX(float x) {
  m_eye.x = x;
  sUpdateEye();
}

void QC_CAMERA::fSetEyeY(float y) {
  m_eye.y = y;
  sUpdateEye();
}

void QC_CAMERA::fSetEyeZ(float z) {
  m_eye.z = z;
  sUpdateEye();
}

void QC_CAMERA::fMoveEye(float dx, float dy, float dz) {
  m_eye += QS_VECTOR3(dx, dy, dz);
  sUpdateEye();
}

void QC_CAMERA::fShift(float forward, float side, float lift) {
  m_eye -= m_look * forward;
  m_eye += m_right * side;
  m_eye += m_up * lift;
  sUpdateEye();
}

void QC_CAMERA::fSetLook(float x, float y, float z) {
  m_look = {x, y, z};
  sUpdateMatrix();
}

void QC_CAMERA::fSetUp(float x, float y, float z) {
  m_up = {x, y, z};
  sUpdateMatrix();
}

void QC_CAMERA::fSetRight(float x, float y, float z) {
  m_right = {x, y, z};
  sUpdateMatrix();
}

void QC_CAMERA::sYaw(float yaw) {
  QS_MATRIX4 turn;
  // The yaw angle is negated before turning about up.
  turn.fRotate(-yaw, m_up);
  turn.fTransformVector(&m_look);
  turn.fTransformVector(&m_up);
}

void QC_CAMERA::sPitch(float pitch) {
  QS_MATRIX4 turn;
  turn.fRotate(pitch, m_right);
  turn.fTransformVector(&m_look);
  turn.fTransformVector(&m_up);
}

void QC_CAMERA::sRoll(float roll) {
  QS_MATRIX4 turn;
  turn.fRotate(roll, m_look);
  turn.fTransformVector(&m_right);
  turn.fTransformVector(&m_up);
}

void QC_CAMERA::fYawPitchRoll(float yaw, float pitch, float roll) {
  sYaw(yaw);
  sPitch(pitch);
  sRoll(roll);
  sUpdateMatrix();
}

void QC_CAMERA::fSetYaw(float yaw) {
  sYaw(yaw);
  sUpdateMatrix();
}

void QC_CAMERA::fSetPitch(float pitch) {
  sPitch(pitch);
  sUpdateMatrix();
}

void QC_CAMERA::fSetRoll(float roll) {
  sRoll(roll);
  sUpdateMatrix();
}

void QC_CAMERA::fSetYawPitchRoll(float yaw, float pitch, float roll) {
  m_look = {0, 0, 1};
  m_up = {0, 1, 0};
  m_right = {1, 0, 0};
  fYawPitchRoll(yaw, pitch, roll);
}

void QC_CAMERA::fLookAt(float x, float y, float z) {
  const QS_VECTOR3 look = QS_VECTOR3(x, y, z) - m_eye;
  // A zero vector would have no direction to normalise, so the view stays as it is.
  if (look.fUnsquaredLenght() == 0) return;
  m_look = look;
  sUpdateMatrix();
}

void QC_CAMERA::sUpdateMatrix() {
  m_look.fNormalize();
  // Right is always recomputed from up and look, so a value stored by fSetRight is replaced here.
  m_right = QS_VECTOR3::qCrossProduct(m_up, m_look);
  m_right.fNormalize();
  m_up = QS_VECTOR3::qCrossProduct(m_look, m_right);
  m_up.fNormalize();
  for (int row = 0; row < 3; ++row) {
    m_matrix(row, 0) = m_right[row];
    m_matrix(row, 1) = m_up[row];
    m_matrix(row, 2) = m_look[row];
  }
  sUpdateEye();
  m_matrix(3, 3) = 1;
}

void QC_CAMERA::sUpdateEye() {
  // The negated dot products carry the eye to the origin of the view frame.
  m_matrix(3, 0) = -QS_VECTOR3::qDotProduct(m_eye, m_right);
  m_matrix(3, 1) = -QS_VECTOR3::qDotProduct(m_eye, m_up);
  m_matrix(3, 2) = -QS_VECTOR3::qDotProduct(m_eye, m_look);
}

}  // namespace QEL
