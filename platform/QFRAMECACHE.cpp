#include "platform/QFRAMECACHE.h"

#include <cstring>

namespace QEL {
namespace {

static_assert(sizeof(QS_POINT_VERTEX) == 20, "points are compared byte for byte");

bool SameBytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// Normals are left out: no device lights anything, and vertex arrays are made without filling them.
bool SameVertices(const std::vector<QS_VERTEX3>& a, const std::vector<QS_VERTEX3>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const QS_VERTEX3& p = a[i];
    const QS_VERTEX3& q = b[i];
    const float left[] = {p.x, p.y, p.z, p.u, p.v};
    const float right[] = {q.x, q.y, q.z, q.u, q.v};
    if (!SameBytes(left, right, sizeof left) || static_cast<uint32_t>(p.color) != static_cast<uint32_t>(q.color))
      return false;
  }
  return true;
}

template <class T>
bool SameArray(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || SameBytes(a.data(), b.data(), a.size() * sizeof(T)));
}

}  // namespace

QC_FRAME_CACHE::STATE::STATE() {
  states.fill(UNSET);
  lights.fill(-1);
}

bool QC_FRAME_CACHE::STATE::operator==(const STATE& other) const {
  return states == other.states && lights == other.lights && texture == other.texture &&
         contents == other.contents && target == other.target && materialSet == other.materialSet &&
         SameBytes(transforms, other.transforms, sizeof transforms) &&
         (!materialSet || SameBytes(&material, &other.material, sizeof material));
}

bool QC_FRAME_CACHE::ITEM::operator==(const ITEM& other) const {
  if (kind != other.kind || state != other.state || target != other.target) return false;
  switch (kind) {
    case ITEM_KIND::BEGIN:
    case ITEM_KIND::END:
      return true;
    case ITEM_KIND::CLEAR:
      return flags == other.flags && colour == other.colour && SameBytes(&depth, &other.depth, sizeof depth) &&
             stencil == other.stencil;
    case ITEM_KIND::DRAW:
      return primitive == other.primitive && primitiveCount == other.primitiveCount && first == other.first &&
             count == other.count && indexFirst == other.indexFirst && indexCount == other.indexCount;
    case ITEM_KIND::POINTS:
      return first == other.first && count == other.count;
  }
  return false;
}

void QC_FRAME_CACHE::FRAME::clear() {
  items.clear();
  states.clear();
  vertices.clear();
  indices.clear();
  points.clear();
}

bool QC_FRAME_CACHE::FRAME::operator==(const FRAME& other) const {
  return items == other.items && states == other.states && SameArray(indices, other.indices) &&
         SameArray(points, other.points) && SameVertices(vertices, other.vertices);
}

QC_FRAME_CACHE::QC_FRAME_CACHE(std::unique_ptr<QC_RENDER_DEVICE> device) : m_device(std::move(device)) {}

void QC_FRAME_CACHE::sResetShadows() {
  m_state = STATE();
  m_state.target = m_device->fGetBackBuffer();
  m_applied = m_state;
  m_stateDirty = true;
  m_mustShow = true;
}

bool QC_FRAME_CACHE::fCreate(const QS_PRESENT& present) {
  const bool made = m_device->fCreate(present);
  sResetShadows();
  return made;
}

// A reset puts the device's sampler and more back to its own defaults: the shadows forget what was set,
// and the matrices, which survive, are kept.
bool QC_FRAME_CACHE::fReset(const QS_PRESENT& present) {
  sCommit();
  const bool reset = m_device->fReset(present);
  STATE kept = m_state;
  sResetShadows();
  std::copy(std::begin(kept.transforms), std::end(kept.transforms), m_state.transforms);
  m_state.texture = kept.texture;
  m_state.contents = kept.contents;
  m_state.material = kept.material;
  m_state.materialSet = kept.materialSet;
  m_state.lights = kept.lights;
  m_applied = m_state;
  return reset;
}

QC_FRAME_CACHE::ITEM& QC_FRAME_CACHE::sAdd(ITEM_KIND kind) {
  m_frame.items.emplace_back();
  ITEM& item = m_frame.items.back();
  item.kind = kind;
  if (kind != ITEM_KIND::DRAW && kind != ITEM_KIND::POINTS) {
    item.target = m_state.target;
    return item;
  }
  if (m_stateDirty) {
    m_frame.states.push_back(m_state);
    m_stateDirty = false;
  }
  item.state = static_cast<uint32_t>(m_frame.states.size() - 1);
  return item;
}

bool QC_FRAME_CACHE::sHolds(QH_TEXTURE texture, QH_SURFACE surface) const {
  if (m_committed) return false;  // nothing is held: every item went out
  for (const STATE& s : m_frame.states)
    if ((texture && s.texture == texture) || (surface && s.target == surface)) return true;
  for (const ITEM& item : m_frame.items)
    if (surface && item.target == surface) return true;
  return false;
}

void QC_FRAME_CACHE::sCommit() {
  m_committed = true;
  for (; m_played < m_frame.items.size(); ++m_played) sPlay(m_frame.items[m_played]);
}

void QC_FRAME_CACHE::sApply(const STATE& state) {
  STATE& now = m_applied;
  for (int i = 0; i < STATE_COUNT; ++i)
    if (state.states[i] != now.states[i] && state.states[i] != UNSET)
      m_device->fApplyState(static_cast<QE_STATE>(i), state.states[i]);
  for (int i = 0; i < LIGHT_COUNT; ++i)
    if (state.lights[i] != now.lights[i] && state.lights[i] >= 0) m_device->fEnableLight(i, state.lights[i] == 1);
  for (int i = 0; i < 3; ++i)
    if (!SameBytes(&state.transforms[i], &now.transforms[i], sizeof(QS_MATRIX4)))
      m_device->fSetTransform(static_cast<QE_TRANSFORM>(i), state.transforms[i]);
  if (state.materialSet && (!now.materialSet || !SameBytes(&state.material, &now.material, sizeof(QS_MATERIAL))))
    m_device->fSetMaterial(state.material);
  if (state.target != now.target) m_device->fSetRenderTarget(state.target);
  if (state.texture != now.texture) m_device->fSetTexture(state.texture);
  now = state;
}

void QC_FRAME_CACHE::sPlay(const ITEM& item) {
  if (item.kind == ITEM_KIND::DRAW || item.kind == ITEM_KIND::POINTS) {
    sApply(m_frame.states[item.state]);
  } else if (item.target != m_applied.target) {
    m_device->fSetRenderTarget(item.target);
    m_applied.target = item.target;
  }
  switch (item.kind) {
    case ITEM_KIND::BEGIN: m_device->fBeginScene(); break;
    case ITEM_KIND::END: m_device->fEndScene(); break;
    case ITEM_KIND::CLEAR: m_device->fClear(item.flags, QS_COLOR(item.colour), item.depth, item.stencil); break;
    case ITEM_KIND::DRAW:
      m_device->fDrawBatch(item.primitive, m_frame.vertices.data() + item.first, static_cast<int>(item.count),
                           item.indexCount ? m_frame.indices.data() + item.indexFirst : nullptr,
                           static_cast<int>(item.indexCount), item.primitiveCount);
      break;
    case ITEM_KIND::POINTS:
      m_device->fDrawPoints(m_frame.points.data() + item.first, item.ring, static_cast<int>(item.count));
      break;
  }
}

bool QC_FRAME_CACHE::fBeginScene() {
  sAdd(ITEM_KIND::BEGIN);
  if (m_committed || !m_skipping) sCommit();
  return true;
}

void QC_FRAME_CACHE::fEndScene() {
  sAdd(ITEM_KIND::END);
  if (m_committed) sCommit();
}

void QC_FRAME_CACHE::fPresent() {
  if (m_device->fScreenDamaged()) m_mustShow = true;
  const bool same = !m_committed && !m_mustShow && m_frame == m_shownFrame;
  if (same) {
    ++m_skipped;
  } else {
    sCommit();
    m_device->fPresent();
    ++m_shown;
    m_mustShow = false;
    std::swap(m_frame, m_shownFrame);
  }
  m_frame.clear();
  m_stateDirty = true;
  m_committed = false;
  m_played = 0;
}

bool QC_FRAME_CACHE::fClear(uint32_t flags, QS_COLOR colour, float depth, uint8_t stencil) {
  ITEM& item = sAdd(ITEM_KIND::CLEAR);
  item.flags = flags;
  item.colour = static_cast<uint32_t>(colour);
  item.depth = depth;
  item.stencil = stencil;
  if (m_committed) sCommit();
  return true;
}

void QC_FRAME_CACHE::fApplyState(QE_STATE state, int32_t value) {
  const auto index = static_cast<size_t>(state);
  if (index >= m_state.states.size() || m_state.states[index] == value) return;
  m_state.states[index] = value;
  m_stateDirty = true;
}

void QC_FRAME_CACHE::fSetTransform(QE_TRANSFORM kind, const QS_MATRIX4& matrix) {
  QS_MATRIX4& held = m_state.transforms[static_cast<int>(kind)];
  if (SameBytes(&held, &matrix, sizeof matrix)) return;
  held = matrix;
  m_stateDirty = true;
}

void QC_FRAME_CACHE::fSetMaterial(const QS_MATERIAL& material) {
  m_state.material = material;
  m_state.materialSet = true;
  m_stateDirty = true;
}

void QC_FRAME_CACHE::fEnableLight(int index, bool on) {
  if (index < 0 || index >= LIGHT_COUNT) {
    sCommit();  // a light the shadows cannot hold goes straight through
    m_device->fEnableLight(index, on);
    return;
  }
  m_state.lights[index] = on ? 1 : 0;
  m_stateDirty = true;
}

QH_TEXTURE QC_FRAME_CACHE::fCreateTexture(int width, int height, QE_FORMAT format, const void* pixels) {
  const QH_TEXTURE texture = m_device->fCreateTexture(width, height, format, pixels);
  if (texture) m_contents[texture] = m_nextContents++;
  return texture;
}

void QC_FRAME_CACHE::fReleaseTexture(QH_TEXTURE texture) {
  if (sHolds(texture, 0)) sCommit();
  m_device->fReleaseTexture(texture);
  m_contents.erase(texture);
  if (m_applied.texture == texture) m_applied.texture = 0;  // devices unbind a texture they free
}

void* QC_FRAME_CACHE::fLockTexture(QH_TEXTURE texture) {
  // Drawing held for a target must land before its texels are read.
  QH_SURFACE surface = 0;
  for (const auto& [target, colour] : m_targetTextures)
    if (colour == texture) surface = target;
  if (sHolds(texture, surface)) sCommit();
  return m_device->fLockTexture(texture);
}

bool QC_FRAME_CACHE::fUnlockTexture(QH_TEXTURE texture) {
  if (sHolds(texture, 0)) sCommit();
  const bool written = m_device->fUnlockTexture(texture);
  auto it = m_contents.find(texture);
  if (it != m_contents.end()) it->second = m_nextContents++;
  if (m_state.texture == texture) {
    m_state.contents = m_contents[texture];
    m_stateDirty = true;
  }
  return written;
}

void QC_FRAME_CACHE::fSetTexture(QH_TEXTURE texture) {
  auto it = m_contents.find(texture);
  const uint64_t contents = it == m_contents.end() ? 0 : it->second;
  if (m_state.texture == texture && m_state.contents == contents) return;
  m_state.texture = texture;
  m_state.contents = contents;
  m_stateDirty = true;
}

bool QC_FRAME_CACHE::fCreateTarget(int width, int height, QH_TEXTURE* texture, QH_SURFACE* surface) {
  const bool made = m_device->fCreateTarget(width, height, texture, surface);
  if (made) {
    m_contents[*texture] = m_nextContents++;
    m_targetTextures[*surface] = *texture;
  }
  return made;
}

void QC_FRAME_CACHE::fReleaseSurface(QH_SURFACE surface) {
  if (sHolds(0, surface)) sCommit();
  m_device->fReleaseSurface(surface);
  m_targetTextures.erase(surface);
  if (m_applied.target == surface) m_applied.target = m_device->fGetBackBuffer();
}

void QC_FRAME_CACHE::fSetRenderTarget(QH_SURFACE surface) {
  if (m_state.target == surface) return;
  m_state.target = surface;
  m_stateDirty = true;
}

void QC_FRAME_CACHE::fDrawBatch(QE_PRIMITIVE primitive, const QS_VERTEX3* vertices, int vertexCount,
                                const uint16_t* indices, int indexCount, int primitiveCount) {
  if (vertexCount < 0 || indexCount < 0 || (vertexCount > 0 && !vertices)) return;
  ITEM& item = sAdd(ITEM_KIND::DRAW);
  item.primitive = primitive;
  item.primitiveCount = primitiveCount;
  item.first = static_cast<uint32_t>(m_frame.vertices.size());
  item.count = static_cast<uint32_t>(vertexCount);
  m_frame.vertices.insert(m_frame.vertices.end(), vertices, vertices + vertexCount);
  if (indices && indexCount > 0) {
    item.indexFirst = static_cast<uint32_t>(m_frame.indices.size());
    item.indexCount = static_cast<uint32_t>(indexCount);
    m_frame.indices.insert(m_frame.indices.end(), indices, indices + indexCount);
  }
  if (m_committed) sCommit();
}

void QC_FRAME_CACHE::fDrawPoints(const QS_POINT_VERTEX* points, int first, int count) {
  if (count < 0 || (count > 0 && !points)) return;
  ITEM& item = sAdd(ITEM_KIND::POINTS);
  item.first = static_cast<uint32_t>(m_frame.points.size());
  item.count = static_cast<uint32_t>(count);
  item.ring = first;
  m_frame.points.insert(m_frame.points.end(), points, points + count);
  if (m_committed) sCommit();
}

}  // namespace QEL
