#pragma once
// View camera: an eye point and a left-handed frame (look, up, right) with the matrix that carries
// world space into that frame.
#include "_src/QMATRIX.h"
#include "_src/QVECTOR.h"

namespace QEL {

class QC_CAMERA {
 public:
  // Reset to that size (fReset).
  QC_CAMERA(float width, float height);
  QC_CAMERA(const QC_CAMERA&) = default;
  QC_CAMERA& operator=(const QC_CAMERA&) = default;

  // Eye at (w / 2, h / 2, (h / 2) / tan(pi / 8)) looking along +z: one unit at depth 0 is one pixel
  // under the renderer's field of view of pi / 4.
  void fReset(float width, float height);

  float fGetEyeX() const { return m_eye.x; }
  float fGetEyeY() const { return m_eye.y; }
  float fGetEyeZ() const { return m_eye.z; }
  QS_VECTOR3 fGetEye() const { return m_eye; }
  QS_VECTOR3 fGetLook() const { return m_look; }
  QS_VECTOR3 fGetUp() const { return m_up; }
  QS_VECTOR3 fGetRight() const { return m_right; }
  // Changes made through these reach the matrix at the next rebuild of the part concerned.
  QS_VECTOR3* fGetEyePointer() { return &m_eye; }
  QS_VECTOR3* fGetLookPointer() { return &m_look; }
  QS_VECTOR3* fGetUpPointer() { return &m_up; }
  QS_VECTOR3* fGetRightPointer() { return &m_right; }
  // The renderer reads it at each flush and builds the global transform on the 3D camera's in place.
  const QS_MATRIX4& fGetMatrix() const { return m_matrix; }
  QS_MATRIX4& fGetMatrix() { return m_matrix; }

  void fSetEye(float x, float y, float z);
  void fSetEyeX(float x);
  void fSetEyeY(float y);
  void fSetEyeZ(float z);
  void fMoveEye(float dx, float dy, float dz);
  // A positive `forward` moves the eye against the direction of view.
  void fShift(float forward, float side, float lift);

  // Stored as given, then the frame is rebuilt from look and up.
  void fSetLook(float x, float y, float z);
  void fSetUp(float x, float y, float z);
  void fSetRight(float x, float y, float z);

  // Turns relative to the current frame: yaw about up, then pitch about right, then roll about look.
  void fYawPitchRoll(float yaw, float pitch, float roll);
  void fSetYaw(float yaw);
  void fSetPitch(float pitch);
  void fSetRoll(float roll);
  // Turns from the reset orientation (look +z, up +y) by the three angles; the eye stays.
  void fSetYawPitchRoll(float yaw, float pitch, float roll);
  // Turns the view toward the point, keeping up as near as it can; nothing when the point is the eye.
  void fLookAt(float x, float y, float z);

  void fDebug() const {}

 private:
  void sYaw(float yaw);
  void sPitch(float pitch);
  void sRoll(float roll);
  // Rebuilds the frame (look normalised, right = up x look, up = look x right) and the whole matrix.
  void sUpdateMatrix();
  // Rebuilds only the translation row from the eye.
  void sUpdateEye();

  QS_MATRIX4 m_matrix;
  QS_VECTOR3 m_eye;
  QS_VECTOR3 m_look;
  QS_VECTOR3 m_up;
  QS_VECTOR3 m_right;
};

}  // namespace QEL
