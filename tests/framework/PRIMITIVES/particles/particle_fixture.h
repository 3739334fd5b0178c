#pragma once
// Emitters draw from the engine's generator and read the frame step from sfDt: the fixture makes a
// fresh generator seeded 0, sets the step and gives a 32 x 16 texture that no renderer holds.
#include <gtest/gtest.h>

#include <vector>

#include "_src/QTIMER.h"
#include "_src/VORTAN.h"
#include "framework/PRIMITIVES/QPARTICLES.h"

namespace qel_test {

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override { m_oldDt = QEL::sfDt; }
  void TearDown() override { QEL::sfDt = m_oldDt; }

  static void setDt(float dt) { QEL::sfDt = dt; }

  // The live particles, newest first.
  static std::vector<const QEL::QS_PARTICLE*> live(const QEL::QC_PARTICLE_SYSTEM& e) {
    std::vector<const QEL::QS_PARTICLE*> list;
    for (auto* p = e.fGetFirstParticle(); p; p = p->next) list.push_back(p);
    return list;
  }

  QEL::QC_RANDOM m_random{0};
  QEL::QS_TEXTURE m_texture{0, QEL::QS_POINT(32, 16)};

 private:
  float m_oldDt = 0;
};

}  // namespace qel_test
