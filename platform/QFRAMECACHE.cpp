#include "platform/QFRAMECACHE.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QEL {
namespace {

static_assert(sizeof(QS_POINT_VERTEX) == 20, "points are compared byte for byte");

bool SameBytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// Normals are left out: no device lights anything, and vertex arrays are made without filling them.
bool SameVertex(const QS_VERTEX3& p, const QS_VERTEX3& q) {
  const float left[] = {p.x, p.y, p.z, p.u, p.v};
  const float right[] = {q.x, q.y, q.z, q.u, q.v};
  return SameBytes(left, right, sizeof left) && static_cast<uint32_t>(p.color) == static_cast<uint32_t>(q.color);
}

bool SameVertices(const std::vector<QS_VERTEX3>& a, const std::vector<QS_VERTEX3>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameVertex(a[i], b[i])) return false;
  return true;
}

template <class T>
bool SameArray(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || SameBytes(a.data(), b.data(), a.size() * sizeof(T)));
}

// Grows `box` by the pixels around point (x, y, z) that a draw through `transform` (world, view and
// projection in one) can touch on a back buffer of `size`, `pad` pixels beyond its centre. False when
// the point lies at or behind the eye, where its place on the screen says nothing.
bool AddPoint(const QS_MATRIX4& transform, QS_POINT size, float x, float y, float z, float pad,
              QS_PIXEL_BOX& box) {
  const QS_MATRIX4& t = transform;  // row vectors: p' = p T
  const float cx = x * t(0, 0) + y * t(1, 0) + z * t(2, 0) + t(3, 0);
  const float cy = x * t(0, 1) + y * t(1, 1) + z * t(2, 1) + t(3, 1);
  const float cw = x * t(0, 3) + y * t(1, 3) + z * t(2, 3) + t(3, 3);
  if (!(cw > 1e-6f)) return false;
  const float px = (cx / cw + 1) * 0.5f * static_cast<float>(size.x);
  const float py = (1 - cy / cw) * 0.5f * static_cast<float>(size.y);
  if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(pad)) return false;
  box.left = std::min(box.left, px - pad);
  box.top = std::min(box.top, py - pad);
  box.right = std::max(box.right, px + pad);
  box.bottom = std::max(box.bottom, py + pad);
  return true;
}

// A pixel or two of margin for the device's rounding and its half-pixel shift.
constexpr float MARGIN = 2;
// Many small changes (falling petals) are drawn again in a few rectangles: beyond this many, the two
// whose union wastes least are joined. Each rectangle costs a pass over the draws that reach it.
constexpr size_t MAX_AREAS = 32;

int64_t Pixels(const QS_SCISSOR& a) { return int64_t{a.right - a.left} * (a.bottom - a.top); }

QS_SCISSOR Union(const QS_SCISSOR& a, const QS_SCISSOR& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Overlap(const QS_SCISSOR& a, const QS_SCISSOR& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Adds `area` to rectangles that do not overlap, joining it with every one it overlaps.
void Absorb(std::vector<QS_SCISSOR>& areas, QS_SCISSOR area) {
  for (size_t i = 0; i < areas.size();) {
    if (!Overlap(area, areas[i])) {
      ++i;
      continue;
    }
    area = Union(area, areas[i]);
    areas[i] = areas.back();
    areas.pop_back();
    i = 0;  // the larger rectangle may overlap one passed already
  }
  areas.push_back(area);
}

// At most MAX_AREAS rectangles of the back buffer, apart from each other, that hold every box.
std::vector<QS_SCISSOR> Gather(const std::vector<QS_PIXEL_BOX>& boxes, QS_POINT size) {
  const auto clampTo = [](float value, int limit) { return static_cast<int>(std::clamp(value, 0.0f, float(limit))); };
  std::vector<QS_SCISSOR> areas;
  for (const QS_PIXEL_BOX& box : boxes) {
    const QS_SCISSOR area{clampTo(std::floor(box.left) - MARGIN, size.x), clampTo(std::floor(box.top) - MARGIN, size.y),
                          clampTo(std::ceil(box.right) + MARGIN, size.x), clampTo(std::ceil(box.bottom) + MARGIN, size.y)};
    if (area.left < area.right && area.top < area.bottom) Absorb(areas, area);
  }
  while (areas.size() > MAX_AREAS) {
    size_t first = 0, second = 1;
    int64_t least = INT64_MAX;
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j) {
        const int64_t waste = Pixels(Union(areas[i], areas[j])) - Pixels(areas[i]) - Pixels(areas[j]);
        if (waste < least) least = waste, first = i, second = j;
      }
    const QS_SCISSOR joined = Union(areas[first], areas[second]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(second));
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(first));
    Absorb(areas, joined);
  }
  return areas;
}

// Batches with fewer triangles are drawn whole in each area: cutting them would not pay.
constexpr int64_t MIN_CUT = 8;

// Rectangles where the kept prefix is out of date, beyond which a new one is made.
constexpr size_t MAX_STALE = 8;

// Whether a draw inside `box` can touch a pixel of `area`.
bool Touches(const QS_PIXEL_BOX& box, const QS_SCISSOR& area) {
  return box.left - MARGIN < static_cast<float>(area.right) && box.right + MARGIN >= static_cast<float>(area.left) &&
         box.top - MARGIN < static_cast<float>(area.bottom) && box.bottom + MARGIN >= static_cast<float>(area.top);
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
  m_kept = false;
  if (made) sFollowSkipping();
  return made;
}

void QC_FRAME_CACHE::sFollowSkipping() {
  if (m_kept == m_skipping) return;
  m_device->fKeepFrame(m_skipping);
  m_kept = m_skipping;
  m_mustShow = true;
}

void QC_FRAME_CACHE::fKeepFrame(bool on) {
  sCommit();
  m_device->fKeepFrame(on);
  m_kept = on;
  m_mustShow = true;
}

void QC_FRAME_CACHE::fSetScissor(const QS_SCISSOR* area) {
  sCommit();
  m_device->fSetScissor(area);
}

QS_MATRIX4 QC_FRAME_CACHE::sTransform(const STATE& s) {
  return s.transforms[static_cast<int>(QE_TRANSFORM::PROJECTION)] * s.transforms[static_cast<int>(QE_TRANSFORM::VIEW)] *
         s.transforms[static_cast<int>(QE_TRANSFORM::WORLD)];
}

bool QC_FRAME_CACHE::sDrawBox(const FRAME& frame, const ITEM& item, QS_PIXEL_BOX& box) const {
  const QS_POINT size = m_device->fGetBackBufferSize();
  const QS_MATRIX4 t = sTransform(frame.states[item.state]);
  if (item.kind == ITEM_KIND::POINTS) {
    for (uint32_t i = 0; i < item.count; ++i) {
      const QS_POINT_VERTEX& p = frame.points[item.first + i];
      if (!AddPoint(t, size, p.pos.x, p.pos.y, p.pos.z, p.size / 2 + 1, box)) return false;
    }
    return true;
  }
  for (uint32_t i = 0; i < item.count; ++i) {
    const QS_VERTEX3& v = frame.vertices[item.first + i];
    if (!AddPoint(t, size, v.x, v.y, v.z, 1, box)) return false;
  }
  return true;
}

std::optional<std::vector<QS_SCISSOR>> QC_FRAME_CACHE::sChangedAreas(size_t& first,
                                                                    std::vector<QS_SCISSOR>& early) const {
  const FRAME& now = m_frame;
  const FRAME& was = m_shownFrame;
  if (!m_kept || !m_skipping || m_committed || m_mustShow || now.items.size() != was.items.size())
    return std::nullopt;
  const QH_SURFACE back = m_device->fGetBackBuffer();
  const QS_POINT size = m_device->fGetBackBufferSize();
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  // Two boxes per difference: the pixels it draws now, and those it drew (far away when it moved).
  std::vector<QS_PIXEL_BOX> changes;
  first = now.items.size();
  size_t beforePrefix = SIZE_MAX;  // boxes of the items before the kept prefix's end
  const auto addBoth = [&](const ITEM& a, const ITEM& b) {
    QS_PIXEL_BOX there, here;
    if (!sDrawBox(now, a, here) || !sDrawBox(was, b, there)) return false;
    changes.insert(changes.end(), {here, there});
    return true;
  };
  bool cleared = false;  // each part drawn again starts from the frame's clear
  for (size_t i = 0; i < now.items.size(); ++i) {
    const ITEM& a = now.items[i];
    const ITEM& b = was.items[i];
    if (i == m_prefix) beforePrefix = changes.size();
    if (a.kind != b.kind) return std::nullopt;
    const bool draws = a.kind == ITEM_KIND::DRAW || a.kind == ITEM_KIND::POINTS;
    // Only the back buffer is kept: what is drawn into a target shows wherever the target is drawn.
    if ((draws ? now.states[a.state].target : a.target) != back ||
        (draws ? was.states[b.state].target : b.target) != back)
      return std::nullopt;
    if (!draws) {
      if (a.kind != ITEM_KIND::CLEAR) continue;
      if (!(a == b)) return std::nullopt;  // a clear covers the whole buffer
      cleared = cleared || (a.flags & CLEAR_TARGET);
      continue;
    }
    if (!cleared) return std::nullopt;
    if (changes.empty()) first = i;  // this draw is the first that may differ
    const bool sameState = now.states[a.state] == was.states[b.state];
    if (a.kind == ITEM_KIND::POINTS) {
      // Each point that changed, where it is and where it was. Each is a square of its own: when
      // particles come or go, every point of both frames counts alone, not the box around them all,
      // which would span the screen.
      const QS_MATRIX4 tNow = sTransform(now.states[a.state]), tWas = sTransform(was.states[b.state]);
      const bool paired = sameState && a.count == b.count;
      const auto addPointBox = [&](const QS_MATRIX4& t, const QS_POINT_VERTEX& p) {
        QS_PIXEL_BOX box;
        if (!AddPoint(t, size, p.pos.x, p.pos.y, p.pos.z, p.size / 2 + 1, box)) return false;
        changes.push_back(box);
        return true;
      };
      for (uint32_t k = 0; k < std::max(a.count, b.count); ++k) {
        const QS_POINT_VERTEX* p = k < a.count ? &now.points[a.first + k] : nullptr;
        const QS_POINT_VERTEX* q = k < b.count ? &was.points[b.first + k] : nullptr;
        if (paired && SameBytes(p, q, sizeof *p)) continue;
        if ((p && !addPointBox(tNow, *p)) || (q && !addPointBox(tWas, *q))) return std::nullopt;
      }
      continue;
    }
    const bool sameShape = sameState && a.primitive == b.primitive && a.primitiveCount == b.primitiveCount &&
                           a.count == b.count && a.indexCount == b.indexCount &&
                           (a.indexCount == 0 || SameBytes(&now.indices[a.indexFirst], &was.indices[b.indexFirst],
                                                           a.indexCount * sizeof(uint16_t)));
    if (!sameShape) {
      if (!addBoth(a, b)) return std::nullopt;
      continue;
    }
    // Same state and shape: only the primitives with a changed vertex draw other pixels.
    const QS_MATRIX4 tNow = sTransform(now.states[a.state]), tWas = sTransform(was.states[b.state]);
    const int corners = a.primitive == QE_PRIMITIVE::TRIANGLES ? 3 : a.primitive == QE_PRIMITIVE::LINES ? 2 : 1;
    const int64_t used = std::min<int64_t>(int64_t{a.primitiveCount} * corners, a.indexCount ? a.indexCount : a.count);
    for (int64_t p = 0; p + corners <= used; p += corners) {
      uint32_t corner[3] = {};
      bool changed = false;
      for (int k = 0; k < corners; ++k) {
        corner[k] = a.indexCount ? now.indices[a.indexFirst + p + k] : static_cast<uint32_t>(p + k);
        if (corner[k] >= a.count) return std::nullopt;
        changed = changed || !SameVertex(now.vertices[a.first + corner[k]], was.vertices[b.first + corner[k]]);
      }
      if (!changed) continue;
      QS_PIXEL_BOX here, there;
      for (int k = 0; k < corners; ++k) {
        const QS_VERTEX3& v = now.vertices[a.first + corner[k]];
        const QS_VERTEX3& w = was.vertices[b.first + corner[k]];
        if (!AddPoint(tNow, size, v.x, v.y, v.z, 1, here) || !AddPoint(tWas, size, w.x, w.y, w.z, 1, there))
          return std::nullopt;
      }
      changes.insert(changes.end(), {here, there});
    }
  }
  std::vector<QS_SCISSOR> areas = Gather(changes, size);
  if (areas.empty()) return std::nullopt;  // nothing that draws differs
  changes.resize(std::min(beforePrefix, changes.size()));
  early = Gather(changes, size);
  // Beyond half the screen a whole frame costs about as much.
  int64_t covered = 0;
  for (const QS_SCISSOR& area : areas) covered += Pixels(area);
  if (covered * 2 > int64_t{size.x} * size.y) return std::nullopt;
  return areas;
}

bool QC_FRAME_CACHE::sPrefixServes(size_t from) const {
  const auto on = [](int32_t value) { return value != UNSET && value != 0; };
  for (size_t i = from; i < m_frame.items.size(); ++i) {
    const ITEM& item = m_frame.items[i];
    if (item.kind != ITEM_KIND::DRAW && item.kind != ITEM_KIND::POINTS) continue;
    const STATE& state = m_frame.states[item.state];
    if (on(state.states[static_cast<int>(QE_STATE::DEPTH_TEST)]) ||
        on(state.states[static_cast<int>(QE_STATE::STENCIL_ENABLE)]))
      return false;
  }
  return true;
}

// Each area is drawn again on its own, with only the draws that reach it, from the frame's clear on or,
// where the kept prefix is up to date, from there on: every pixel inside gets what the whole frame gives.
void QC_FRAME_CACHE::sPlayAreas(const std::vector<QS_SCISSOR>& areas) {
  const std::vector<ITEM>& items = m_frame.items;
  std::vector<QS_PIXEL_BOX> where(items.size());
  std::vector<bool> placed(items.size(), false);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == ITEM_KIND::DRAW || items[i].kind == ITEM_KIND::POINTS)
      placed[i] = sDrawBox(m_frame, items[i], where[i]);
  const bool prefix = m_prefix > 0 && sPrefixServes(m_prefix);
  const QS_POINT size = m_device->fGetBackBufferSize();
  // Of a point draw only the points that reach the area: each point is a square of its own, so those
  // left out change no pixel inside, and the others keep their order.
  std::vector<QS_POINT_VERTEX> reaching;
  const auto playPoints = [&](const ITEM& item, const QS_SCISSOR& area) {
    const QS_MATRIX4 t = sTransform(m_frame.states[item.state]);
    reaching.clear();
    for (uint32_t k = 0; k < item.count; ++k) {
      const QS_POINT_VERTEX& p = m_frame.points[item.first + k];
      QS_PIXEL_BOX box;
      if (!AddPoint(t, size, p.pos.x, p.pos.y, p.pos.z, p.size / 2 + 1, box) || Touches(box, area))
        reaching.push_back(p);
    }
    if (reaching.empty()) return;
    sApply(m_frame.states[item.state]);
    m_device->fDrawPoints(reaching.data(), item.ring, static_cast<int>(reaching.size()));
  };
  // Of a batch of many triangles only those that reach the area: the others change no pixel inside, and
  // the rest keep their order. The device then neither takes in nor sets up what the scissor throws away.
  enum class CUT : uint8_t { UNKNOWN, CUT, WHOLE };
  std::vector<CUT> cuttable(items.size(), CUT::UNKNOWN);
  std::vector<std::vector<QS_PIXEL_BOX>> triangleBoxes(items.size());
  std::vector<QS_VERTEX3> cut;
  const auto corner = [&](const ITEM& item, int64_t k) -> uint32_t {
    return item.indexCount ? m_frame.indices[item.indexFirst + k] : static_cast<uint32_t>(k);
  };
  const auto measureTriangles = [&](size_t i) {
    const ITEM& item = items[i];
    const int64_t used = std::min<int64_t>(int64_t{item.primitiveCount} * 3, item.indexCount ? item.indexCount : item.count);
    if (item.primitive != QE_PRIMITIVE::TRIANGLES || used < 3 * MIN_CUT) return CUT::WHOLE;
    const QS_MATRIX4 t = sTransform(m_frame.states[item.state]);
    std::vector<QS_PIXEL_BOX>& boxes = triangleBoxes[i];
    for (int64_t p = 0; p + 3 <= used; p += 3) {
      QS_PIXEL_BOX box;
      for (int k = 0; k < 3; ++k) {
        const uint32_t c = corner(item, p + k);
        if (c >= item.count) return CUT::WHOLE;
        const QS_VERTEX3& v = m_frame.vertices[item.first + c];
        if (!AddPoint(t, size, v.x, v.y, v.z, 1, box)) return CUT::WHOLE;
      }
      boxes.push_back(box);
    }
    return CUT::CUT;
  };
  const auto playTriangles = [&](size_t i, const QS_SCISSOR& area) {
    const ITEM& item = items[i];
    if (cuttable[i] == CUT::UNKNOWN) cuttable[i] = measureTriangles(i);
    if (cuttable[i] == CUT::WHOLE) return sPlay(item);
    const std::vector<QS_PIXEL_BOX>& boxes = triangleBoxes[i];
    cut.clear();
    for (size_t t = 0; t < boxes.size(); ++t) {
      if (!Touches(boxes[t], area)) continue;
      for (int k = 0; k < 3; ++k) cut.push_back(m_frame.vertices[item.first + corner(item, int64_t(t) * 3 + k)]);
    }
    if (cut.size() == boxes.size() * 3) return sPlay(item);
    sApply(m_frame.states[item.state]);
    constexpr size_t CHUNK = BATCH_CAPACITY - BATCH_CAPACITY % 3;
    for (size_t from = 0; from < cut.size(); from += CHUNK) {
      const int count = static_cast<int>(std::min(CHUNK, cut.size() - from));
      m_device->fDrawBatch(QE_PRIMITIVE::TRIANGLES, cut.data() + from, count, nullptr, 0, count / 3);
    }
  };
  for (size_t a = 0; a < areas.size(); ++a) {
    m_device->fSetScissor(&areas[a]);
    const bool fresh =
        prefix && std::none_of(m_stale.begin(), m_stale.end(), [&](const QS_SCISSOR& s) { return Overlap(s, areas[a]); });
    if (fresh) m_device->fRestorePrefix();
    const bool last = a + 1 == areas.size();
    for (size_t i = fresh ? m_prefix : 0; i < items.size(); ++i) {
      if (items[i].kind == ITEM_KIND::END && !last) continue;
      if (placed[i] && !Touches(where[i], areas[a])) continue;
      if (placed[i] && items[i].kind == ITEM_KIND::POINTS)
        playPoints(items[i], areas[a]);
      else if (placed[i] && items[i].kind == ITEM_KIND::DRAW)
        playTriangles(i, areas[a]);
      else
        sPlay(items[i]);
    }
  }
  m_device->fSetScissor(nullptr);
  m_committed = true;
  m_played = items.size();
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
    case ITEM_KIND::BEGIN: break;  // begun when asked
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

// The device is asked at once: a scene it refuses is neither held nor drawn, and the renderer sees the
// refusal as it would without the cache.
bool QC_FRAME_CACHE::fBeginScene() {
  if (m_frame.items.empty()) sFollowSkipping();
  if (!m_device->fBeginScene()) return false;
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
    size_t first = 0;
    std::vector<QS_SCISSOR> early;
    const std::optional<std::vector<QS_SCISSOR>> areas = sChangedAreas(first, early);
    const size_t changedBefore = m_lastFirst;
    m_lastFirst = areas ? first : 0;
    ++m_sincePrefix;
    if (!areas) m_prefix = 0;
    for (const QS_SCISSOR& area : early) Absorb(m_stale, area);  // the prefix is out of date there
    if (areas && first > 0 && first == changedBefore && m_sincePrefix >= PREFIX_PAUSE &&
        (m_prefix == 0 || m_stale.size() > MAX_STALE) && sPrefixServes(first)) {
      // The same first change twice in a row: this frame is drawn whole, its prefix kept for the next.
      for (; m_played < first; ++m_played) sPlay(m_frame.items[m_played]);
      m_prefix = m_device->fKeepPrefix() ? first : 0;
      m_stale.clear();
      m_sincePrefix = 0;
      sCommit();
      m_device->fPresent();
    } else if (areas) {
      sPlayAreas(*areas);
      m_device->fPresentAreas(*areas);
      ++m_partial;
    } else {
      sCommit();
      m_device->fPresent();
    }
    ++m_shown;
    m_mustShow = false;
    std::swap(m_frame, m_shownFrame);
  }
  m_frame.clear();
  m_stateDirty = true;
  m_committed = false;
  m_played = 0;
  sFollowSkipping();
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
