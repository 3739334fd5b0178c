#pragma once
// The engine's renderer: frame states, one batch of vertices flushed on state, texture, camera, target
// or stencil changes, the cameras and matrices, textures, render targets, stencil masks, debug shapes
// and point sprites. It decides everything and hands the work to a QC_RENDER_DEVICE.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "_src/VORTAN.h"
#include "platform/QCAMERA.h"
#include "platform/QFRAMECACHE.h"
#include "platform/QIMAGE.h"
#include "platform/QRENDER_DEVICE.h"

struct SDL_Window;

namespace QEL {

constexpr int RES_AGAIN = -110;

// Reference value of the stencil masks: 255 after enableStencil.
extern uint8_t ref_z;

class QC_RENDER;

struct QS_TEXTURE {
  QH_TEXTURE texture = 0;  // the device texture
  QS_POINT size;

  QS_TEXTURE() = default;
  QS_TEXTURE(QH_TEXTURE deviceTexture, QS_POINT pixels) : texture(deviceTexture), size(pixels) {}

  operator QS_POINT() const { return size; }
  // The record's own address: the value that travels with _eResourceRelease.
  operator EVENT_VALUE() const { return reinterpret_cast<EVENT_VALUE>(this); }
  int fGetWidth() const { return size.x; }
  int fGetHeight() const { return size.y; }
  // Pixels as QC_RENDER::fTextureWriteData takes them.
  void fWriteData(const void* pixels);
};

struct QS_RENDER_TARGET {
  uint32_t id = 0;
  int width = 0;
  int height = 0;
  QH_TEXTURE texture = 0;
  QS_MATRIX4 view;        // world transform while drawing into the target
  QS_MATRIX4 projection;
  QH_SURFACE surface = 0;
};

// Renderer settings the engine offers; the defaults equal the renderer's own.
struct QS_RENDER_SETTINGS {
  float nearPlane = 0.1f;
  float farPlane = 0;
  bool flag = false;
  int batchCapacity = BATCH_CAPACITY;
  int pointCapacity = POINT_CAPACITY;
};

class QC_RENDER {
 public:
  static QC_RENDER* _context;

  QC_RENDER();
  ~QC_RENDER();
  QC_RENDER(const QC_RENDER&) = delete;
  QC_RENDER& operator=(const QC_RENDER&) = delete;

  // 1 when the device, its buffers and the default texture exist, -1 otherwise. The first form
  // draws with OpenGL on `window`; the second with the given device.
  int fInit(SDL_Window* window, float nearPlane, float farPlane);
  int fInit(std::unique_ptr<QC_RENDER_DEVICE> device, float nearPlane, float farPlane);
  // Frames whose draw list equals the one last shown are not drawn again (QC_FRAME_CACHE). Set before
  // fInit it decides whether the device gets the cache in front of it; afterwards it switches a cache
  // that is there on or off. Off by default.
  void fSetSkipUnchanged(bool on);
  // The cache in front of the device; null when fInit was called with skipping off.
  QC_FRAME_CACHE* fGetFrameCache() const { return m_frameCache; }
  // Nothing when all four equal the current values.
  void fResolutionChange(int width, int height, bool fullScreen, bool stretch);
  bool fIsFullScreen() const { return m_fullScreen; }
  QS_POINT fGetResolution() const { return m_resolution; }

  // 1 a frame has begun; -1 not outside a frame, device lost or clear failed; RES_AGAIN the device was
  // reset now and the frame is skipped; 0 the device refused to begin.
  int fBeginScene();
  // 0 presented; -1 when no frame is open.
  int fEndScene();
  void fSetClearColor(QS_COLOR colour) { m_clearColor = colour; }
  // Colour and depth: the device's result, 0 on success, -1 on failure.
  int fClearScene();
  // 1 on success, -1 on failure.
  int fClearZBuffer();
  int fClearStencil();
  int fSceneClear(bool target, bool stencil, bool depth);

  // Adds one draw to the batch; nothing for a null draw state or a draw larger than the batch.
  void fDraw(const QS_VERTEX3* vertices, QS_TEXTURE* texture, const QS_DRAWSET* drawSet, int vertexCount,
             const uint16_t* indices, int indexCount);
  // Draws at once, with the local matrix applied by the device instead of on the vertices.
  void fDrawNoBatch(const QS_VERTEX3* vertices, QS_TEXTURE* texture, const QS_DRAWSET* drawSet, int vertexCount,
                    const uint16_t* indices, int indexCount);
  // False when the state equals the one last applied.
  bool fSetRenderOptions(const QS_DRAWSET& drawSet);
  // The flush: draws the batch and empties it.
  void Render();

  void fSetScene2D();
  void fSetScene3D();
  // Local matrix for the next draws: the transform's placement alone, its parents left out.
  void fSetLocalTransform(const QS_TRANSFORM3& transform);
  // Build the 3D camera's matrix from the 2D camera's; neither flushes.
  void fSetGlobalTransform(const QS_TRANSFORM3& transform);
  void fAddGlobalTransform(const QS_TRANSFORM3& transform);
  void fMatrixWorldSet(const QS_MATRIX4& matrix);
  // A new camera (the caller's) for that size; 0 means the resolution's.
  QC_CAMERA* fCameraCreate(int width, int height);
  // Flushes and makes the camera current, the 3D camera for null; the projection is not handed again.
  void fCameraEnable(QC_CAMERA* camera);
  // The display's 32-bit modes at least as wide as high at 60 Hz, as width x height.
  void fGetAvailableResolution(std::vector<QS_POINT>& list);
  // Releases the default texture and the device; returns 1.
  int fOnRelease();
  void fMaterialSet(const QS_MATERIAL& material);
  void fLightTurn(int index, bool on);
  void fLightEnable(bool on);
  int fLightSet(const void* light, int index);
  QC_RENDER_DEVICE* sWin32GetDevice() { return m_device.get(); }

  // Textures. A missing or undecodable image gives the default texture.
  QS_TEXTURE* fTextureCreate(int width, int height);
  QS_TEXTURE* fTextureLoad(const char* path);
  QS_TEXTURE* fTextureLoadMemory(const void* bytes, size_t size, const char* name);
  // 1 released; -1 for null, the default texture, or a record this renderer does not hold (nothing
  // is touched then, so a second release of the same record is harmless).
  int fTextureRelease(QS_TEXTURE* texture);
  QS_TEXTURE* fGetDefaultTexture() const { return m_defaultTexture; }
  void* TextureLock(QS_TEXTURE* texture);
  bool TextureUnlock(QS_TEXTURE* texture);
  // Width x height x 4 bytes, rows packed, bytes B, G, R, A for textures made by fTextureCreate.
  void fTextureWriteData(QS_TEXTURE* texture, const void* pixels);

  // Render targets: a w x h picture drawn between fBeginTarget and fEndTarget fills the target.
  QS_RENDER_TARGET* fTargetCreate(int width, int height);
  void fTargetRelease(QS_RENDER_TARGET* target);
  // 1 drawing goes into the target; -1 a frame or target is open, or clearing failed; 0 refused.
  int fBeginTarget(QS_RENDER_TARGET* target);
  // 0; -1 when no target is open.
  int fEndTarget();

  // Stencil masks: what is drawn after enableStencil is the mask, what is drawn after switchBack shows
  // only inside it, until disableStencil.
  void enableStencil(bool flag);
  void switchBack();
  void disableStencil();

  // Untextured debug shapes through the batch, with the identity local matrix.
  void fRenderPoint(int x, int y, QS_COLOR colour, float size);
  void fRenderLine(int x1, int y1, int x2, int y2, QS_COLOR colour);
  void fRenderLine(float x1, float y1, float z1, float x2, float y2, float z2, QS_COLOR colour);
  void fRenderQuad(int x, int y, int width, int height, QS_COLOR colour);

  // Draws the linked particles as points; `count` is not used, the links decide.
  void fDraw(const QS_PARTICLE* first, QS_TEXTURE* texture, const QS_DRAWSET* drawSet, int count);

  // -1: vertex shaders from "shader.txt" are not supported; the device draws with its own shaders.
  int fShaderCompile() { return -1; }

 private:
  int sApplyResolution(int width, int height, bool fullScreen, bool stretch);
  bool sResetDevice();
  void sUpdateStretch();
  void ApplyMatrix();
  void sUpdateProjection();
  void sDrawBatch();
  const QS_MATRIX4* sWorld() const;
  void sBindTexture(QS_TEXTURE* texture, const QS_DRAWSET* drawSet);
  QS_TEXTURE* sRegister(QH_TEXTURE deviceTexture, int width, int height);
  QS_TEXTURE* sTextureFromImage(bool decoded, const QS_IMAGE& image);
  void sDebugLine(float x1, float y1, float z1, float x2, float y2, float z2, QS_COLOR colour);

  QS_DRAWSET m_cachedState;
  QS_TEXTURE* m_cachedTexture = nullptr;
  QS_TEXTURE* m_defaultTexture = nullptr;
  int m_frameState = 1;  // 1 outside a frame, 0 inside a frame, 2 inside a render target
  SDL_Window* m_window = nullptr;
  QS_COLOR m_clearColor{0xFF444444};
  std::unordered_set<QS_TEXTURE*> m_textures;
  std::map<uint32_t, QS_RENDER_TARGET*> m_targets;
  QS_RENDER_TARGET* m_openTarget = nullptr;
  float m_nearPlane = 0.1f;
  float m_farPlane = 0;
  QS_MATRIX4 m_local;
  QS_MATRIX4 m_projection;
  QS_MATRIX4 m_stretchMatrix;
  QC_CAMERA* m_camera = nullptr;
  std::unique_ptr<QC_CAMERA> m_camera3D;
  std::unique_ptr<QC_CAMERA> m_camera2D;
  int m_pointsUsed = 0;
  std::vector<QS_VERTEX3> m_vertices;
  std::vector<uint16_t> m_indices;
  int m_batchVertices = 0;
  int m_batchIndices = 0;
  std::unique_ptr<QC_RENDER_DEVICE> m_device;
  bool m_skipUnchanged = false;
  QC_FRAME_CACHE* m_frameCache = nullptr;  // m_device when it is one
  bool m_deviceMade = false;
  QH_SURFACE m_backBuffer = 0;
  QS_DEVICE_CAPS m_caps;
  QS_PRESENT m_present;
  uint16_t m_nextTargetId = 0;
  bool m_fullScreen = false;
  bool m_stretch = false;
  QS_POINT m_resolution{1024, 768};
  QS_POINT m_desktop{1024, 768};
};

}  // namespace QEL
