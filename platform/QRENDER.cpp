/*
 * Implements QC_RENDER on top of a QC_RENDER_DEVICE. fInit puts the device in place, optionally
 * behind a QC_FRAME_CACHE, and has sApplyResolution and sResetDevice create it, send the fixed
 * states and view, and build the projection and both cameras. Draws collect in one vertex and
 * index batch. Render flushes that batch whenever the draw state, texture, camera, scene mode,
 * target or stencil setup changes, or when the batch would overflow. m_cachedState mirrors what
 * the device has been told, so fSetRenderOptions sends only differences. m_frameState orders the
 * frame calls: fBeginScene and fBeginTarget need 1, fEndScene needs 0 and fEndTarget needs 2.
 */
#include "platform/QRENDER.h"

#include <cmath>
#include <cstring>

#include "_src/QCONSTS.h"
#include "platform/QAPP.h"
#include "platform/QGLDEVICE.h"

namespace QEL {

// Shared by enableStencil, which sets it to 255, and switchBack, which lowers it by two on each
// call.
uint8_t ref_z = 0;
// Points at the most recently constructed renderer. The destructor clears it only while it still
// points at itself, and QS_TEXTURE::fWriteData does nothing while it is null.
QC_RENDER* QC_RENDER::_context = nullptr;

namespace {

// Left-handed perspective: depth 0 at the near plane, 1 at the far plane, w = view z.
QS_MATRIX4 sPerspectiveLH(float fieldOfView, float aspect, float nearPlane, float farPlane) {
  // ys is the cotangent of half the field of view. x gets ys / aspect, so a wider view shrinks x
  // and the picture keeps its proportions.
  const float ys = 1.0f / std::tan(fieldOfView / 2);
  QS_MATRIX4 m;
  m(0, 0) = ys / aspect;
  m(1, 1) = ys;
  // With near 0.1 and far 100, view z 0.1 gives (0.1 * 100 / 99.9 - 10 / 99.9) / 0.1 = 0, and z
  // 100 gives (10000 / 99.9 - 10 / 99.9) / 100 = 1.
  m(2, 2) = farPlane / (farPlane - nearPlane);
  m(2, 3) = 1;
  m(3, 2) = -nearPlane * farPlane / (farPlane - nearPlane);
  m(3, 3) = 0;
  return m;
}

// Normals and texels are zeroed because the debug shapes are drawn untextured; only position and
// colour carry meaning for them.
QS_VERTEX3 sDebugVertex(float x, float y, float z, QS_COLOR colour) {
  QS_VERTEX3 v;
  v.fSetPos(x, y, z);
  v.nx = v.ny = v.nz = 0;
  v.fSetColor(colour);
  v.fSetTexels(0, 0);
  return v;
}

}  // namespace

void QS_TEXTURE::fWriteData(const void* pixels) {
  if (QC_RENDER::_context) QC_RENDER::_context->fTextureWriteData(this, pixels);
}

// Both buffers are sized once to their capacities and never grow. fDraw writes into them by
// offset, which is why every draw checks its counts against these capacities first.
QC_RENDER::QC_RENDER() : m_vertices(BATCH_CAPACITY), m_indices(BATCH_INDEX_CAPACITY) { _context = this; }

// Deletes every texture record still held, including the default one when fOnRelease has not run,
// and every render target record.
QC_RENDER::~QC_RENDER() {
  for (QS_TEXTURE* texture : m_textures) delete texture;
  for (auto& [id, target] : m_targets) delete target;
  if (_context == this) _context = nullptr;
}

// Keeps the window for error message boxes and builds the OpenGL device on it.
int QC_RENDER::fInit(SDL_Window* window, float nearPlane, float farPlane) {
  m_window = window;
  return fInit(fCreateGlDevice(window), nearPlane, farPlane);
}

int QC_RENDER::fInit(std::unique_ptr<QC_RENDER_DEVICE> device, float nearPlane, float farPlane) {
  m_nearPlane = nearPlane;
  m_farPlane = farPlane;
  if (!device) return -1;
  // The cache owns the real device and is itself owned by m_device. m_frameCache is only a view of
  // it and must be cleared whenever m_device goes.
  if (m_skipUnchanged) {
    auto cache = std::make_unique<QC_FRAME_CACHE>(std::move(device));
    m_frameCache = cache.get();
    device = std::move(cache);
  }
  m_device = std::move(device);
  // The first resolution is applied whatever it is: it is what creates the device.
  sApplyResolution(1024, 768, false, false);
  if (!m_deviceMade) {
    m_device.reset();  // without a device the renderer draws nothing and refuses every frame
    m_frameCache = nullptr;
    return -1;
  }
  // Image loads fall back to this texture, so init fails without it.
  m_defaultTexture = fTextureCreate(16, 16);
  if (!m_defaultTexture) return -1;
  // Selects the 2D camera that ApplyMatrix created during the reset, and hands the projection to
  // the device.
  fSetScene2D();
  return 1;  // the devices never cull, so nothing mirrored disappears
}

void QC_RENDER::fSetSkipUnchanged(bool on) {
  m_skipUnchanged = on;
  if (m_frameCache) m_frameCache->fSetSkipping(on);
}

void QC_RENDER::fResolutionChange(int width, int height, bool fullScreen, bool stretch) {
  if (width == m_resolution.x && height == m_resolution.y && fullScreen == m_fullScreen && stretch == m_stretch)
    return;
  sApplyResolution(width, height, fullScreen, stretch);
}

// Windowed mode presents at the requested size. Full screen with stretch takes the desktop size
// for the back buffer while m_resolution keeps the requested one, for sUpdateStretch to scale.
// Full screen without stretch leaves m_desktop as it was.
int QC_RENDER::sApplyResolution(int width, int height, bool fullScreen, bool stretch) {
  m_fullScreen = fullScreen;
  m_stretch = stretch;
  m_present.windowed = !fullScreen;
  m_present.width = width;
  m_present.height = height;
  m_resolution = {width, height};
  if (!fullScreen) {
    m_desktop = m_resolution;
  } else if (stretch && m_device) {
    const QS_POINT desktop = m_device->fGetDesktopSize();
    // A desktop size of 0 on either axis falls back to the requested resolution, which makes the
    // stretch the identity.
    m_desktop = desktop.x > 0 && desktop.y > 0 ? desktop : m_resolution;
    m_present.width = m_desktop.x;
    m_present.height = m_desktop.y;
  }
  return sResetDevice() ? 1 : -1;
}

// OpenGL loses nothing on a reset: the device keeps its textures, targets and buffers, so a reset is a
// new back-buffer setup plus the states and matrices below. A device that reports NEEDS_RESET (only
// the recorder can) gets the same treatment from fBeginScene.
bool QC_RENDER::sResetDevice() {
  if (!m_device) return false;
  // The first successful call creates the device and later calls reset it. A failed create leaves
  // m_deviceMade false, which fInit checks.
  if (m_deviceMade) {
    if (!m_device->fReset(m_present)) return false;
  } else {
    if (!m_device->fCreate(m_present)) return false;
    m_deviceMade = true;
    m_caps = m_device->fGetCaps();
    // Mipmaps never exist; points are sized in pixels, at least one.
    m_device->fSetState(QE_STATE::MAX_ANISOTROPY, m_caps.maxAnisotropy);
  }
  // Any pending batch is dropped rather than drawn.
  m_batchVertices = m_batchIndices = 0;

  // The cache is emptied, then given blend on and 2D so it agrees with the blend states sent just
  // below. A draw set that differs then sends only its differences, and one that is not 2D
  // switches to the 3D camera.
  m_cachedState.fDrop();
  m_cachedState.blend = 1;
  m_cachedState.is2D = 1;
  m_device->fSetState(QE_STATE::DEPTH_TEST, 0);
  m_device->fSetState(QE_STATE::LIGHTING, 0);
  m_device->fSetState(QE_STATE::ALPHA_BLEND, 1);
  m_device->fSetState(QE_STATE::SRC_BLEND, QE_BLEND::SRC_ALPHA);
  m_device->fSetState(QE_STATE::DEST_BLEND, QE_BLEND::INV_SRC_ALPHA);

  // Yaw pi, pitch 0, roll pi: y and z flip.
  QS_MATRIX4 view;
  QS_MATRIX4::fRotate(&view, 0, sfPI, sfPI);
  m_device->fSetTransform(QE_TRANSFORM::VIEW, view);

  // Fetched on each reset because fEndTarget and a failed fBeginTarget send drawing back to this
  // handle.
  m_backBuffer = m_device->fGetBackBuffer();
  // The stretch must come before ApplyMatrix, since the projection is built from it.
  sUpdateStretch();
  ApplyMatrix();
  return true;
}

void QC_RENDER::sUpdateStretch() {
  m_stretchMatrix.fIdentity();
  if (!m_stretch || m_resolution == m_desktop || m_resolution.x <= 0 || m_resolution.y <= 0) return;
  // For 1024 x 768 stretched to 1920 x 1080: sx is 1.875 and sy is 1.40625. x is scaled by 1.40625
  // / 1.875 = 0.75, so the picture keeps 4:3 inside the wider screen.
  const float sx = static_cast<float>(m_desktop.x) / static_cast<float>(m_resolution.x);
  const float sy = static_cast<float>(m_desktop.y) / static_cast<float>(m_resolution.y);
  if (sx > sy) m_stretchMatrix(0, 0) = sy / sx;
  if (sy > sx) m_stretchMatrix(1, 1) = sx / sy;
}

void QC_RENDER::ApplyMatrix() {
  // The aspect uses the size plus one: 1024 x 768 gives 1025 / 769, about 1.3329.
  const float w = static_cast<float>(m_resolution.x + 1);
  const float h = static_cast<float>(m_resolution.y + 1);
  // A far plane of 0 is replaced here by h / tan(sfPI8). The value is kept for later resets and
  // for fTargetCreate.
  if (m_farPlane == 0) m_farPlane = 2 * (h / 2) / std::tan(sfPI8);
  // The projection first, then the stretch (A * B applies B first).
  m_projection = m_stretchMatrix * sPerspectiveLH(sfPI4, w / h, 0.1f, m_farPlane);
  // The first call creates both cameras. Later calls resize them in place, so m_camera, which may
  // point at either, stays valid.
  if (!m_camera2D) {
    m_camera2D.reset(fCameraCreate(m_resolution.x, m_resolution.y));
    m_camera3D.reset(fCameraCreate(m_resolution.x, m_resolution.y));
  } else {
    m_camera2D->fReset(static_cast<float>(m_resolution.x), static_cast<float>(m_resolution.y));
    m_camera3D->fReset(static_cast<float>(m_resolution.x), static_cast<float>(m_resolution.y));
  }
  sUpdateProjection();
}

void QC_RENDER::sUpdateProjection() {
  // Hands the device the projection of the open target if there is one, otherwise the screen's
  // projection.
  if (m_device)
    m_device->fSetTransform(QE_TRANSFORM::PROJECTION, m_openTarget ? m_openTarget->projection : m_projection);
}

int QC_RENDER::fBeginScene() {
  if (m_frameState != 1 || !m_device || !m_deviceMade) return -1;
  switch (m_device->fTestCooperativeLevel()) {
    case QE_DEVICE_STATUS::LOST:
      return -1;
    case QE_DEVICE_STATUS::NEEDS_RESET:
      // The reset's result is not checked. The frame is skipped either way and m_frameState stays
      // 1, so the caller can begin again.
      sResetDevice();
      return RES_AGAIN;
    case QE_DEVICE_STATUS::READY:
      break;
  }
  if (!m_device->fBeginScene()) return 0;
  // A failed clear returns -1 with m_frameState still 1, so fEndScene refuses this frame.
  if (fClearScene() != 0) return -1;
  m_frameState = 0;
  return 1;
}

int QC_RENDER::fEndScene() {
  if (m_frameState != 0 || !m_device) return -1;
  // The flush comes before the device ends the scene, so the last draws land in the presented
  // frame.
  Render();
  m_device->fEndScene();
  m_device->fPresent();
  m_frameState = 1;
  return 0;
}

int QC_RENDER::fClearScene() {
  // Depth 1 is the far end of the range sPerspectiveLH produces, and the stencil goes to 0.
  return m_device && m_device->fClear(CLEAR_TARGET | CLEAR_DEPTH, m_clearColor, 1.0f, 0) ? 0 : -1;
}

int QC_RENDER::fClearZBuffer() { return fSceneClear(false, false, true); }

int QC_RENDER::fClearStencil() { return fSceneClear(false, true, false); }

int QC_RENDER::fSceneClear(bool target, bool stencil, bool depth) {
  const uint32_t flags = (target ? CLEAR_TARGET : 0) | (stencil ? CLEAR_STENCIL : 0) | (depth ? CLEAR_DEPTH : 0);
  return m_device && m_device->fClear(flags, m_clearColor, 1.0f, 0) ? 1 : -1;
}

void QC_RENDER::sBindTexture(QS_TEXTURE* texture, const QS_DRAWSET* drawSet) {
  // Binds only when the draw set asks for texturing and a texture is given. Otherwise it unbinds,
  // and m_cachedTexture becomes null; fDraw compares the next texture against that.
  if (drawSet->texture && texture) {
    m_device->fSetTexture(texture->texture);
    m_cachedTexture = texture;
  } else {
    m_device->fSetTexture(0);
    m_cachedTexture = nullptr;
  }
}

void QC_RENDER::fDraw(const QS_VERTEX3* vertices, QS_TEXTURE* texture, const QS_DRAWSET* drawSet, int vertexCount,
                      const uint16_t* indices, int indexCount) {
  if (!drawSet || !m_device) return;
  // A draw the batch could never hold is refused rather than written past its end.
  if (vertexCount < 0 || vertexCount > BATCH_CAPACITY || (vertexCount > 0 && !vertices)) return;
  if (!indices) indexCount = 0;
  if (indexCount < 0 || indexCount > BATCH_INDEX_CAPACITY) return;

  // Render must run before the new texture and state go out, so the pending batch is drawn with
  // the state it was built under. For example, a draw with a different texture flushes the old
  // batch first.
  if (*drawSet != m_cachedState || texture != m_cachedTexture || m_batchVertices + vertexCount > BATCH_CAPACITY ||
      m_batchIndices + indexCount > BATCH_INDEX_CAPACITY) {
    Render();
    sBindTexture(texture, drawSet);
    fSetRenderOptions(*drawSet);
  }
  // m_local is applied on the CPU while copying, so one batch can mix draws with different local
  // matrices.
  QS_VERTEX3* out = m_vertices.data() + m_batchVertices;
  for (int i = 0; i < vertexCount; ++i) {
    out[i] = vertices[i];
    out[i].fApplyMatrix(m_local);
  }
  uint16_t* outIndex = m_indices.data() + m_batchIndices;
  // Indices are shifted past the vertices already batched: with 4 there, a quad's {0,1,2,2,3,0}
  // becomes {4,5,6,6,7,4}.
  for (int i = 0; i < indexCount; ++i) outIndex[i] = static_cast<uint16_t>(indices[i] + m_batchVertices);
  m_batchIndices += indexCount;
  m_batchVertices += vertexCount;
}

void QC_RENDER::fDrawNoBatch(const QS_VERTEX3* vertices, QS_TEXTURE* texture, const QS_DRAWSET* drawSet,
                             int vertexCount, const uint16_t* indices, int indexCount) {
  if (!drawSet || !m_device) return;
  if (vertexCount < 0 || vertexCount > BATCH_CAPACITY || (vertexCount > 0 && !vertices)) return;
  if (!indices) indexCount = 0;
  if (indexCount < 0 || indexCount > BATCH_INDEX_CAPACITY) return;
  // After the flush the buffers are empty, so the copy starts at 0 and the indices need no offset.
  Render();
  sBindTexture(texture, drawSet);
  fSetRenderOptions(*drawSet);
  std::copy(vertices, vertices + vertexCount, m_vertices.begin());
  std::copy(indices, indices + indexCount, m_indices.begin());
  m_batchVertices = vertexCount;
  m_batchIndices = indexCount;
  const QS_MATRIX4* world = sWorld();
  const QS_MATRIX4 camera = world ? *world : QS_MATRIX4();
  // The local matrix first, then the camera (A * B applies B first).
  m_device->fSetTransform(QE_TRANSFORM::WORLD, camera * m_local);
  sDrawBatch();
  // Resets the world to the camera alone, as Render would set it, so later flushes and draws see
  // the plain camera.
  m_device->fSetTransform(QE_TRANSFORM::WORLD, camera);
}

// While a target is open its own view stands in for the camera, so a w x h picture fills the target.
const QS_MATRIX4* QC_RENDER::sWorld() const {
  if (m_openTarget) return &m_openTarget->view;
  // Null when no camera is set; Render then leaves the device's world as it was.
  return m_camera ? &m_camera->fGetMatrix() : nullptr;
}

void QC_RENDER::Render() {
  // An empty batch does nothing, so the many flushes on state changes are cheap.
  if (m_batchVertices == 0 || !m_device) return;
  if (const QS_MATRIX4* world = sWorld()) m_device->fSetTransform(QE_TRANSFORM::WORLD, *world);
  sDrawBatch();
}

void QC_RENDER::sDrawBatch() {
  // The index count when indexed, else the vertex count: 6 triangle indices make 2 primitives, and
  // 8 line vertices make 4.
  const int count = m_batchIndices > 0 ? m_batchIndices : m_batchVertices;
  QE_PRIMITIVE primitive = QE_PRIMITIVE::POINTS;
  int primitives = count;
  switch (m_cachedState.primitive) {
    case 2:
      primitive = QE_PRIMITIVE::TRIANGLES;
      primitives = count / 3;
      break;
    case 1:
      primitive = QE_PRIMITIVE::LINES;
      primitives = count / 2;
      break;
    case 0:
    // Both go out as points, one per vertex or index. Type 3 differs only by the POINT_SPRITE
    // state that fSetRenderOptions sends.
    case 3:
      break;
    default:
      primitives = -1;  // no such primitive: the batch is dropped
      break;
  }
  if (primitives >= 0)
    m_device->fDrawBatch(primitive, m_vertices.data(), m_batchVertices, m_batchIndices > 0 ? m_indices.data() : nullptr,
                         m_batchIndices, primitives);
  // The batch is emptied even when it was dropped.
  m_batchVertices = m_batchIndices = 0;
}

bool QC_RENDER::fSetRenderOptions(const QS_DRAWSET& drawSet) {
  if (!m_device || drawSet == m_cachedState) return false;
  const QS_DRAWSET& old = m_cachedState;
  // The no-blend flag wins over the blend flag whenever either changes, so the device always
  // blends exactly when the key says blend and not no-blend.
  if (drawSet.noBlend != old.noBlend || drawSet.blend != old.blend)
    m_device->fSetState(QE_STATE::ALPHA_BLEND, drawSet.blend && !drawSet.noBlend);
  if (drawSet.additive != old.additive)
    m_device->fSetState(QE_STATE::DEST_BLEND, drawSet.additive ? QE_BLEND::ONE : QE_BLEND::INV_SRC_ALPHA);
  if (drawSet.filter != old.filter) {
    switch (drawSet.filter) {
      case 2:
        m_device->fSetState(QE_STATE::MAG_FILTER, QE_FILTER::LINEAR);
        m_device->fSetState(QE_STATE::MIN_FILTER, QE_FILTER::LINEAR);
        break;
      case 3:
        // Anisotropic filtering is used per direction only when the caps report it; otherwise
        // linear.
        m_device->fSetState(QE_STATE::MAG_FILTER, m_caps.anisotropicMag ? QE_FILTER::ANISOTROPIC : QE_FILTER::LINEAR);
        m_device->fSetState(QE_STATE::MIN_FILTER, m_caps.anisotropicMin ? QE_FILTER::ANISOTROPIC : QE_FILTER::LINEAR);
        break;
      case 0:
      case 1:
        // Filters 0 and 1 both mean point filtering. It is sent only when leaving 2 or 3, so
        // moving between 0 and 1 sends nothing.
        if (old.filter > 1) {
          m_device->fSetState(QE_STATE::MAG_FILTER, QE_FILTER::POINT);
          m_device->fSetState(QE_STATE::MIN_FILTER, QE_FILTER::POINT);
        }
        break;
      default:
        break;
    }
  }
  if (drawSet.depth != old.depth) m_device->fSetState(QE_STATE::DEPTH_TEST, drawSet.depth ? 1 : 0);
  if (drawSet.lighting != old.lighting) {
    m_device->fSetState(QE_STATE::LIGHTING, drawSet.lighting ? 1 : 0);
    // Whenever lighting toggles, in either direction, normalization is sent off and specular on.
    m_device->fSetState(QE_STATE::NORMALIZE_NORMALS, 0);
    m_device->fSetState(QE_STATE::SPECULAR, 1);
  }
  if (drawSet.primitive != old.primitive) m_device->fSetState(QE_STATE::POINT_SPRITE, drawSet.primitive == 3 ? 1 : 0);
  // Swaps the current camera and the projection handed to the device.
  if (drawSet.is2D != old.is2D) drawSet.is2D ? fSetScene2D() : fSetScene3D();

  const QE_ADDRESS clamp = QE_ADDRESS::CLAMP, wrap = QE_ADDRESS::WRAP;
  auto address = [this](QE_ADDRESS u, QE_ADDRESS v, QE_ADDRESS w) {
    m_device->fSetState(QE_STATE::ADDRESS_U, u);
    m_device->fSetState(QE_STATE::ADDRESS_V, v);
    m_device->fSetState(QE_STATE::ADDRESS_W, w);
  };
  // Address modes are resent on every applied change, not only when addressMode differs. A value
  // outside 0 to 3 leaves the device as it was.
  switch (drawSet.addressMode) {
    case 0: address(clamp, clamp, clamp); break;
    case 1: address(wrap, clamp, wrap); break;
    case 2: address(clamp, wrap, wrap); break;
    case 3: address(wrap, wrap, wrap); break;
    default: break;
  }
  // Stored last, so the next comparison is against what the device now holds.
  m_cachedState = drawSet;
  return true;
}

void QC_RENDER::fSetScene2D() {
  // The flush comes first so pending draws keep the old camera.
  Render();
  m_camera = m_camera2D.get();
  sUpdateProjection();
}

void QC_RENDER::fSetScene3D() {
  Render();
  m_camera = m_camera3D.get();
  sUpdateProjection();
}

void QC_RENDER::fSetLocalTransform(const QS_TRANSFORM3& transform) {
  // Rebuilt from the identity on each call, so transforms never accumulate. It affects later fDraw
  // vertices, not those already batched.
  m_local.fIdentity();
  QS_MATRIX4::fApplyTransform(&m_local, &transform);
}

void QC_RENDER::fSetGlobalTransform(const QS_TRANSFORM3& transform) {
  // Checking m_camera2D suffices because ApplyMatrix creates both cameras together. The 3D matrix
  // starts as a copy of the 2D one, gets fApplyTransform, then fAddGlobalTransform's steps on top.
  if (!m_camera2D) return;
  QS_MATRIX4& matrix = m_camera3D->fGetMatrix();
  matrix = m_camera2D->fGetMatrix();
  QS_MATRIX4::fApplyTransform(&matrix, &transform);
  fAddGlobalTransform(transform);
}

void QC_RENDER::fAddGlobalTransform(const QS_TRANSFORM3& transform) {
  if (!m_camera3D) return;
  QS_MATRIX4* matrix = &m_camera3D->fGetMatrix();
  // z is not scaled. The last step moves by minus the hot point, all applied in place to the 3D
  // camera's matrix.
  QS_MATRIX4::fScale(matrix, transform.scale.x, transform.scale.y, 1);
  QS_MATRIX4::fTranslate(matrix, transform.position.x, transform.position.y, 0);
  QS_MATRIX4::fRotate(matrix, transform.rotation.x, transform.rotation.y, transform.rotation.z);
  QS_MATRIX4::fTranslate(matrix, -transform.hot.x, -transform.hot.y, 0);
}

void QC_RENDER::fMatrixWorldSet(const QS_MATRIX4& matrix) {
  // Goes straight to the device. The next flush replaces it with sWorld's matrix when sWorld gives
  // one.
  if (m_device) m_device->fSetTransform(QE_TRANSFORM::WORLD, matrix);
}

QC_CAMERA* QC_RENDER::fCameraCreate(int width, int height) {
  // The caller owns the returned camera.
  return new QC_CAMERA(static_cast<float>(width ? width : m_resolution.x),
                       static_cast<float>(height ? height : m_resolution.y));
}

void QC_RENDER::fCameraEnable(QC_CAMERA* camera) {
  Render();
  // Null falls back to the 3D camera.
  m_camera = camera ? camera : m_camera3D.get();
}

void QC_RENDER::fGetAvailableResolution(std::vector<QS_POINT>& list) {
  list.clear();
  if (!m_device) return;
  for (const QS_DISPLAY_MODE& mode : m_device->fGetDisplayModes())
    if (mode.width >= mode.height && mode.refreshRate == 60) list.push_back({mode.width, mode.height});
}

int QC_RENDER::fOnRelease() {
  Render();
  if (m_defaultTexture) {
    // Only the default texture is released here. Other records stay in m_textures until
    // fTextureRelease or the destructor deletes them.
    if (m_device) m_device->fReleaseTexture(m_defaultTexture->texture);
    m_textures.erase(m_defaultTexture);
    if (m_cachedTexture == m_defaultTexture) m_cachedTexture = nullptr;
    delete m_defaultTexture;
    m_defaultTexture = nullptr;
  }
  m_device.reset();
  // m_frameCache pointed into the device just destroyed.
  m_frameCache = nullptr;
  // A later fInit therefore creates a new device instead of resetting this one.
  m_deviceMade = false;
  return 1;
}

void QC_RENDER::fMaterialSet(const QS_MATERIAL& material) {
  if (m_device) m_device->fSetMaterial(material);
}

void QC_RENDER::fLightTurn(int index, bool on) {
  if (m_device) m_device->fEnableLight(index, on);
}

void QC_RENDER::fLightEnable(bool on) {
  if (m_device) m_device->fSetState(QE_STATE::LIGHTING, on ? 1 : 0);
}

// The light is accepted and ignored; the result is always 1.
int QC_RENDER::fLightSet(const void*, int) { return 1; }

// ---- textures

QS_TEXTURE* QC_RENDER::sRegister(QH_TEXTURE deviceTexture, int width, int height) {
  // The record belongs to the renderer through m_textures. A device handle of 0 is allowed and
  // marks a record with no device texture.
  auto* record = new QS_TEXTURE(deviceTexture, {width, height});
  m_textures.insert(record);
  return record;
}

QS_TEXTURE* QC_RENDER::fTextureCreate(int width, int height) {
  if (!m_device || !m_deviceMade) return nullptr;
  // Made without initial pixels. On failure it returns null rather than the default texture,
  // unlike the loaders.
  const QH_TEXTURE texture = m_device->fCreateTexture(width, height, QE_FORMAT::ARGB, nullptr);
  return texture ? sRegister(texture, width, height) : nullptr;
}

QS_TEXTURE* QC_RENDER::fTextureLoad(const char* path) {
  QS_IMAGE image;
  const bool decoded = fDecodeImageFile(path, image);
  return sTextureFromImage(decoded, image);
}

QS_TEXTURE* QC_RENDER::fTextureLoadMemory(const void* bytes, size_t size, const char*) {
  QS_IMAGE image;
  const bool decoded = fDecodeImage(bytes, size, image);
  return sTextureFromImage(decoded, image);
}

QS_TEXTURE* QC_RENDER::sTextureFromImage(bool decoded, const QS_IMAGE& image) {
  if (decoded && m_device && m_deviceMade) {
    const QH_TEXTURE texture = m_device->fCreateTexture(image.width, image.height, QE_FORMAT::ABGR, image.pixels.data());
    if (texture) return sRegister(texture, image.width, image.height);
  }
  // A decode failure and a device failure both end here.
  if (m_defaultTexture) return m_defaultTexture;
  QC_APP::fShowMessageBox("error", "defaultTexture not exist!!!", m_window);
  // A 0 x 0 record without a device texture: it draws untextured and releases like any other.
  return sRegister(0, 0, 0);
}

int QC_RENDER::fTextureRelease(QS_TEXTURE* texture) {
  if (!texture || texture == m_defaultTexture) return -1;
  auto it = m_textures.find(texture);
  if (it == m_textures.end()) return -1;
  if (m_cachedTexture == texture) {
    // The device holds no reference to a bound texture: draws still waiting for it go out first.
    Render();
    if (m_device) m_device->fSetTexture(0);
    m_cachedTexture = nullptr;
  }
  // A record with handle 0 has no device texture to release.
  if (m_device && texture->texture) m_device->fReleaseTexture(texture->texture);
  m_textures.erase(it);
  delete texture;
  return 1;
}

void* QC_RENDER::TextureLock(QS_TEXTURE* texture) {
  // Null for a record without a device texture and when there is no device.
  if (!texture || !texture->texture || !m_device) return nullptr;
  return m_device->fLockTexture(texture->texture);
}

bool QC_RENDER::TextureUnlock(QS_TEXTURE* texture) {
  if (!texture || !texture->texture || !m_device) return false;
  return m_device->fUnlockTexture(texture->texture);
}

void QC_RENDER::fTextureWriteData(QS_TEXTURE* texture, const void* pixels) {
  if (!pixels) return;
  void* texels = TextureLock(texture);
  if (!texels) return;
  // The byte count comes from the record's size: the 16 x 16 default texture takes 16 * 16 * 4 =
  // 1024 bytes. A failed lock writes nothing.
  std::memcpy(texels, pixels, static_cast<size_t>(texture->size.x) * static_cast<size_t>(texture->size.y) * 4);
  TextureUnlock(texture);
}

// ---- render targets

QS_RENDER_TARGET* QC_RENDER::fTargetCreate(int width, int height) {
  // The size checks keep the aspect division below finite. m_deviceMade means ApplyMatrix has run,
  // so a far plane of 0 given to fInit has already been replaced.
  if (!m_device || !m_deviceMade || width <= 0 || height <= 0) return nullptr;
  QH_TEXTURE texture = 0;
  QH_SURFACE surface = 0;
  if (!m_device->fCreateTarget(width, height, &texture, &surface)) return nullptr;
  auto* target = new QS_RENDER_TARGET;
  // Ids count up from 0 and key m_targets.
  target->id = m_nextTargetId++;
  target->width = width;
  target->height = height;
  target->texture = texture;
  target->surface = surface;
  target->projection = sPerspectiveLH(sfPI4, static_cast<float>(width) / static_cast<float>(height), m_nearPlane,
                                      m_farPlane);
  // A temporary camera of the target's size gives the view that makes a w x h picture fill the
  // target.
  target->view = QC_CAMERA(static_cast<float>(width), static_cast<float>(height)).fGetMatrix();
  m_targets[target->id] = target;
  return target;
}

void QC_RENDER::fTargetRelease(QS_RENDER_TARGET* target) {
  if (!target) return;
  // Ending the target first sends drawing back to the back buffer before its surface is released.
  if (target == m_openTarget) fEndTarget();
  m_targets.erase(target->id);
  if (m_device) {
    m_device->fReleaseSurface(target->surface);
    m_device->fReleaseTexture(target->texture);
  }
  delete target;
}

int QC_RENDER::fBeginTarget(QS_RENDER_TARGET* target) {
  // Targets open only outside a screen frame, that is between fEndScene and the next fBeginScene.
  if (m_frameState != 1 || !target || !m_device || !m_deviceMade) return -1;
  m_device->fSetRenderTarget(target->surface);
  m_device->fSetTransform(QE_TRANSFORM::PROJECTION, target->projection);
  m_device->fSetTransform(QE_TRANSFORM::WORLD, target->view);
  // The local matrix is reset to the identity and stays so after fEndTarget.
  m_local.fIdentity();
  int result = 1;
  if (!m_device->fBeginScene())
    result = 0;
  else if (!m_device->fClear(CLEAR_TARGET | CLEAR_DEPTH, QS_COLOR(0x00000000), 1.0f, 0))
    result = -1;
  if (result != 1) {
    // Drawing goes back to the screen, so the next frame does not land in the target.
    m_device->fSetRenderTarget(m_backBuffer);
    sUpdateProjection();
    return result;
  }
  m_openTarget = target;
  m_frameState = 2;
  return 1;
}

int QC_RENDER::fEndTarget() {
  if (m_frameState != 2 || !m_device) return -1;
  // The flush runs while the target is still open, so sWorld gives the target's view.
  Render();
  m_openTarget = nullptr;
  m_device->fSetRenderTarget(m_backBuffer);
  sUpdateProjection();
  if (m_camera) m_device->fSetTransform(QE_TRANSFORM::WORLD, m_camera->fGetMatrix());
  // The device scene ends without a present; only fEndScene presents.
  m_device->fEndScene();
  m_frameState = 1;
  return 0;
}

// ---- stencil masks

void QC_RENDER::enableStencil(bool) {
  if (!m_device) return;
  // The flush keeps earlier draws unmasked. After the clear to 0, every draw passes and writes 255
  // where it covers: that is the mask.
  Render();
  m_device->fClear(CLEAR_STENCIL, m_clearColor, 1.0f, 0);
  m_device->fSetState(QE_STATE::STENCIL_ENABLE, 1);
  ref_z = 255;
  m_device->fSetState(QE_STATE::STENCIL_FUNC, QE_COMPARE::ALWAYS);
  m_device->fSetState(QE_STATE::STENCIL_REF, ref_z);
  m_device->fSetState(QE_STATE::STENCIL_PASS, QE_STENCIL_OP::REPLACE);
}

void QC_RENDER::switchBack() {
  if (!m_device) return;
  Render();
  --ref_z;
  // LESS with 254 passes only where 254 is less than the stored value, that is where the mask
  // wrote 255.
  m_device->fSetState(QE_STATE::STENCIL_FUNC, QE_COMPARE::LESS);
  m_device->fSetState(QE_STATE::STENCIL_REF, ref_z);
  // ref_z is left at 253, one below the value the device holds. The device only sees a new value
  // on the next switchBack.
  --ref_z;
  // Pixels outside the mask that fail take 254, which still fails this test.
  m_device->fSetState(QE_STATE::STENCIL_FAIL, QE_STENCIL_OP::REPLACE);
  // Drawing inside the mask leaves it as it is, so overlapping draws all show inside it.
  m_device->fSetState(QE_STATE::STENCIL_PASS, QE_STENCIL_OP::KEEP);
}

void QC_RENDER::disableStencil() {
  if (!m_device) return;
  // The flush comes first so the masked draws stay masked.
  Render();
  m_device->fSetState(QE_STATE::STENCIL_ENABLE, 0);
}

// ---- debug shapes

void QC_RENDER::fRenderPoint(int x, int y, QS_COLOR colour, float size) {
  static const uint16_t indices[] = {0, 1, 2, 2, 3, 0};
  QS_DRAWSET drawSet;
  drawSet.primitive = 2;
  const float left = static_cast<float>(x), top = static_cast<float>(y);
  // Two triangles cover the square from (x, y) to (x + size, y + size) at z 1.
  const QS_VERTEX3 vertices[] = {sDebugVertex(left, top, 1, colour), sDebugVertex(left + size, top, 1, colour),
                                 sDebugVertex(left + size, top + size, 1, colour),
                                 sDebugVertex(left, top + size, 1, colour)};
  // The identity stays in m_local for later draws until fSetLocalTransform sets it again.
  m_local.fIdentity();
  fDraw(vertices, nullptr, &drawSet, 4, indices, 6);
}

void QC_RENDER::fRenderLine(int x1, int y1, int x2, int y2, QS_COLOR colour) {
  fRenderLine(static_cast<float>(x1), static_cast<float>(y1), 1.0f, static_cast<float>(x2), static_cast<float>(y2),
              1.0f, colour);
}

void QC_RENDER::fRenderLine(float x1, float y1, float z1, float x2, float y2, float z2, QS_COLOR colour) {
  static const uint16_t indices[] = {0, 1};
  QS_DRAWSET drawSet;
  drawSet.primitive = 1;
  const QS_VERTEX3 vertices[] = {sDebugVertex(x1, y1, z1, colour), sDebugVertex(x2, y2, z2, colour)};
  m_local.fIdentity();
  fDraw(vertices, nullptr, &drawSet, 2, indices, 2);
}

void QC_RENDER::fRenderQuad(int x, int y, int width, int height, QS_COLOR colour) {
  // All four lines use equal draw sets and no texture, so unless something flushes between them
  // they join one batch of 8 vertices and 8 indices, drawn as 4 lines.
  fRenderLine(x, y, x + width, y, colour);
  fRenderLine(x + width, y, x + width, y + height, colour);
  fRenderLine(x + width, y + height, x, y + height, colour);
  fRenderLine(x, y + height, x, y, colour);
}

// ---- point sprites

void QC_RENDER::fDraw(const QS_PARTICLE* first, QS_TEXTURE* texture, const QS_DRAWSET* drawSet, int) {
  // The batch is flushed first, so it draws before the points and under its own state.
  Render();
  if (!first || !m_device) return;
  if (drawSet) fSetRenderOptions(*drawSet);
  // Bound for these points only: the batch's cached texture stays as it was.
  m_device->fSetTexture(drawSet && drawSet->texture && texture ? texture->texture : 0);
  // The camera as at a flush, so the points do not depend on whether a batch went out before them.
  if (const QS_MATRIX4* world = sWorld()) m_device->fSetTransform(QE_TRANSFORM::WORLD, *world);

  // m_pointsUsed is the next position in a ring of POINT_CAPACITY slots. A position left at or
  // past the end by the previous call starts over at 0.
  if (m_pointsUsed >= POINT_CAPACITY) m_pointsUsed = 0;
  QS_POINT_VERTEX chunk[POINT_CHUNK];
  int filled = 0;
  for (const QS_PARTICLE* particle = first; particle; particle = particle->next) {
    chunk[filled] = particle->vertex;
    chunk[filled].fApplyMatrix(m_local);
    // With C = POINT_CHUNK, two and a half chunks of particles make three fDrawPoints calls, at
    // positions p, p + C and p + 2C.
    if (++filled == POINT_CHUNK) {
      m_device->fDrawPoints(chunk, m_pointsUsed, filled);
      m_pointsUsed += POINT_CHUNK;
      if (m_pointsUsed >= POINT_CAPACITY) m_pointsUsed = 0;
      filled = 0;
    }
  }
  if (filled > 0) {
    m_device->fDrawPoints(chunk, m_pointsUsed, filled);
    // The partial last chunk also advances by a full chunk, so that example ends with m_pointsUsed
    // at p + 3C, left for the next call's wrap check.
    m_pointsUsed += POINT_CHUNK;
  }
}

}  // namespace QEL
