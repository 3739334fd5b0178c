#pragma once
// The recording renderer with a frame open: what is drawn can be read back as the device received
// it, vertices already placed by the local matrix.
#include <vector>

#include "platform/render/render_fixture.h"

namespace qel_test {

class RecordedFrame : public Recorded {
 protected:
  void SetUp() override {
    Recorded::SetUp();
    ASSERT_EQ(render.fBeginScene(), 1);
  }

  QEL::QS_TEXTURE* texture(int width, int height) { return render.fTextureCreate(width, height); }

  // The draw calls so far; the batch is flushed first.
  std::vector<const QEL::QS_DEVICE_CALL*> draws() {
    render.Render();
    return rec->fCalls(QEL::QE_CALL::DRAW);
  }

  // Every vertex drawn so far, in order.
  std::vector<QEL::QS_VERTEX3> drawnVertices() {
    std::vector<QEL::QS_VERTEX3> all;
    for (const QEL::QS_DEVICE_CALL* call : draws()) all.insert(all.end(), call->vertices.begin(), call->vertices.end());
    return all;
  }
};

}  // namespace qel_test
