/*
 * Pins down the particle emitters QC_PARTICLE_SYSTEM and the size-and-acceleration variant
 * QC_PARTICLE_SYSTEM_EX. The tests cover their defaults, how the pattern particle seeds new
 * particles and where emission places them. They also cover timed and forced emission, and each
 * particle's ageing, colour, motion and removal. Exact positions and directions follow from the
 * fixture's random generator, whose state some tests read, while setDt picks the step each fUpdate
 * advances by. live() lists particles newest first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "_src/QCONSTS.h"
#include "framework/PRIMITIVES/QPARTICLES.h"
#include "particle_fixture.h"

using namespace QEL;
using qel_test::ParticleTest;

namespace {

// ---- construction

TEST_F(ParticleTest, NewEmitterHoldsTheDefaults) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  EXPECT_EQ(e.fGetCount(), 0);
  // This maximum bounds only timed emission, as MaximumCountBoundsTimedEmissionOnly shows.
  EXPECT_EQ(e.fGetMaxCount(), 8096);
  EXPECT_FALSE(e.fIsEmitting());
  EXPECT_EQ(e.fGetGravity(), QS_VECTOR3(0, 140, 0));
  EXPECT_EQ(e.fGetBaseVelocity(), QS_VECTOR3(0, 150, 0));
  EXPECT_EQ(e.fGetSpreadAngle(), 0.0f);
  EXPECT_EQ(e.fGetEmissionPerSecond(), 1.0f);
  EXPECT_EQ(static_cast<uint32_t>(e.fGetStartColor()), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(e.fGetAverageColor()), 0xFF00FF00u);
  EXPECT_EQ(static_cast<uint32_t>(e.fGetEndColor()), 0x88FFF700u);
  EXPECT_EQ(e.fGetTexture(), &m_texture);
  // An all-zero area puts new particles at the origin.
  EXPECT_TRUE(e.fGetArea() == QS_EMISSION_AREA{});

  QS_DRAWSET want;
  want.blend = 1;
  want.additive = 1;
  want.filter = 1;
  want.texture = 1;
  want.primitive = 3;
  EXPECT_EQ(e.fGetDrawSet(), want);
  EXPECT_EQ(e.fGetDrawSet().is2D, 0);  // particles use the 3D camera
}

TEST_F(ParticleTest, DefaultPatternFollowsTheTextureAndTheStartColour) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  QS_PARTICLE* p = e.fGetPatternParticle();
  EXPECT_EQ(p->vertex.pos, QS_VECTOR3(0, 0, 0));
  // With the fixture's texture the pattern's size is 16.
  EXPECT_EQ(p->vertex.fGetSize(), 16.0f);
  EXPECT_EQ(static_cast<uint32_t>(p->vertex.color), 0xFFFFFFFFu);
  EXPECT_EQ(p->life, 1.0f);
  EXPECT_EQ(p->fGetLifeTime(), 2.0f);
  EXPECT_EQ(p->fGetVelocity(), QS_VECTOR3(0, 150, 0));
  EXPECT_EQ(p->next, nullptr);
  EXPECT_EQ(p->prev, nullptr);
}

TEST_F(ParticleTest, GivenPatternIsCopiedAndTheTextureChangeKeepsItsSize) {
  QS_PARTICLE pattern;
  pattern.vertex.fSetSize(9);
  pattern.vertex.color = 0x11223344u;
  pattern.vertex.pos.z = 5;
  pattern.life = 0.5f;
  pattern.lifetime = 3;
  pattern.next = pattern.prev = nullptr;
  // The pattern is copied at construction, so setting its lifetime to 100 afterwards leaves the
  // emitter's copy at 3.
  QC_PARTICLE_SYSTEM e(&m_texture, &pattern);
  pattern.lifetime = 100;
  EXPECT_EQ(e.fGetPatternParticle()->fGetLifeTime(), 3.0f);

  QS_TEXTURE other{0, QS_POINT(64, 64)};
  // Changing the texture does not resize the copied pattern.
  e.fSetTexture(&other);
  EXPECT_EQ(e.fGetTexture(), &other);
  EXPECT_EQ(e.fGetPatternParticle()->vertex.fGetSize(), 9.0f);

  // A particle is born from the pattern with the start colour; z stays the pattern's.
  e.fStartEmission();
  auto* p = e.fGetFirstParticle();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->vertex.fGetSize(), 9.0f);
  // A newborn takes the emitter's start colour, not the pattern's colour.
  EXPECT_EQ(static_cast<uint32_t>(p->vertex.color), 0xFFFFFFFFu);
  EXPECT_EQ(p->vertex.pos.z, 5.0f);
  EXPECT_EQ(p->life, 0.5f);
}

TEST_F(ParticleTest, MultiplySwitchesOnlyTheAdditiveFlag) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  QS_DRAWSET want = e.fGetDrawSet();
  e.fSetMultiply(false);
  want.additive = 0;
  EXPECT_EQ(e.fGetDrawSet(), want);
  e.fSetMultiply(true);
  want.additive = 1;
  EXPECT_EQ(e.fGetDrawSet(), want);
}

// ---- emission from seed 0

TEST_F(ParticleTest, RectangleAreaDrawsWholeNumbersThenTheSpread) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  // The four-argument form takes a centre, a width and a height: 200 ± 100 and 230 ± 30 give
  // 100..300 and 200..260.
  e.fSetArea(200, 230, 200, 60);
  EXPECT_TRUE(e.fGetArea() == (QS_EMISSION_AREA{100, 200, 300, 260, 0}));
  e.fStartEmission();
  ASSERT_EQ(e.fGetCount(), 1);
  auto* p = e.fGetFirstParticle();
  // The first draws land on whole numbers inside the rectangle, and with zero spread the velocity
  // is the base velocity.
  EXPECT_EQ(p->vertex.pos, QS_VECTOR3(123, 202, 0));
  EXPECT_EQ(p->velocity, QS_VECTOR3(0, 150, 0));
}

TEST_F(ParticleTest, CircleAreaDrawsRadiusThenAngle) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  // The three-argument form is a circle of radius 40. The drawn point lies about 9.44 from its
  // centre, since the offset is (-1.686, 9.291).
  e.fSetArea(512, 384, 40);
  e.fStartEmission();
  auto* p = e.fGetFirstParticle();
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->vertex.pos.x, 510.314, 1e-3);
  EXPECT_NEAR(p->vertex.pos.y, 393.291, 1e-3);
}

TEST_F(ParticleTest, SpreadTurnsTheBaseVelocityKeepingItsSpeed) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  e.fSetArea(200, 230, 200, 60);
  e.fSpeadAngleSet(sfPI);
  e.fStartEmission();
  auto* p = e.fGetFirstParticle();
  // The square root of 126.531² + 80.560² is 150, the base speed, so only the direction was drawn.
  EXPECT_NEAR(p->velocity.x, 126.531, 1e-3);
  EXPECT_NEAR(p->velocity.y, 80.560, 1e-3);
  EXPECT_NEAR(p->velocity.fLength(), 150, 1e-3);
}

TEST_F(ParticleTest, FullTurnSpreadCoversEveryDirection) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  e.fSpeadAngleSet(sf2PI);
  // The velocity length becomes 100; with the start particle the 199 shots give 200 particles to
  // sample directions from.
  e.fSpreadSet(100, 0);
  e.fStartEmission();
  e.fShoot(199);
  bool quadrant[4] = {};
  for (auto* p : live(e)) {
    EXPECT_NEAR(p->velocity.fLength(), 100, 1e-3);
    // Bit 0 marks a negative x and bit 1 a negative y, so each sign combination has its own slot.
    quadrant[(p->velocity.x < 0 ? 1 : 0) + (p->velocity.y < 0 ? 2 : 0)] = true;
  }
  EXPECT_TRUE(quadrant[0] && quadrant[1] && quadrant[2] && quadrant[3]);
}

TEST_F(ParticleTest, RectangleWithRightEdgeZeroIsACircleOfRadiusZero) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  // A right edge of exactly 0 reads as a circle of radius 0 at (left, top), which places every
  // particle at (-100, 0).
  e.fSetArea(-50, 10, 100, 20);  // left -100, right exactly 0
  e.fStartEmission();
  e.fShoot(3);
  for (auto* p : live(e)) EXPECT_EQ(p->vertex.pos, QS_VECTOR3(-100, 0, 0));
}

TEST_F(ParticleTest, MovingTheAreaKeepsItsShape) {
  const struct {
    QS_EMISSION_AREA before, after;  // moved to (100, 200)
  } cases[] = {
      {{10, 20, 0, 0, 7}, {100, 200, 0, 0, 7}},            // a circle keeps its radius
      {{-20, -10, 20, 10, 0}, {80, 190, 120, 210, 0}},     // a rectangle keeps its size
      {{-10, -20, 30, 0, 0}, {100, 200, 0, 0, 0}},         // bottom exactly 0: a circle of radius 0
  };
  for (const auto& c : cases) {
    QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
    // A circle is rebuilt from its centre, held in left and top, and its radius; a rectangle is
    // rebuilt from its centre and size.
    if (c.before.radius != 0) {
      e.fSetArea(c.before.left, c.before.top, c.before.radius);
    } else {
      const QS_EMISSION_AREA& b = c.before;
      e.fSetArea((b.left + b.right) / 2, (b.top + b.bottom) / 2, b.right - b.left, b.bottom - b.top);
    }
    ASSERT_TRUE(e.fGetArea() == c.before);
    // The point becomes the new centre: the 40 x 20 rectangle moves to 80..120 by 190..210.
    e.fSetAreaPos(100, 200);
    EXPECT_TRUE(e.fGetArea() == c.after) << c.before.left;
  }
}

TEST_F(ParticleTest, ShootAtEmitsAtThePointAndRestoresTheArea) {
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  e.fSetArea(200, 230, 200, 60);
  e.fStartEmission();
  // Two particles at (7, 9) plus the start particle make three; the rectangle is put back
  // afterwards.
  e.fShootAt(2, 7, 9);
  auto list = live(e);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->vertex.pos, QS_VECTOR3(7, 9, 0));
  EXPECT_EQ(list[1]->vertex.pos, QS_VECTOR3(7, 9, 0));
  EXPECT_TRUE(e.fGetArea() == (QS_EMISSION_AREA{100, 200, 300, 260, 0}));
}

// ---- timing

TEST_F(ParticleTest, NothingIsEmittedBeforeStartOrAfterStop) {
  setDt(0.5f);
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  e.fShoot(3);
  e.fShootAt(3, 1, 1);
  for (int i = 0; i < 4; ++i) e.fUpdate();
  EXPECT_EQ(e.fGetCount(), 0);
  // A generator state still at 0 shows that no call consumed a random number.
  EXPECT_EQ(m_random.fGetState(), 0u);  // nothing drew from the generator

  e.fStartEmission();
  EXPECT_EQ(e.fGetCount(), 1);
  const uint32_t state = m_random.fGetState();
  e.fStopEmission();
  e.fShoot(3);
  e.fShootAt(3, 1, 1);
  for (int i = 0; i < 4; ++i) e.fUpdate();
  EXPECT_EQ(e.fGetCount(), 1);  // the live particle goes on
  // After the stop nothing draws from the generator either.
  EXPECT_EQ(m_random.fGetState(), state);
}

struct Timing {
  float rate;
  float dt;
  int updates;
  std::vector<int> counts;  // live count after each update, the start included first
};

TEST_F(ParticleTest, TimedEmissionGivesAtMostOneParticlePerUpdate) {
  const Timing cases[] = {
      {1, 0.5f, 4, {1, 1, 2, 2, 3}},
      {100, 1.0f / 120, 6, {1, 1, 2, 2, 3, 3, 4}},  // 60 per second at 120 updates per second
      {0, 0.5f, 3, {1, 1, 1, 1}},                   // infinite period: the start particle only
      {1000, 0.25f, 3, {1, 2, 3, 4}},
  };
  // The timer restarts at zero on each emission instead of keeping the surplus. At rate 100 the
  // 0.01 period exceeds one 1/120 step but not two, so one particle comes every second update;
  // with the surplus kept the third update would emit again.
  for (const auto& c : cases) {
    setDt(c.dt);
    QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
    // A lifetime of 100 keeps every particle alive throughout.
    e.fGetPatternParticle()->fLifeTimeSet(100);
    e.fSetEmissionPerSecond(c.rate);
    e.fStartEmission();
    std::vector<int> counts{e.fGetCount()};
    for (int i = 0; i < c.updates; ++i) {
      e.fUpdate();
      counts.push_back(e.fGetCount());
    }
    EXPECT_EQ(counts, c.counts) << "rate " << c.rate;
  }
}

TEST_F(ParticleTest, MaximumCountBoundsTimedEmissionOnly) {
  setDt(1);
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  e.fGetPatternParticle()->fLifeTimeSet(100);
  // Timed emission stops at two particles, while fShoot exceeds the maximum, and zero or negative
  // counts add nothing.
  e.fMaxCountSet(2);
  e.fStartEmission();
  e.fUpdate();
  e.fUpdate();
  EXPECT_EQ(e.fGetCount(), 2);
  e.fShoot(3);
  EXPECT_EQ(e.fGetCount(), 5);
  e.fShoot(0);
  e.fShoot(-2);
  EXPECT_EQ(e.fGetCount(), 5);

  // Forced emissions leave the timer alone: after a shot the next timed emission is still due.
  QC_PARTICLE_SYSTEM f(&m_texture, nullptr);
  f.fGetPatternParticle()->fLifeTimeSet(100);
  f.fStartEmission();
  setDt(0.5f);
  // The timer reaches 0.5 here and 1.0, the rate-1 period, on the next update, despite the shot in
  // between.
  f.fUpdate();
  f.fShoot(1);
  f.fUpdate();
  EXPECT_EQ(f.fGetCount(), 3);
}

// ---- a particle's life

TEST_F(ParticleTest, ParticleLivesItsLifetimeAndDiesInTheUpdateAfterLifeFellBelowZero) {
  setDt(0.5f);
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  // A circle of radius 0 places the particle exactly at its centre.
  e.fSetArea(10, 20, 0);
  e.fStartEmission();
  e.fStopEmission();
  const QS_PARTICLE* p = e.fGetFirstParticle();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->vertex.pos, QS_VECTOR3(10, 20, 0));

  struct Step {
    float life;
    uint32_t colour;
  };
  // A lifetime of 2 at a step of 0.5 takes 0.25 off life per update, and the colour blends start
  // to average and then average to end.
  const Step steps[] = {
      {0.75f, 0xFF80FF80u},   // half way from start to average
      {0.5f, 0xFF00FF00u},    // the average colour
      {0.25f, 0xC480FB00u},   // half way from average to end
      {0.0f, 0x88FFF700u},    // the end colour
      {-0.25f, 0x4DFFF300u},  // the clamped extrapolation
  };
  float y = 20, vy = 150;
  for (const auto& s : steps) {
    e.fUpdate();
    ASSERT_EQ(e.fGetFirstParticle(), p);
    EXPECT_EQ(p->life, s.life);
    EXPECT_EQ(static_cast<uint32_t>(p->vertex.color), s.colour) << s.life;
    // Gravity updates the velocity before the position moves by the new velocity: the first update
    // gives vy 220 and y 20 + 110.
    vy += 140 * 0.5f;
    y += vy * 0.5f;
    EXPECT_EQ(p->velocity, QS_VECTOR3(0, vy, 0));
    EXPECT_EQ(p->vertex.pos, QS_VECTOR3(10, y, 0));
  }
  EXPECT_EQ(p->vertex.pos.y, 20 + 110 + 145 + 180 + 215 + 250);
  // Life stood at -0.25, so this update removes the particle.
  e.fUpdate();
  EXPECT_EQ(e.fGetFirstParticle(), nullptr);
  EXPECT_EQ(e.fGetCount(), 0);
}

TEST_F(ParticleTest, DeletedParticlesLeaveTheLiveListLinked) {
  setDt(0.5f);
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  e.fStartEmission();
  e.fShoot(3);
  auto list = live(e);
  ASSERT_EQ(list.size(), 4u);
  auto* middle = const_cast<QS_PARTICLE*>(list[1]);
  auto* head = const_cast<QS_PARTICLE*>(list[0]);
  auto* tail = const_cast<QS_PARTICLE*>(list[3]);
  // Each removal unlinks the particle and lowers the count at once, whether it sits at the head,
  // the tail or the middle; a null pointer is ignored.
  e.fDelParticle(middle);
  e.fDelParticle(head);
  e.fDelParticle(tail);
  e.fDelParticle(nullptr);
  ASSERT_EQ(e.fGetCount(), 1);
  EXPECT_EQ(e.fGetFirstParticle(), list[2]);
  EXPECT_EQ(list[2]->next, nullptr);
  EXPECT_EQ(list[2]->prev, nullptr);
  e.fUpdate();  // frees the three dead ones
  EXPECT_EQ(live(e).size(), 1u);
}

TEST_F(ParticleTest, NewbornParticleIsNotSteppedInItsUpdate) {
  setDt(1);
  QC_PARTICLE_SYSTEM e(&m_texture, nullptr);
  e.fGetPatternParticle()->fLifeTimeSet(4);
  e.fStartEmission();
  e.fUpdate();
  auto list = live(e);
  ASSERT_EQ(list.size(), 2u);
  // The newborn is neither aged nor moved in the update that creates it, while the start particle
  // loses dt / lifetime = 1 / 4.
  EXPECT_EQ(list[0]->life, 1.0f);
  EXPECT_EQ(list[0]->vertex.pos, QS_VECTOR3(0, 0, 0));
  EXPECT_EQ(list[1]->life, 0.75f);
}

// ---- the size and acceleration emitter

TEST_F(ParticleTest, ExtendedParticleSizeMovesFromStartToEndOverItsLifetime) {
  setDt(0.5f);
  QC_PARTICLE_SYSTEM_EX fresh(&m_texture, nullptr);
  EXPECT_EQ(fresh.fGetStartSize(), 4.0f);
  EXPECT_EQ(fresh.fGetEndSize(), 20.0f);
  const struct {
    float start, end;
    std::vector<float> sizes;  // at birth, then after each update
  } cases[] = {
      {4, 20, {4, 8, 12, 16, 20, 24}},  // the defaults; one step past the end in the last step
      {8, 0, {8, 6, 4, 2, 0, 0}},       // shrinking past nothing stops at 0
  };
  // Over a lifetime of 2 at a step of 0.5 the size moves (end - start) / 4 per update and goes on
  // past the end once life passes zero. A shrinking size stops at 0.
  for (const auto& c : cases) {
    QC_PARTICLE_SYSTEM_EX e(&m_texture, nullptr);
    e.fSetStartSize(c.start);
    e.fSetEndSize(c.end);
    e.fStartEmission();
    e.fStopEmission();
    const QS_PARTICLE* p = e.fGetFirstParticle();
    std::vector<float> sizes{p->vertex.fGetSize()};  // not the pattern's 16
    for (int i = 0; i < 5; ++i) {
      e.fUpdate();
      sizes.push_back(p->vertex.fGetSize());
    }
    EXPECT_EQ(sizes, c.sizes) << c.start << " to " << c.end;
  }
}

TEST_F(ParticleTest, EqualStartAndEndSizeNeverChange) {
  setDt(0.5f);
  QC_PARTICLE_SYSTEM_EX e(&m_texture, nullptr);
  e.fSetStartSize(7);
  e.fSetEndSize(7);
  e.fStartEmission();
  for (int i = 0; i < 4; ++i) {
    e.fUpdate();
    // Equal start and end sizes give a zero change per step.
    for (auto* p : live(e)) EXPECT_EQ(p->vertex.fGetSize(), 7.0f);
  }
}

TEST_F(ParticleTest, ZeroLifetimeGivesAFiniteSizeForItsOneStep) {
  setDt(0.5f);
  for (float start : {4.0f, 20.0f}) {
    QC_PARTICLE_SYSTEM_EX e(&m_texture, nullptr);
    // With a zero lifetime one update sets the size to the end size whatever the start, and the
    // position stays finite; the next update removes the particle.
    e.fGetPatternParticle()->fLifeTimeSet(0);
    e.fSetStartSize(start);
    e.fStartEmission();
    e.fStopEmission();
    e.fUpdate();
    const QS_PARTICLE* p = e.fGetFirstParticle();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vertex.fGetSize(), 20.0f) << start;
    EXPECT_TRUE(std::isfinite(p->vertex.pos.y));
    e.fUpdate();
    EXPECT_EQ(e.fGetCount(), 0);
  }
}

TEST_F(ParticleTest, RadialAndTangentialAccelerationFollowTheDirectionOfMotion) {
  setDt(0.5f);
  QC_PARTICLE_SYSTEM_EX e(&m_texture, nullptr);
  // A zero pattern velocity and zero spread leave the particle at rest until gravity is set.
  e.fGetPatternParticle()->velocity.fSetZero();
  e.fSpreadSet(0, 0);
  e.fGravitiSet(0, 0);
  e.fSetRadialAccel(100);
  e.fSetTangentAccel(100);
  e.fStartEmission();
  e.fStopEmission();
  const QS_PARTICLE* p = e.fGetFirstParticle();
  e.fUpdate();
  EXPECT_EQ(p->velocity, QS_VECTOR3(0, 0, 0));  // at rest: no direction, no acceleration
  EXPECT_EQ(p->vertex.pos, QS_VECTOR3(0, 0, 0));

  e.fGravitiSet(0, 10);
  e.fUpdate();
  // Gravity gives (0, 5) and moves the particle by (0, 2.5); then along d = (0, 1) the radial part
  // adds (0, 50) and the tangential part (-d.y, d.x) x 50 = (-50, 0).
  EXPECT_EQ(p->vertex.pos, QS_VECTOR3(0, 2.5f, 0));
  EXPECT_EQ(p->velocity, QS_VECTOR3(-50, 55, 0));
}

}  // namespace
