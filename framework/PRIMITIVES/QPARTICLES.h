#pragma once
// Particle emitters: a list of live particles born from a pattern particle at a fixed rate inside an
// emission area, moved under gravity, coloured along a three-colour ramp over their life and drawn as
// point sprites in one renderer call. The owner calls fUpdate once per update and fRender once per
// frame, on the main thread.
#include "_src/QCOLOR.h"
#include "_src/QVECTOR.h"
#include "_src/QVERTEX.h"
#include "platform/QPOINT_VERTEX.h"
#include "platform/QRENDER.h"

namespace QEL {

// A rectangle (four edges, radius 0) or a circle (centre in left and top, right and bottom 0).
struct QS_EMISSION_AREA {
  float left = 0, top = 0, right = 0, bottom = 0;
  float radius = 0;

  bool operator==(const QS_EMISSION_AREA&) const = default;
};

class QC_PARTICLE_SYSTEM {
 public:
  // The texture is not owned. A null pattern gives the default one: size the texture height, the
  // start colour, life 1, lifetime 2 s, the base velocity. A given pattern is copied.
  QC_PARTICLE_SYSTEM(QS_TEXTURE* texture, QS_PARTICLE* pattern);
  // The texture loaded from an image file by the renderer (its default texture when that fails).
  QC_PARTICLE_SYSTEM(const char* file, QS_PARTICLE* pattern);
  virtual ~QC_PARTICLE_SYSTEM();
  QC_PARTICLE_SYSTEM(const QC_PARTICLE_SYSTEM&) = delete;
  QC_PARTICLE_SYSTEM& operator=(const QC_PARTICLE_SYSTEM&) = delete;

  // Steps every live particle, emits on time, frees the particles that died in this step.
  virtual void fUpdate();
  // Hooks for each new particle before it joins the live list, and each live particle after its step.
  virtual void fOnEmission(QS_PARTICLE*) {}
  virtual void fOnUpdate(QS_PARTICLE*) {}

  // Switches emission on and emits the first particle at once.
  void fStartEmission();
  // Live particles go on moving and dying; nothing more is emitted, not even by force.
  void fStopEmission() { m_emitting = false; }
  void fSetEmissionPerSecond(float rate);
  // Forced emissions: they ignore the maximum count and the timer.
  void fShoot(int count);
  void fShootAt(int count, int x, int y);

  void fSetArea(float x, float y, float width, float height);
  void fSetArea(float x, float y, float radius);
  // Moves the area, keeping a rectangle's size or a circle's radius.
  void fSetAreaPos(float x, float y);
  // The pattern's size stays.
  void fSetTexture(QS_TEXTURE* texture);

  // One renderer call for all live particles, placed through the renderer's current local matrix.
  void fRender();

  void fSpreadSet(float x, float y) { m_baseVelocity.fSet(x, y, 0); }
  void fGravitiSet(float x, float y) { m_gravity.fSet(x, y, 0); }
  void fSpeadAngleSet(float radians) { m_spreadAngle = radians; }
  void fMaxCountSet(int count) { m_maxCount = count; }
  void fSetStartColor(QS_COLORf colour) { m_startColor = colour; }
  void fSetAverageColor(QS_COLORf colour) { m_averageColor = colour; }
  void fSetEndColor(QS_COLORf colour) { m_endColor = colour; }
  void fSetMultiply(bool additive) { m_drawSet.additive = additive; }
  QS_PARTICLE* fGetPatternParticle() { return &m_pattern; }
  void fDebug() const {}

  int fGetCount() const { return m_count; }
  int fGetMaxCount() const { return m_maxCount; }
  const QS_PARTICLE* fGetFirstParticle() const { return m_live; }
  bool fIsEmitting() const { return m_emitting; }
  float fGetEmissionPerSecond() const { return m_rate; }
  QS_VECTOR3 fGetGravity() const { return m_gravity; }
  QS_VECTOR3 fGetBaseVelocity() const { return m_baseVelocity; }
  float fGetSpreadAngle() const { return m_spreadAngle; }
  QS_COLORf fGetStartColor() const { return m_startColor; }
  QS_COLORf fGetAverageColor() const { return m_averageColor; }
  QS_COLORf fGetEndColor() const { return m_endColor; }
  const QS_DRAWSET& fGetDrawSet() const { return m_drawSet; }
  QS_TEXTURE* fGetTexture() const { return m_texture; }
  const QS_EMISSION_AREA& fGetArea() const { return m_area; }

  void fUpdateParticle();
  void fEmission(bool force);
  // Moves a live particle to the dead list; null does nothing.
  void fDelParticle(QS_PARTICLE* particle);
  void fClearNecropolis();
  void fClearLinkedList();

 private:
  int m_count = 0;
  int m_maxCount = 8096;
  QS_VECTOR3 m_gravity{0, 140, 0};
  QS_VECTOR3 m_baseVelocity{0, 150, 0};
  float m_spreadAngle = 0;
  QS_COLORf m_startColor{0xFFFFFFFFu};
  QS_COLORf m_averageColor{0xFF00FF00u};
  QS_COLORf m_endColor{0x88FFF700u};
  QS_DRAWSET m_drawSet;
  QS_PARTICLE m_pattern;
  QS_PARTICLE* m_live = nullptr;  // newest first
  QS_PARTICLE* m_dead = nullptr;
  bool m_emitting = false;
  float m_rate = 1;
  float m_period = 1;
  float m_timer = 0;  // seconds since the last timed emission
  QS_TEXTURE* m_texture;
  int m_textureHeight;
  QS_EMISSION_AREA m_area;
};

}  // namespace QEL

// Adds a size growing from a start to an end size over each particle's lifetime, and radial and
// tangential acceleration along each particle's own direction of motion.
class QC_PARTICLE_SYSTEM_EX : public QEL::QC_PARTICLE_SYSTEM {
 public:
  QC_PARTICLE_SYSTEM_EX(QEL::QS_TEXTURE* texture, QEL::QS_PARTICLE* pattern);

  void fOnEmission(QEL::QS_PARTICLE* particle) override;
  void fOnUpdate(QEL::QS_PARTICLE* particle) override;

  void fSetStartSize(float size) { m_startSize = size; }
  void fSetEndSize(float size) { m_endSize = size; }
  void fSetTangentAccel(float accel) { m_tangentAccel = accel; }
  void fSetRadialAccel(float accel) { m_radialAccel = accel; }
  float fGetStartSize() const { return m_startSize; }
  float fGetEndSize() const { return m_endSize; }
  float fGetTangentAccel() const { return m_tangentAccel; }
  float fGetRadialAccel() const { return m_radialAccel; }

 private:
  void updateSize(QEL::QS_PARTICLE* particle);
  void updateVelocity(QEL::QS_PARTICLE* particle);

  float m_startSize = 4;
  float m_endSize = 20;
  float m_tangentAccel = 0;
  float m_radialAccel = 0;
};
