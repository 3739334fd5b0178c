#pragma once
// A device that draws nothing and keeps every call it gets, for tests without a display. Its public
// switches make it fail or refuse where a real device could.
#include <map>
#include <vector>

#include "platform/QRENDER_DEVICE.h"

namespace QEL {

enum class QE_CALL : uint8_t {
  CREATE, RESET, BEGIN_SCENE, END_SCENE, PRESENT, CLEAR, STATE, TRANSFORM, MATERIAL, LIGHT,
  CREATE_TEXTURE, RELEASE_TEXTURE, LOCK, UNLOCK, SET_TEXTURE, CREATE_TARGET, RELEASE_SURFACE,
  SET_TARGET, DRAW, DRAW_POINTS, KEEP_FRAME, SCISSOR,
};

// One recorded call; only the fields of its kind are filled.
struct QS_DEVICE_CALL {
  QE_CALL call{};
  QE_STATE state{};              // STATE
  int32_t value = 0;             // STATE
  QE_TRANSFORM transform{};      // TRANSFORM
  QS_MATRIX4 matrix;             // TRANSFORM
  uint32_t handle = 0;           // textures, surfaces, SET_TEXTURE, SET_TARGET
  int width = 0, height = 0;     // CREATE, RESET, CREATE_TEXTURE, CREATE_TARGET
  bool windowed = true;          // CREATE, RESET
  int light = 0;                 // LIGHT
  bool on = false;               // LIGHT, KEEP_FRAME; SCISSOR: a rectangle was set
  QS_SCISSOR area;               // SCISSOR
  uint32_t flags = 0;            // CLEAR
  QS_COLOR colour{0};            // CLEAR
  float depth = 0;               // CLEAR
  uint8_t stencil = 0;           // CLEAR
  QS_MATRIX4 world, view, projection;  // DRAW, DRAW_POINTS: the transforms in effect
  QE_PRIMITIVE primitive{};      // DRAW
  int primitiveCount = 0;        // DRAW
  std::vector<QS_VERTEX3> vertices;      // DRAW
  std::vector<uint16_t> indices;         // DRAW
  int first = 0;                         // DRAW_POINTS: ring position
  std::vector<QS_POINT_VERTEX> points;   // DRAW_POINTS
};

class QC_REC_DEVICE final : public QC_RENDER_DEVICE {
 public:
  std::vector<QS_DEVICE_CALL> calls;

  bool failCreate = false;
  bool failReset = false;
  bool refuseBegin = false;
  bool failClear = false;
  bool failTextures = false;
  QE_DEVICE_STATUS status = QE_DEVICE_STATUS::READY;
  QS_POINT desktop{1920, 1080};
  std::vector<QS_DISPLAY_MODE> modes;
  QS_DEVICE_CAPS caps{16, true, true};

  // The recorded calls of one kind, in order.
  std::vector<const QS_DEVICE_CALL*> fCalls(QE_CALL kind) const;
  int fCount(QE_CALL kind) const;
  const QS_DEVICE_CALL* fLast(QE_CALL kind) const;
  // The value a state was last set to, or -1 when it never was.
  int32_t fStateValue(QE_STATE state) const;
  // Textures made and not yet released.
  int fLiveTextures() const { return static_cast<int>(m_textures.size()); }
  // The pixels of a live texture, rows packed; empty for an unknown one.
  std::vector<uint8_t> fPixels(QH_TEXTURE texture) const;

  bool fCreate(const QS_PRESENT& present) override;
  bool fReset(const QS_PRESENT& present) override;
  QE_DEVICE_STATUS fTestCooperativeLevel() override { return status; }
  QS_DEVICE_CAPS fGetCaps() const override { return caps; }
  QS_POINT fGetDesktopSize() override { return desktop; }
  std::vector<QS_DISPLAY_MODE> fGetDisplayModes() override { return modes; }

  bool fBeginScene() override;
  void fEndScene() override;
  void fPresent() override;
  bool fClear(uint32_t flags, QS_COLOR colour, float depth, uint8_t stencil) override;

  void fApplyState(QE_STATE state, int32_t value) override;
  void fSetTransform(QE_TRANSFORM kind, const QS_MATRIX4& matrix) override;
  void fSetMaterial(const QS_MATERIAL& material) override;
  void fEnableLight(int index, bool on) override;

  QH_TEXTURE fCreateTexture(int width, int height, QE_FORMAT format, const void* pixels) override;
  void fReleaseTexture(QH_TEXTURE texture) override;
  void* fLockTexture(QH_TEXTURE texture) override;
  bool fUnlockTexture(QH_TEXTURE texture) override;
  void fSetTexture(QH_TEXTURE texture) override;

  bool fCreateTarget(int width, int height, QH_TEXTURE* texture, QH_SURFACE* surface) override;
  void fReleaseSurface(QH_SURFACE surface) override;
  QH_SURFACE fGetBackBuffer() override { return BACK_BUFFER; }
  // The size of the last create or reset.
  QS_POINT fGetBackBufferSize() override { return m_size; }
  void fKeepFrame(bool on) override;
  void fSetScissor(const QS_SCISSOR* area) override;
  void fSetRenderTarget(QH_SURFACE surface) override;

  void fDrawBatch(QE_PRIMITIVE primitive, const QS_VERTEX3* vertices, int vertexCount,
                  const uint16_t* indices, int indexCount, int primitiveCount) override;
  void fDrawPoints(const QS_POINT_VERTEX* points, int first, int count) override;

  static constexpr QH_SURFACE BACK_BUFFER = 0xB0B0;

 private:
  QS_DEVICE_CALL& sRecord(QE_CALL kind);

  std::map<QH_TEXTURE, std::vector<uint8_t>> m_textures;
  std::map<QE_STATE, int32_t> m_states;
  QS_MATRIX4 m_world, m_view, m_projection;
  uint32_t m_nextHandle = 1;
  QS_POINT m_size{1024, 768};
};

}  // namespace QEL
