#pragma once
// A renderer over the recording device with a frame open: what is drawn can be read back as the
// device received it, vertices already placed by the local matrix.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/QRECDEVICE.h"
#include "platform/QRENDER.h"

namespace qel_test {

class RecordedFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recorder = std::make_unique<QEL::QC_REC_DEVICE>();
    device = recorder.get();
    ASSERT_EQ(render.fInit(std::move(recorder), 0.1f, 0), 1);
    ASSERT_EQ(render.fBeginScene(), 1);
  }

  QEL::QS_TEXTURE* texture(int width, int height) { return render.fTextureCreate(width, height); }

  // The draw calls so far; the batch is flushed first.
  std::vector<const QEL::QS_DEVICE_CALL*> draws() {
    render.Render();
    return device->fCalls(QEL::QE_CALL::DRAW);
  }

  // Every vertex drawn so far, in order.
  std::vector<QEL::QS_VERTEX3> drawnVertices() {
    std::vector<QEL::QS_VERTEX3> all;
    for (const QEL::QS_DEVICE_CALL* call : draws()) all.insert(all.end(), call->vertices.begin(), call->vertices.end());
    return all;
  }

  QEL::QC_RENDER render;
  QEL::QC_REC_DEVICE* device = nullptr;
};

}  // namespace qel_test
