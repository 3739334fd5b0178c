#pragma once
// A device in front of another that holds back a frame's drawing until it is presented, and drops the
// frame when its draw list equals that of the frame last shown: a still screen then costs neither
// rasterising nor a swap. The draw list is every clear, draw and point draw since the last present,
// each with the whole state it depends on (states, transforms, material, lights, render target, bound
// texture and that texture's contents), so drawing into render targets is held and compared too.
// Calls that create, read or free textures and targets go through at once; one that touches something
// a held draw uses first sends the held drawing on, and the frame is then shown whatever it holds.
// While skipping, the device keeps its frame between presents: a frame that differs from the one shown
// only within a few small rectangles of the back buffer is drawn again inside them alone, each with only
// the draws that reach it, and only they are shown: the same pixels as drawing it whole at a fraction of
// the cost.
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/QRENDER_DEVICE.h"

namespace QEL {

// A rectangle in back-buffer pixels, empty until something is added.
struct QS_PIXEL_BOX {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
};

class QC_FRAME_CACHE final : public QC_RENDER_DEVICE {
 public:
  explicit QC_FRAME_CACHE(std::unique_ptr<QC_RENDER_DEVICE> device);

  QC_RENDER_DEVICE* fInner() const { return m_device.get(); }
  // Off: every frame is drawn and shown as it comes (for tests that count frames, and measurements).
  void fSetSkipping(bool on) { m_skipping = on; }
  bool fIsSkipping() const { return m_skipping; }
  // The next frame is drawn and shown whatever it holds.
  void fInvalidate() { m_mustShow = true; }
  // Frames handed to the device's present, and frames dropped as equal to the one shown.
  int fShownFrames() const { return m_shown; }
  int fSkippedFrames() const { return m_skipped; }
  // Frames shown with only the rectangles that changed drawn again.
  int fPartialFrames() const { return m_partial; }

  bool fCreate(const QS_PRESENT& present) override;
  bool fReset(const QS_PRESENT& present) override;
  QE_DEVICE_STATUS fTestCooperativeLevel() override { return m_device->fTestCooperativeLevel(); }
  QS_DEVICE_CAPS fGetCaps() const override { return m_device->fGetCaps(); }
  QS_POINT fGetDesktopSize() override { return m_device->fGetDesktopSize(); }
  std::vector<QS_DISPLAY_MODE> fGetDisplayModes() override { return m_device->fGetDisplayModes(); }
  bool fScreenDamaged() override { return m_device->fScreenDamaged(); }

  // Asks the device to begin; held, and shown at the present, when it does.
  bool fBeginScene() override;
  // Held until the present: they answer true.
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
  QH_SURFACE fGetBackBuffer() override { return m_device->fGetBackBuffer(); }
  QS_POINT fGetBackBufferSize() override { return m_device->fGetBackBufferSize(); }
  // The cache keeps the frame and sets the scissor itself; these send the held drawing on first.
  void fKeepFrame(bool on) override;
  void fSetScissor(const QS_SCISSOR* area) override;
  void fSetRenderTarget(QH_SURFACE surface) override;

  void fDrawBatch(QE_PRIMITIVE primitive, const QS_VERTEX3* vertices, int vertexCount,
                  const uint16_t* indices, int indexCount, int primitiveCount) override;
  void fDrawPoints(const QS_POINT_VERTEX* points, int first, int count) override;

 private:
  static constexpr int STATE_COUNT = static_cast<int>(QE_STATE::ADDRESS_W) + 1;
  static constexpr int LIGHT_COUNT = 8;
  // A state never set since the device was made or reset: whatever the device has stays.
  static constexpr int32_t UNSET = INT32_MIN;

  // Everything a draw depends on besides its vertices.
  struct STATE {
    std::array<int32_t, STATE_COUNT> states;
    std::array<int8_t, LIGHT_COUNT> lights;  // -1 never set, 0 off, 1 on
    QS_MATRIX4 transforms[3];
    QS_MATERIAL material;
    bool materialSet = false;
    QH_TEXTURE texture = 0;
    uint64_t contents = 0;  // the bound texture's contents, as numbered by m_contents
    QH_SURFACE target = 0;

    STATE();
    bool operator==(const STATE& other) const;
  };

  enum class ITEM_KIND : uint8_t { BEGIN, END, CLEAR, DRAW, POINTS };

  struct ITEM {
    ITEM_KIND kind{};
    uint32_t state = 0;     // DRAW, POINTS: index into FRAME::states
    QH_SURFACE target = 0;  // BEGIN, END, CLEAR: all they depend on
    // CLEAR
    uint32_t flags = 0;
    uint32_t colour = 0;
    float depth = 0;
    uint8_t stencil = 0;
    // DRAW: vertices and indices from FRAME's arrays; POINTS: points from FRAME::points
    QE_PRIMITIVE primitive{};
    int primitiveCount = 0;
    uint32_t first = 0, count = 0;
    uint32_t indexFirst = 0, indexCount = 0;
    int ring = 0;  // POINTS: ring position, which changes no pixel and is not compared

    bool operator==(const ITEM& other) const;
  };

  struct FRAME {
    std::vector<ITEM> items;
    std::vector<STATE> states;
    std::vector<QS_VERTEX3> vertices;
    std::vector<uint16_t> indices;
    std::vector<QS_POINT_VERTEX> points;

    void clear();
    bool operator==(const FRAME& other) const;
  };

  ITEM& sAdd(ITEM_KIND kind);
  // The device keeps its frame while skipping; switched between frames.
  void sFollowSkipping();
  // A few rectangles of the back buffer, apart from each other, that hold every difference between the
  // frame and the one shown, when the frame can be shown by drawing them alone again.
  // `first` is the first item that may differ; `early` holds the changes of the items before the kept
  // prefix's end.
  std::optional<std::vector<QS_SCISSOR>> sChangedAreas(size_t& first, std::vector<QS_SCISSOR>& early) const;
  // Grows `box` by where a draw or point draw of `frame` can touch the back buffer; false when that
  // cannot be told.
  bool sDrawBox(const FRAME& frame, const ITEM& item, QS_PIXEL_BOX& box) const;
  static QS_MATRIX4 sTransform(const STATE& state);
  // Draws the frame again inside each area alone, and sends nothing more of it.
  void sPlayAreas(const std::vector<QS_SCISSOR>& areas);
  // The device's prefix holds only colours: the items from `from` on must neither test depth nor stencil.
  bool sPrefixServes(size_t from) const;
  // True when a held item uses the texture or surface.
  bool sHolds(QH_TEXTURE texture, QH_SURFACE surface) const;
  // Sends what is held to the device; the frame is shown at its present.
  void sCommit();
  void sPlay(const ITEM& item);
  void sApply(const STATE& state);
  void sResetShadows();

  std::unique_ptr<QC_RENDER_DEVICE> m_device;
  bool m_skipping = true;
  bool m_mustShow = true;
  bool m_kept = false;  // the device keeps its frame
  bool m_committed = false;  // this frame's items go to the device as they come
  size_t m_played = 0;       // items of this frame already sent
  STATE m_state;             // as the renderer set it
  bool m_stateDirty = true;  // m_state differs from the last entry of m_frame.states
  STATE m_applied;           // as the device has it
  FRAME m_frame, m_shownFrame;
  // Contents numbers: a new one for each texture made or written, never reused.
  std::unordered_map<QH_TEXTURE, uint64_t> m_contents;
  uint64_t m_nextContents = 1;
  std::unordered_map<QH_SURFACE, QH_TEXTURE> m_targetTextures;
  int m_shown = 0;
  int m_skipped = 0;
  int m_partial = 0;
  // The device keeps a copy of a frame up to item m_prefix (0: none): outside m_stale, where earlier items
  // changed since, it equals this frame's up to there, and an area drawn in part starts from it with
  // only the later items. A new one is made when the same draw is the first to change in two frames in
  // a row, at most every PREFIX_PAUSE frames.
  static constexpr int PREFIX_PAUSE = 30;
  size_t m_prefix = 0;
  std::vector<QS_SCISSOR> m_stale;
  size_t m_lastFirst = 0;
  int m_sincePrefix = PREFIX_PAUSE;
};

}  // namespace QEL
