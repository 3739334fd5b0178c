/*
 * Keeps live particles in a doubly linked list headed by m_live, and expired ones in a second list
 * headed by m_dead until they are freed. Each fUpdate steps every live particle (life, colour
 * through start, average and end, gravity, position, then the fOnUpdate hook). It moves expired
 * ones to the dead list, emits at most one timed particle, then frees the dead list. fRender hands
 * the live list head and count to the renderer as additive point sprites. Nothing is emitted,
 * timed or forced, until fStartEmission. The EX system uses the hooks to grow each particle's size
 * over its life and to accelerate it along and across its direction of travel.
 */
#include "framework/PRIMITIVES/QPARTICLES.h"

#include <cfloat>
#include <cmath>

#include "_src/QCONSTS.h"
#include "_src/QTIMER.h"
#include "_src/VORTAN.h"

namespace QEL {

namespace {

// Filter value of point sampling and primitive value of point sprites in the draw-state key.
constexpr uint8_t kPointFilter = 1;
constexpr uint8_t kPointSprites = 3;

QS_COLOR Pack(const QS_COLORf& colour) { return QS_COLOR(static_cast<uint32_t>(colour)); }

void FreeList(QS_PARTICLE*& head) {
  while (head) {
    QS_PARTICLE* next = head->next;
    delete head;
    head = next;
  }
}

}  // namespace

QC_PARTICLE_SYSTEM::QC_PARTICLE_SYSTEM(QS_TEXTURE* texture, QS_PARTICLE* pattern)
    : m_texture(texture), m_textureHeight(texture ? texture->fGetHeight() : 0) {
  m_drawSet.fDrop();
  m_drawSet.blend = 1;
  m_drawSet.additive = 1;
  m_drawSet.filter = kPointFilter;
  m_drawSet.texture = 1;
  m_drawSet.primitive = kPointSprites;
  if (pattern) {
    m_pattern = *pattern;
    return;
  }
  m_pattern.vertex.pos.fSetZero();
  m_pattern.vertex.fSetSize(static_cast<float>(m_textureHeight));
  m_pattern.vertex.color = Pack(m_startColor);
  // Without a pattern, life falls from 1 by 1/lifetime per second, so a particle lives 2 seconds
  // at the texture's height in size.
  m_pattern.life = 1;
  m_pattern.lifetime = 2;
  m_pattern.velocity = m_baseVelocity;
  m_pattern.next = m_pattern.prev = nullptr;
}

// The renderer context must exist, because the texture is loaded through it before delegating.
QC_PARTICLE_SYSTEM::QC_PARTICLE_SYSTEM(const char* file, QS_PARTICLE* pattern)
    : QC_PARTICLE_SYSTEM(QC_RENDER::_context->fTextureLoad(file), pattern) {}

QC_PARTICLE_SYSTEM::~QC_PARTICLE_SYSTEM() {
  fClearLinkedList();
  fClearNecropolis();
}

void QC_PARTICLE_SYSTEM::fUpdate() {
  fUpdateParticle();
  fClearNecropolis();
}

void QC_PARTICLE_SYSTEM::fStartEmission() {
  m_emitting = true;
  // Priming the timer with the period makes this call emit at once, provided the count is below
  // the maximum.
  m_timer = m_period;
  fEmission(false);
}

void QC_PARTICLE_SYSTEM::fSetEmissionPerSecond(float rate) {
  m_rate = rate;
  m_period = 1 / rate;
}

void QC_PARTICLE_SYSTEM::fShoot(int count) {
  // Forced shots skip the count limit and the timer, but still do nothing before fStartEmission.
  for (int i = 0; i < count; ++i) fEmission(true);
}

void QC_PARTICLE_SYSTEM::fShootAt(int count, int x, int y) {
  const QS_EMISSION_AREA saved = m_area;
  // A radius of 0 puts every shot exactly on (x, y); the area is restored afterwards.
  fSetArea(static_cast<float>(x), static_cast<float>(y), 0.0f);
  fShoot(count);
  m_area = saved;
}

void QC_PARTICLE_SYSTEM::fSetArea(float x, float y, float width, float height) {
  m_area = {x - width / 2, y - height / 2, x + width / 2, y + height / 2, 0};
}

void QC_PARTICLE_SYSTEM::fSetArea(float x, float y, float radius) { m_area = {x, y, 0, 0, radius}; }

void QC_PARTICLE_SYSTEM::fSetAreaPos(float x, float y) {
  // The shape is told by the edges: a stored rectangle is moved by its size, and anything with a
  // right or bottom edge of 0 by its radius.
  if (m_area.right != 0 && m_area.bottom != 0) {
    fSetArea(x, y, m_area.right - m_area.left, m_area.bottom - m_area.top);
  } else {
    fSetArea(x, y, m_area.radius);
  }
}

void QC_PARTICLE_SYSTEM::fSetTexture(QS_TEXTURE* texture) {
  m_texture = texture;
  m_textureHeight = texture ? texture->fGetHeight() : 0;
}

void QC_PARTICLE_SYSTEM::fRender() { QC_RENDER::_context->fDraw(m_live, m_texture, &m_drawSet, m_count); }

void QC_PARTICLE_SYSTEM::fUpdateParticle() {
  const float dt = sfDt;
  QS_PARTICLE* next = nullptr;
  for (QS_PARTICLE* p = m_live; p; p = next) {
    // The next link is read first because fDelParticle relinks p into the dead list.
    next = p->next;
    // A life of exactly 0 is stepped once more.
    if (p->life < 0) {
      // A particle whose life has fallen below 0 is still drawn by one render before this removes
      // it.
      fDelParticle(p);
      continue;
    }
    // With lifetime 2 and a 0.5 s step, life falls by 0.25. At life 0.75 the colour is halfway
    // from start to average; at 0.25 it is halfway from average to end.
    p->life += (-1 / p->lifetime) * dt;
    // Past the end of life t exceeds 1 and the extrapolation is clamped when packed.
    QS_COLORf colour = p->life > 0.5f ? m_startColor + (m_averageColor - m_startColor) * (2 * (1 - p->life))
                                      : m_averageColor + (m_endColor - m_averageColor) * (1 - 2 * p->life);
    p->vertex.color = Pack(colour);
    p->velocity += m_gravity * dt;
    p->vertex.pos += p->velocity * dt;
    fOnUpdate(p);
  }
  // Emission comes after the step, so a new particle is first moved on the next update.
  m_timer += dt;
  fEmission(false);
}

void QC_PARTICLE_SYSTEM::fEmission(bool force) {
  if (!m_emitting) return;
  // Forced emission ignores the limit and the timer.
  if (!force && (m_count >= m_maxCount || m_timer < m_period)) return;

  auto* p = new QS_PARTICLE(m_pattern);
  // Every particle starts at the start colour, whatever the pattern holds.
  p->vertex.color = Pack(m_startColor);

  // The generator is the engine's, shared: area draws first, the spread draw last.
  QC_RANDOM* random = QC_RANDOM::_context;
  if (m_area.right == 0) {
    // The radius is drawn uniformly, so particles gather toward the centre rather than spreading
    // evenly over the disc.
    const float r = random->fRandomF(0, m_area.radius);
    const float a = random->fRandomF(0, sf2PI);
    p->vertex.pos.x = m_area.left + std::cos(a) * r;
    p->vertex.pos.y = m_area.top + std::sin(a) * r;
  } else {
    // Rectangle edges are truncated to integers, and positions are drawn as whole numbers.
    p->vertex.pos.x = static_cast<float>(random->fRandomI(static_cast<int32_t>(m_area.left),
                                                          static_cast<int32_t>(m_area.right)));
    p->vertex.pos.y = static_cast<float>(random->fRandomI(static_cast<int32_t>(m_area.top),
                                                          static_cast<int32_t>(m_area.bottom)));
  }

  // The base velocity turned by +spread/2, then back by an angle drawn from [0, spread]: a turn drawn
  // uniformly from [-spread/2, +spread/2] at the base speed.
  const double half = m_spreadAngle / 2.0;
  const double vx = m_baseVelocity.x, vy = m_baseVelocity.y;
  const double ex = vx * std::cos(half) - vy * std::sin(half);
  const double ey = vx * std::sin(half) + vy * std::cos(half);
  // With base velocity (100, 0) and spread π/2, e ≈ (70.7, 70.7). A draw of π/4 turns it back to
  // (100, 0); a draw of 0 leaves it at 45°.
  const double a = random->fRandomF(0, m_spreadAngle);
  p->velocity.x = static_cast<float>(std::cos(a) * ex + std::sin(a) * ey);
  p->velocity.y = static_cast<float>(-std::sin(a) * ex + std::cos(a) * ey);

  // The hook sees the final position and velocity before the particle joins the list.
  fOnEmission(p);

  p->prev = nullptr;
  // New particles go to the head of the live list.
  p->next = m_live;
  if (m_live) m_live->prev = p;
  m_live = p;
  ++m_count;
  // Time beyond the period is dropped: at most one timed emission per update.
  if (!force) m_timer = 0;
}

void QC_PARTICLE_SYSTEM::fDelParticle(QS_PARTICLE* particle) {
  if (!particle) return;
  // The count drops as the particle leaves the live list. It waits on the dead list, still
  // allocated, until fClearNecropolis.
  --m_count;
  if (particle->prev) {
    particle->prev->next = particle->next;
  } else {
    m_live = particle->next;
  }
  if (particle->next) particle->next->prev = particle->prev;
  particle->prev = nullptr;
  particle->next = m_dead;
  if (m_dead) m_dead->prev = particle;
  m_dead = particle;
}

void QC_PARTICLE_SYSTEM::fClearNecropolis() { FreeList(m_dead); }

void QC_PARTICLE_SYSTEM::fClearLinkedList() {
  FreeList(m_live);
  // The dead list is left alone here; the destructor frees it separately.
  m_count = 0;
}

}  // namespace QEL

using QEL::QS_PARTICLE;

QC_PARTICLE_SYSTEM_EX::QC_PARTICLE_SYSTEM_EX(QEL::QS_TEXTURE* texture, QS_PARTICLE* pattern)
    : QC_PARTICLE_SYSTEM(texture, pattern) {}

void QC_PARTICLE_SYSTEM_EX::fOnEmission(QS_PARTICLE* particle) { particle->vertex.fSetSize(m_startSize); }

void QC_PARTICLE_SYSTEM_EX::fOnUpdate(QS_PARTICLE* particle) {
  updateSize(particle);
  updateVelocity(particle);
}

void QC_PARTICLE_SYSTEM_EX::updateSize(QS_PARTICLE* particle) {
  // A lifetime of 0 or less has no growth rate (the step would make the size infinite or NaN): such
  // a particle lives one step and shows its end size. Sizes stay finite and never below 0.
  const float lifetime = particle->fGetLifeTime();
  // With start size 10, end size 30 and lifetime 2, the size grows by 5 per 0.5 s step.
  float size = lifetime > 0 ? particle->vertex.fGetSize() + (m_endSize - m_startSize) * QEL::sfDt / lifetime
                            : m_endSize;
  // The negated test also turns a NaN size into 0.
  if (!(size > 0)) size = 0;
  if (size > FLT_MAX) size = FLT_MAX;
  particle->vertex.fSetSize(size);
}

void QC_PARTICLE_SYSTEM_EX::updateVelocity(QS_PARTICLE* particle) {
  const float dt = QEL::sfDt;
  QEL::QS_VECTOR3 d = particle->velocity;
  // Radial acceleration pushes along the unit direction of travel; tangential acceleration pushes
  // along that direction turned 90° in the xy plane.
  d.fNormalize();
  particle->velocity += d * m_radialAccel * dt;
  particle->velocity += QEL::QS_VECTOR3(-d.y, d.x, d.z) * m_tangentAccel * dt;
}
