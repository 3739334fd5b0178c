/*
 * Implements a rendering device that draws nothing and appends a QS_DEVICE_CALL for every
 * operation, so that what was drawn, and how, can be inspected afterwards. Besides the log, it
 * keeps the last value of each render state and the current world, view and projection matrices,
 * which each draw copies. It also keeps an RGBA byte store per texture handle, which fLockTexture
 * and fPixels expose. The failCreate, failReset, failClear, failTextures and refuseBegin flags
 * make the matching calls report failure, but every call is still logged.
 */
#include "platform/QRECDEVICE.h"

#include <cstring>

namespace QEL {

// Callers fill in the returned record straight away, before any other call is recorded.
QS_DEVICE_CALL& QC_REC_DEVICE::sRecord(QE_CALL kind) {
  calls.emplace_back();
  calls.back().call = kind;
  return calls.back();
}

// Results keep recording order and point into calls.
std::vector<const QS_DEVICE_CALL*> QC_REC_DEVICE::fCalls(QE_CALL kind) const {
  std::vector<const QS_DEVICE_CALL*> found;
  for (const QS_DEVICE_CALL& c : calls)
    if (c.call == kind) found.push_back(&c);
  return found;
}

int QC_REC_DEVICE::fCount(QE_CALL kind) const { return static_cast<int>(fCalls(kind).size()); }

const QS_DEVICE_CALL* QC_REC_DEVICE::fLast(QE_CALL kind) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->call == kind) return &*it;
  return nullptr;
}

// Gives -1 for a state never applied, which reads the same as a state applied with -1.
int32_t QC_REC_DEVICE::fStateValue(QE_STATE state) const {
  auto it = m_states.find(state);
  return it == m_states.end() ? -1 : it->second;
}

// Returns a copy. It is empty for a handle never created, one already released, or a render-target
// surface.
std::vector<uint8_t> QC_REC_DEVICE::fPixels(QH_TEXTURE texture) const {
  auto it = m_textures.find(texture);
  return it == m_textures.end() ? std::vector<uint8_t>{} : it->second;
}

bool QC_REC_DEVICE::fCreate(const QS_PRESENT& present) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::CREATE);
  // The size is taken even when failCreate makes the call fail.
  m_size = {present.width, present.height};
  c.width = present.width;
  c.height = present.height;
  c.windowed = present.windowed;
  return !failCreate;
}

bool QC_REC_DEVICE::fReset(const QS_PRESENT& present) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::RESET);
  m_size = {present.width, present.height};
  c.width = present.width;
  c.height = present.height;
  c.windowed = present.windowed;
  return !failReset;
}

bool QC_REC_DEVICE::fBeginScene() {
  sRecord(QE_CALL::BEGIN_SCENE);
  // The call is logged even when it is refused.
  return !refuseBegin;
}

void QC_REC_DEVICE::fEndScene() { sRecord(QE_CALL::END_SCENE); }

void QC_REC_DEVICE::fPresent() { sRecord(QE_CALL::PRESENT); }

bool QC_REC_DEVICE::fClear(uint32_t flags, QS_COLOR colour, float depth, uint8_t stencil) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::CLEAR);
  c.flags = flags;
  c.colour = colour;
  c.depth = depth;
  c.stencil = stencil;
  return !failClear;
}

void QC_REC_DEVICE::fApplyState(QE_STATE state, int32_t value) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::STATE);
  c.state = state;
  c.value = value;
  m_states[state] = value;
}

void QC_REC_DEVICE::fSetTransform(QE_TRANSFORM kind, const QS_MATRIX4& matrix) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::TRANSFORM);
  c.transform = kind;
  c.matrix = matrix;
  (kind == QE_TRANSFORM::WORLD ? m_world : kind == QE_TRANSFORM::VIEW ? m_view : m_projection) = matrix;
}

void QC_REC_DEVICE::fSetMaterial(const QS_MATERIAL&) { sRecord(QE_CALL::MATERIAL); }

void QC_REC_DEVICE::fEnableLight(int index, bool on) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::LIGHT);
  c.light = index;
  c.on = on;
}

QH_TEXTURE QC_REC_DEVICE::fCreateTexture(int width, int height, QE_FORMAT, const void* pixels) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::CREATE_TEXTURE);
  c.width = width;
  c.height = height;
  // A failure is logged with the size but no handle, and returns 0 without consuming a handle.
  if (failTextures || width <= 0 || height <= 0) return 0;
  c.handle = m_nextHandle++;
  std::vector<uint8_t>& texels = m_textures[c.handle];
  // Always four bytes per texel, whatever the format: 16 by 8 gives 512 zero bytes, and a pixel
  // block that is passed in must hold that many bytes.
  texels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  if (pixels) std::memcpy(texels.data(), pixels, texels.size());
  return c.handle;
}

void QC_REC_DEVICE::fReleaseTexture(QH_TEXTURE texture) {
  sRecord(QE_CALL::RELEASE_TEXTURE).handle = texture;
  // Erasing an unknown handle does nothing. After a release, fLockTexture returns null,
  // fUnlockTexture returns false and fPixels returns empty.
  m_textures.erase(texture);
}

void* QC_REC_DEVICE::fLockTexture(QH_TEXTURE texture) {
  sRecord(QE_CALL::LOCK).handle = texture;
  auto it = m_textures.find(texture);
  // Writes through the returned pointer change what fPixels returns later.
  return it == m_textures.end() ? nullptr : it->second.data();
}

bool QC_REC_DEVICE::fUnlockTexture(QH_TEXTURE texture) {
  sRecord(QE_CALL::UNLOCK).handle = texture;
  return m_textures.count(texture) != 0;
}

void QC_REC_DEVICE::fSetTexture(QH_TEXTURE texture) { sRecord(QE_CALL::SET_TEXTURE).handle = texture; }

bool QC_REC_DEVICE::fCreateTarget(int width, int height, QH_TEXTURE* texture, QH_SURFACE* surface) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::CREATE_TARGET);
  c.width = width;
  c.height = height;
  if (failTextures || width <= 0 || height <= 0) return false;
  *texture = m_nextHandle++;
  m_textures[*texture].assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  *surface = m_nextHandle++;
  c.handle = *surface;
  return true;
}

// Releasing the surface leaves its texture's store in place until that texture is released on its
// own.
void QC_REC_DEVICE::fReleaseSurface(QH_SURFACE surface) { sRecord(QE_CALL::RELEASE_SURFACE).handle = surface; }

void QC_REC_DEVICE::fKeepFrame(bool on) { sRecord(QE_CALL::KEEP_FRAME).on = on; }

void QC_REC_DEVICE::fSetScissor(const QS_SCISSOR* area) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::SCISSOR);
  c.on = area != nullptr;
  // A null area logs on as false and leaves area as the fresh record had it.
  if (area) c.area = *area;
}

void QC_REC_DEVICE::fSetRenderTarget(QH_SURFACE surface) { sRecord(QE_CALL::SET_TARGET).handle = surface; }

void QC_REC_DEVICE::fDrawBatch(QE_PRIMITIVE primitive, const QS_VERTEX3* vertices, int vertexCount,
                               const uint16_t* indices, int indexCount, int primitiveCount) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::DRAW);
  c.world = m_world;
  c.view = m_view;
  c.projection = m_projection;
  c.primitive = primitive;
  c.primitiveCount = primitiveCount;
  c.vertices.assign(vertices, vertices + vertexCount);
  // Indices are copied only when given; primitiveCount is kept as passed and is not checked
  // against the counts.
  if (indices) c.indices.assign(indices, indices + indexCount);
}

void QC_REC_DEVICE::fDrawPoints(const QS_POINT_VERTEX* points, int first, int count) {
  QS_DEVICE_CALL& c = sRecord(QE_CALL::DRAW_POINTS);
  c.world = m_world;
  c.view = m_view;
  c.projection = m_projection;
  c.first = first;
  // Copies count vertices from the start of points, and keeps first alongside as given.
  c.points.assign(points, points + count);
}

}  // namespace QEL
