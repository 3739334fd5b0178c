#pragma once
// What QC_RENDER asks of the graphics hardware: the states, transforms, textures, targets and draw
// calls it sets. QC_RENDER keeps every decision (batching, state diffs, matrices); a device only
// carries them out. Two devices exist: OpenGL (QGLDEVICE.h) and a recorder for tests (QRECDEVICE.h).
#include <cstdint>
#include <type_traits>
#include <vector>

#include "_src/QCOLOR.h"
#include "_src/QMATRIX.h"
#include "_src/QVERTEX.h"
#include "platform/QPOINT_VERTEX.h"

namespace QEL {

// Vertices of the batch and indices it can hold: 8192 and 8192 x 3 - 6.
constexpr int BATCH_CAPACITY = 8192;
constexpr int BATCH_INDEX_CAPACITY = BATCH_CAPACITY * 3 - 6;
// Vertices of the point-sprite ring, and how many points go to the device in one draw.
constexpr int POINT_CAPACITY = 4096;
constexpr int POINT_CHUNK = 512;

using QH_TEXTURE = uint32_t;  // 0: no texture
using QH_SURFACE = uint32_t;

// Back-buffer setup.
struct QS_PRESENT {
  int width = 1024;
  int height = 768;
  bool windowed = true;
};

enum class QE_DEVICE_STATUS { READY, LOST, NEEDS_RESET };

struct QS_DEVICE_CAPS {
  int maxAnisotropy = 1;
  bool anisotropicMin = false;
  bool anisotropicMag = false;
};

// A 32-bit colour display mode.
struct QS_DISPLAY_MODE {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
};

enum class QE_STATE : uint8_t {
  ALPHA_BLEND,        // 0 or 1
  SRC_BLEND,          // QE_BLEND
  DEST_BLEND,         // QE_BLEND
  DEPTH_TEST,         // 0 or 1
  LIGHTING,           // 0 or 1
  NORMALIZE_NORMALS,  // 0 or 1
  SPECULAR,           // 0 or 1
  POINT_SPRITE,       // 0 or 1: points show the whole texture
  STENCIL_ENABLE,     // 0 or 1
  STENCIL_FUNC,       // QE_COMPARE
  STENCIL_REF,        // 0..255
  STENCIL_PASS,       // QE_STENCIL_OP
  STENCIL_FAIL,       // QE_STENCIL_OP
  MAG_FILTER,         // QE_FILTER, sampler of stage 0
  MIN_FILTER,         // QE_FILTER
  MAX_ANISOTROPY,     // 1..caps
  ADDRESS_U,          // QE_ADDRESS
  ADDRESS_V,          // QE_ADDRESS
  ADDRESS_W,          // QE_ADDRESS
};

enum class QE_BLEND : int32_t { SRC_ALPHA, INV_SRC_ALPHA, ONE };
enum class QE_COMPARE : int32_t { ALWAYS, LESS };
enum class QE_STENCIL_OP : int32_t { KEEP, REPLACE };
enum class QE_FILTER : int32_t { POINT, LINEAR, ANISOTROPIC };
enum class QE_ADDRESS : int32_t { CLAMP, WRAP };

enum class QE_TRANSFORM : uint8_t { WORLD, VIEW, PROJECTION };
enum class QE_PRIMITIVE : uint8_t { POINTS, LINES, TRIANGLES };

// Texel layout: ARGB is the 32-bit value 0xAARRGGBB (bytes B, G, R, A); ABGR holds bytes R, G, B, A.
enum class QE_FORMAT : uint8_t { ARGB, ABGR };

// Clear flags.
constexpr uint32_t CLEAR_TARGET = 1, CLEAR_DEPTH = 2, CLEAR_STENCIL = 4;

// A rectangle of the back buffer in pixels from its top left; right and bottom are outside it.
struct QS_SCISSOR {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const QS_SCISSOR&) const = default;
};

// Lighting material: diffuse, ambient, specular and emissive colours, then the specular power.
struct QS_MATERIAL {
  QS_COLORf diffuse, ambient, specular, emissive;
  float power = 0;
};

class QC_RENDER_DEVICE {
 public:
  virtual ~QC_RENDER_DEVICE() = default;

  // Makes the device for the given back buffer; false when none can be made.
  virtual bool fCreate(const QS_PRESENT& present) = 0;
  // Applies a new back-buffer setup and puts the sampler back to its defaults (point filters,
  // wrapped addresses). Textures, targets and buffers survive it.
  virtual bool fReset(const QS_PRESENT& present) = 0;
  virtual QE_DEVICE_STATUS fTestCooperativeLevel() = 0;
  virtual QS_DEVICE_CAPS fGetCaps() const = 0;
  virtual QS_POINT fGetDesktopSize() = 0;
  // The display's 32-bit colour modes, in the display's order.
  virtual std::vector<QS_DISPLAY_MODE> fGetDisplayModes() = 0;

  virtual bool fBeginScene() = 0;
  virtual void fEndScene() = 0;
  virtual void fPresent() = 0;
  // Shows the kept frame where it changed since the last present, in these rectangles; the rest of the
  // window keeps its picture. A device that cannot show a part shows the whole frame.
  virtual void fPresentAreas(const std::vector<QS_SCISSOR>& areas) {
    (void)areas;
    fPresent();
  }
  // True once after the picture shown was lost or its window changed (uncovered, resized, shown again):
  // the next frame must be shown even when it equals the last one.
  virtual bool fScreenDamaged() { return false; }
  // `flags` is a mix of the CLEAR_ bits.
  virtual bool fClear(uint32_t flags, QS_COLOR colour, float depth, uint8_t stencil) = 0;

  virtual void fApplyState(QE_STATE state, int32_t value) = 0;
  template <class E>
    requires std::is_enum_v<E>
  void fSetState(QE_STATE state, E value) {
    fApplyState(state, static_cast<int32_t>(value));
  }
  void fSetState(QE_STATE state, int32_t value) { fApplyState(state, value); }

  virtual void fSetTransform(QE_TRANSFORM kind, const QS_MATRIX4& matrix) = 0;
  virtual void fSetMaterial(const QS_MATERIAL& material) = 0;
  virtual void fEnableLight(int index, bool on) = 0;

  // A texture of one level; without pixels its texels are transparent black. 0 on failure.
  virtual QH_TEXTURE fCreateTexture(int width, int height, QE_FORMAT format, const void* pixels) = 0;
  virtual void fReleaseTexture(QH_TEXTURE texture) = 0;
  // The whole top level in the texture's own layout, rows packed; null on failure.
  virtual void* fLockTexture(QH_TEXTURE texture) = 0;
  virtual bool fUnlockTexture(QH_TEXTURE texture) = 0;
  // Texture of stage 0; 0 draws with the vertex colours alone.
  virtual void fSetTexture(QH_TEXTURE texture) = 0;

  // A texture that can be drawn into, transparent black, and the surface that redirects drawing to it.
  virtual bool fCreateTarget(int width, int height, QH_TEXTURE* texture, QH_SURFACE* surface) = 0;
  virtual void fReleaseSurface(QH_SURFACE surface) = 0;
  virtual QH_SURFACE fGetBackBuffer() = 0;
  virtual QS_POINT fGetBackBufferSize() = 0;
  // On: the back buffer is an offscreen frame that keeps its pixels from one present to the next and is
  // copied to the window at each present, so a frame may redraw only part of it.
  virtual void fKeepFrame(bool on) = 0;
  // Clears and draws into the back buffer touch only this rectangle; null: the whole buffer.
  virtual void fSetScissor(const QS_SCISSOR* area) = 0;
  // While the frame is kept: copies the back buffer's colours as drawn so far, in place of the copy made
  // before, so that a later frame drawn in part can start from them. False when the device keeps none.
  virtual bool fKeepPrefix() { return false; }
  // Puts the copy's colours back inside the scissor's rectangle.
  virtual void fRestorePrefix() {}
  virtual void fSetRenderTarget(QH_SURFACE surface) = 0;

  // Draws `primitiveCount` primitives from the batch, through its indices when it has some.
  virtual void fDrawBatch(QE_PRIMITIVE primitive, const QS_VERTEX3* vertices, int vertexCount,
                          const uint16_t* indices, int indexCount, int primitiveCount) = 0;
  // Writes `count` points at position `first` of the point ring and draws them.
  virtual void fDrawPoints(const QS_POINT_VERTEX* points, int first, int count) = 0;
};

}  // namespace QEL
