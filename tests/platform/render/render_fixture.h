#pragma once
// A renderer over the recording device, started as the shell starts it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/QRECDEVICE.h"
#include "support/render_helpers.h"

namespace qel_test {

class Recorded : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<QEL::QC_REC_DEVICE>();
    rec = device.get();
    ASSERT_EQ(render.fInit(std::move(device), 0.1f, 0), 1);
    rec->calls.clear();
  }

  // Kinds of the calls recorded since the last clear, in order.
  std::vector<QEL::QE_CALL> kinds() const {
    std::vector<QEL::QE_CALL> out;
    for (const auto& c : rec->calls) out.push_back(c.call);
    return out;
  }

  QEL::QC_RENDER render;
  QEL::QC_REC_DEVICE* rec = nullptr;
};

// Where a world point lands through world, view and projection on a w x h back buffer: pixels
// from the top left with pixel centres on whole numbers, and the depth from 0 to 1.
inline QEL::QS_VECTOR3 toWindow(const QEL::QS_MATRIX4& world, const QEL::QS_MATRIX4& view,
                                const QEL::QS_MATRIX4& projection, QEL::QS_VECTOR3 p, int w, int h) {
  world.fTransformPoint(&p);
  view.fTransformPoint(&p);
  const float* m = projection;
  const float x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
  const float y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
  const float z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
  const float cw = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
  return {(x / cw + 1) * static_cast<float>(w) / 2, (1 - y / cw) * static_cast<float>(h) / 2, z / cw};
}

// The same through the transforms in effect at a recorded draw.
inline QEL::QS_VECTOR3 drawnAt(const QEL::QS_DEVICE_CALL& draw, QEL::QS_VECTOR3 p, int w = 1024, int h = 768) {
  return toWindow(draw.world, draw.view, draw.projection, p, w, h);
}

}  // namespace qel_test
