// Frames through the frame cache: a frame whose draw list equals the one last shown reaches the device
// neither as draws nor as a present, a changed one does, and what reaches the device draws what the
// same frames drawn straight would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/QFRAMECACHE.h"
#include "platform/QRECDEVICE.h"
#include "render_fixture.h"
#include "support/render_helpers.h"

using namespace QEL;
using qel_test::drawQuad;
using qel_test::spriteState;

namespace {

std::string hex(const void* data, size_t size) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = DIGITS[bytes[i] >> 4];
    out[2 * i + 1] = DIGITS[bytes[i] & 15];
  }
  return out;
}

// A pass over a frame: each clear, triangle, point and other draw it sends with everything in effect when
// it ran, as text, and the pixels each can touch. A frame drawn whole is one pass; one drawn again in parts
// has a pass per rectangle after an empty first one.
struct PASS {
  std::optional<QS_SCISSOR> area;  // the rectangle of a pass drawn again in part
  std::vector<std::string> calls;
  std::vector<QS_PIXEL_BOX> reach;  // of each call

  void add(std::string call, const QS_PIXEL_BOX& box) {
    calls.push_back(std::move(call));
    reach.push_back(box);
  }
};
using PASSES = std::vector<PASS>;

void grow(QS_PIXEL_BOX& box, const QS_VECTOR3& p, float pad) {
  box.left = std::min(box.left, p.x - pad);
  box.top = std::min(box.top, p.y - pad);
  box.right = std::max(box.right, p.x + pad);
  box.bottom = std::max(box.bottom, p.y + pad);
}

// Whether something drawn inside `box` covers part of `area`.
bool reaches(const QS_PIXEL_BOX& box, const QS_SCISSOR& area) {
  return box.left < float(area.right) && box.right > float(area.left) && box.top < float(area.bottom) &&
         box.bottom > float(area.top);
}

std::vector<PASSES> drawnFrames(const QC_REC_DEVICE& device) {
  std::vector<PASSES> frames(1, PASSES(1));
  std::map<QE_STATE, int32_t> states;
  QH_TEXTURE texture = 0;
  QH_SURFACE target = QC_REC_DEVICE::BACK_BUFFER;
  int width = 1024, height = 768;
  const auto context = [&] {
    std::string text = " texture " + std::to_string(texture) + " target " + std::to_string(target) + " states";
    for (const auto& [state, value] : states) text += " " + std::to_string(int(state)) + "=" + std::to_string(value);
    return text;
  };
  const auto at = [&](const QS_DEVICE_CALL& c, float x, float y, float z) {
    return qel_test::drawnAt(c, {x, y, z}, width, height);
  };
  for (const QS_DEVICE_CALL& c : device.calls) {
    switch (c.call) {
      case QE_CALL::CREATE:
      case QE_CALL::RESET: width = c.width, height = c.height; break;
      case QE_CALL::STATE: states[c.state] = c.value; break;
      case QE_CALL::SET_TEXTURE: texture = c.handle; break;
      case QE_CALL::SET_TARGET: target = c.handle; break;
      case QE_CALL::CLEAR:
        // A clear depends on no state but the target, and covers it whole.
        frames.back().back().add("clear " + std::to_string(c.flags) + " " + hex(&c.colour, sizeof c.colour) + " target " +
                                     std::to_string(target),
                                 {-INFINITY, -INFINITY, INFINITY, INFINITY});
        break;
      case QE_CALL::DRAW: {
        const std::string head = context() + " matrices " + hex(&c.world, sizeof c.world) + hex(&c.view, sizeof c.view) +
                                 hex(&c.projection, sizeof c.projection);
        if (c.primitive != QE_PRIMITIVE::TRIANGLES) {
          QS_PIXEL_BOX box;
          for (const QS_VERTEX3& v : c.vertices) grow(box, at(c, v.x, v.y, v.z), 1);
          frames.back().back().add("draw" + head + " count " + std::to_string(c.primitiveCount) + " vertices " +
                                       hex(c.vertices.data(), c.vertices.size() * sizeof(QS_VERTEX3)) + " indices " +
                                       hex(c.indices.data(), c.indices.size() * sizeof(uint16_t)),
                                   box);
          break;
        }
        // Triangle by triangle, as the device draws them: a pass may draw only those of a batch that
        // reach its rectangle, in their order.
        const size_t used = std::min(size_t(std::max(c.primitiveCount, 0)) * 3,
                                     c.indices.empty() ? c.vertices.size() : c.indices.size());
        for (size_t p = 0; p + 3 <= used; p += 3) {
          std::string triangle = "triangle" + head + " corners ";
          QS_PIXEL_BOX box;
          for (size_t k = p; k < p + 3; ++k) {
            const size_t v = c.indices.empty() ? k : c.indices[k];
            triangle += v < c.vertices.size() ? hex(&c.vertices[v], sizeof(QS_VERTEX3)) : "missing";
            if (v < c.vertices.size()) grow(box, at(c, c.vertices[v].x, c.vertices[v].y, c.vertices[v].z), 0);
          }
          frames.back().back().add(triangle, box);
        }
        break;
      }
      case QE_CALL::DRAW_POINTS:
        // Point by point: a pass may draw only those that reach its rectangle, in their order.
        for (const QS_POINT_VERTEX& point : c.points) {
          QS_PIXEL_BOX box;
          grow(box, at(c, point.pos.x, point.pos.y, point.pos.z), point.size / 2);
          frames.back().back().add(
              "point" + context() + " matrices " + hex(&c.world, sizeof c.world) + " " + hex(&point, sizeof point), box);
        }
        break;
      case QE_CALL::SCISSOR:
        if (c.on) frames.back().emplace_back().area = c.area;
        break;
      case QE_CALL::PRESENT: frames.emplace_back(1); break;
      default: break;
    }
  }
  frames.pop_back();  // what follows the last present was not shown
  return frames;
}

// The same frames drawn twice: straight to one recorder, and through the cache to another.
struct TWIN {
  TWIN() {
    auto plain = std::make_unique<QC_REC_DEVICE>();
    direct = plain.get();
    EXPECT_EQ(straight.fInit(std::move(plain), 0.1f, 0), 1);
    auto held = std::make_unique<QC_REC_DEVICE>();
    recorder = held.get();
    cached.fSetSkipUnchanged(true);
    EXPECT_EQ(cached.fInit(std::move(held), 0.1f, 0), 1);
    EXPECT_NE(cached.fGetFrameCache(), nullptr);
    for (QC_RENDER* r : {&straight, &cached}) {
      textures[r] = {r->fTextureCreate(8, 8), r->fTextureCreate(8, 8)};
      targets[r] = r->fTargetCreate(32, 16);
    }
  }

  // Runs `draw` as one frame on both renderers; true when the cache showed it.
  bool frame(const std::function<void(QC_RENDER&)>& draw) {
    const int shown = recorder->fCount(QE_CALL::PRESENT);
    for (QC_RENDER* r : {&straight, &cached}) {
      QC_RENDER::_context = r;
      draw(*r);
      if (r->fBeginScene() != 1) ADD_FAILURE() << "no frame";
      drawScene(*r);
      r->fEndScene();
    }
    return recorder->fCount(QE_CALL::PRESENT) > shown;
  }

  // The frames the cache showed draw exactly as the same frames drawn straight; each pass of a frame
  // drawn again in parts draws a part of the straight frame's list, in its order, from its clear on, and
  // leaves out nothing of it that reaches the pass's rectangle.
  void expectShownFramesDrawAsDrawnStraight(const std::vector<bool>& shown) {
    const auto all = drawnFrames(*direct), seen = drawnFrames(*recorder);
    std::vector<PASS> expected;
    for (size_t i = 0; i < shown.size() && i < all.size(); ++i)
      if (shown[i]) expected.push_back(all[i].front());
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      const PASS& whole = expected[i];
      if (seen[i].size() == 1) {
        EXPECT_EQ(seen[i].front().calls, whole.calls) << "frame " << i;
        continue;
      }
      for (const PASS& pass : std::vector(seen[i].begin() + 1, seen[i].end())) {
        size_t next = 0;  // calls of the pass matched so far, each to the next equal one of the frame
        int missing = 0;
        for (size_t k = 0; k < whole.calls.size(); ++k) {
          if (next < pass.calls.size() && pass.calls[next] == whole.calls[k])
            ++next;
          else
            missing += reaches(whole.reach[k], *pass.area);
        }
        const bool inOrder = !pass.calls.empty() && pass.calls.front() == whole.calls.front() && next == pass.calls.size();
        EXPECT_TRUE(inOrder) << "frame " << i << ": a pass draws what the frame does not, or out of its order";
        EXPECT_EQ(missing, 0) << "frame " << i << ": calls that reach the pass's rectangle " << pass.area->left << ","
                              << pass.area->top << " " << pass.area->right << "," << pass.area->bottom
                              << " are left out of it";
      }
    }
  }

  std::function<void(QC_RENDER&)> drawScene = [this](QC_RENDER& r) {
    drawQuad(r, textures[&r][0], spriteState(), 10, 20, 8, 8);
  };

  QC_RENDER straight, cached;
  int frameNumber = 0;
  QC_REC_DEVICE* direct = nullptr;
  QC_REC_DEVICE* recorder = nullptr;
  std::map<QC_RENDER*, std::vector<QS_TEXTURE*>> textures;
  std::map<QC_RENDER*, QS_RENDER_TARGET*> targets;
};

// Draws into the renderer's target, then shows the target on the screen with the same quad every time.
void drawTargetScene(QC_RENDER& r, QS_RENDER_TARGET* target, QS_TEXTURE* inside, uint32_t colour) {
  if (r.fBeginTarget(target) != 1) ADD_FAILURE() << "no target";
  drawQuad(r, inside, spriteState(), 0, 0, 16, 8, colour);
  r.fEndTarget();
}

TEST(FrameCache, AFrameEqualToTheOneShownIsDroppedAndAChangedOneShown) {
  struct CASE {
    const char* what;
    // Draws frame `n` in the scene (-1 and 0 settle the device's states, 1 to 5 are watched); frames 3
    // and 4 hold the change.
    std::function<void(TWIN&, QC_RENDER&, int n)> scene;
  };
  const auto changed = [](int n) { return n == 3 || n == 4; };
  const CASE cases[] = {
      {"a vertex moves",
       [&](TWIN& f, QC_RENDER& r, int n) { drawQuad(r, f.textures[&r][0], spriteState(), changed(n) ? 11 : 10, 20, 8, 8); }},
      {"a vertex colour",
       [&](TWIN& f, QC_RENDER& r, int n) {
         drawQuad(r, f.textures[&r][0], spriteState(), 10, 20, 8, 8, changed(n) ? 0xFEFFFFFF : 0xFFFFFFFF);
       }},
      {"another texture",
       [&](TWIN& f, QC_RENDER& r, int n) { drawQuad(r, f.textures[&r][changed(n) ? 1 : 0], spriteState(), 10, 20, 8, 8); }},
      {"the texture's texels written anew",
       [&](TWIN& f, QC_RENDER& r, int n) {
         const std::vector<uint8_t> texels(8 * 8 * 4, n == 3 ? 0x80 : 0xFF);
         if (n == 3 || n == 5) r.fTextureWriteData(f.textures[&r][0], texels.data());
         drawQuad(r, f.textures[&r][0], spriteState(), 10, 20, 8, 8);
       }},
      {"additive blending",
       [&](TWIN& f, QC_RENDER& r, int n) {
         QS_DRAWSET state = spriteState();
         state.additive = changed(n);
         drawQuad(r, f.textures[&r][0], state, 10, 20, 8, 8);
       }},
      {"the filter", [&](TWIN& f, QC_RENDER& r, int n) { drawQuad(r, f.textures[&r][0], spriteState(changed(n) ? 2 : 1), 10, 20, 8, 8); }},
      {"the clear colour",
       [&](TWIN& f, QC_RENDER& r, int n) {
         r.fSetClearColor(changed(n + 1) ? 0xFF000001 : 0xFF000000);  // the next frame clears with it
         drawQuad(r, f.textures[&r][0], spriteState(), 10, 20, 8, 8);
       }},
      {"the world transform",
       [&](TWIN& f, QC_RENDER& r, int n) {
         QS_TRANSFORM3 place;
         place.position = {changed(n) ? 5.0f : 4.0f, 0, 0};
         r.fSetLocalTransform(place);
         const auto v = qel_test::quadVertices(10, 20, 8, 8, 0xFFFFFFFF);
         const QS_DRAWSET state = spriteState();
         r.fDrawNoBatch(v.data(), f.textures[&r][0], &state, 4, qel_test::QUAD_INDICES, 6);
       }},
      {"a stencil mask",
       [&](TWIN& f, QC_RENDER& r, int n) {
         r.enableStencil(true);
         drawQuad(r, f.textures[&r][0], spriteState(), changed(n) ? 11 : 10, 20, 8, 8);
         r.switchBack();
         drawQuad(r, f.textures[&r][1], spriteState(), 0, 0, 32, 32);
         r.disableStencil();
       }},
      {"points",
       [&](TWIN& f, QC_RENDER& r, int n) {
         QS_PARTICLE p{};
         p.vertex.pos = {changed(n) ? 31.0f : 30.0f, 40, 0};
         p.vertex.size = 4;
         p.vertex.color = 0xFFFFFFFF;
         QS_DRAWSET state = spriteState();
         state.primitive = 3;
         r.fDraw(&p, f.textures[&r][0], &state, 1);
       }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    TWIN f;
    f.drawScene = [&](QC_RENDER& r) { c.scene(f, r, f.frameNumber); };
    std::vector<bool> shown;
    for (f.frameNumber = -1; f.frameNumber <= 5; ++f.frameNumber) shown.push_back(f.frame([](QC_RENDER&) {}));
    EXPECT_EQ(std::vector<bool>(shown.begin() + 2, shown.end()), (std::vector<bool>{false, false, true, false, true}));
    // Also says that nothing of a dropped frame reached the device later.
    f.expectShownFramesDrawAsDrawnStraight(shown);
  }
}

TEST(FrameCache, DrawingIntoATargetCountsWithTheFrameItFeeds) {
  TWIN f;
  auto& targets = f.targets;
  auto& textures = f.textures;
  // The screen shows the target with the same quad every frame; only what is drawn into it changes.
  const uint32_t colours[] = {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00};
  std::vector<bool> shown;
  for (uint32_t colour : colours)
    shown.push_back(f.frame([&](QC_RENDER& r) { drawTargetScene(r, targets[&r], textures[&r][1], colour); }));
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));

  // Drawn once and then only shown: the first frame without the drawing differs from the one before
  // it, the next ones do not.
  shown.clear();
  for (int n = 0; n < 3; ++n) shown.push_back(f.frame([](QC_RENDER&) {}));
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
  f.expectShownFramesDrawAsDrawnStraight({true, false, true, false, true, false, false});
}

TEST(FrameCache, ReadingOrFreeingWhatAHeldDrawUsesSendsTheDrawingFirst) {
  TWIN f;
  QC_RENDER& cached = f.cached;
  QC_REC_DEVICE* recorder = f.recorder;
  f.frame([](QC_RENDER&) {});
  // Drawn into the target and read back before any frame is presented.
  drawTargetScene(cached, f.targets[&cached], f.textures[&cached][1], 0xFF0000FF);
  recorder->calls.clear();
  QS_TEXTURE picture(f.targets[&cached]->texture, {32, 16});
  ASSERT_NE(cached.TextureLock(&picture), nullptr);
  ASSERT_GE(recorder->calls.size(), 2u);
  EXPECT_EQ(recorder->calls.back().call, QE_CALL::LOCK);
  EXPECT_EQ(recorder->fCount(QE_CALL::DRAW), 1) << "the target's drawing went out before the read";

  // A frame equal to the last but whose texture is freed while its draw is held is shown all the same.
  recorder->calls.clear();
  ASSERT_EQ(cached.fBeginScene(), 1);
  f.drawScene(cached);
  cached.fTextureRelease(f.textures[&cached][0]);
  const std::vector<QE_CALL> sent = [&] {
    std::vector<QE_CALL> kinds;
    for (const QS_DEVICE_CALL& c : recorder->calls)
      if (c.call == QE_CALL::DRAW || c.call == QE_CALL::RELEASE_TEXTURE) kinds.push_back(c.call);
    return kinds;
  }();
  EXPECT_EQ(sent, (std::vector<QE_CALL>{QE_CALL::DRAW, QE_CALL::RELEASE_TEXTURE}));
  cached.fEndScene();
  EXPECT_EQ(recorder->fCount(QE_CALL::PRESENT), 1);
}

TEST(FrameCache, ALostPictureAResetOrSkippingOffShowsTheNextFrame) {
  struct CASE {
    const char* what;
    std::function<void(TWIN&)> before;
  };
  const CASE cases[] = {
      {"the window lost its picture", [](TWIN& f) { f.cached.fGetFrameCache()->fInvalidate(); }},
      {"a new resolution",
       [](TWIN& f) {
         f.straight.fResolutionChange(800, 600, false, false);
         f.cached.fResolutionChange(800, 600, false, false);
       }},
      {"skipping switched off", [](TWIN& f) { f.cached.fSetSkipUnchanged(false); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    TWIN f;
    EXPECT_TRUE(f.frame([](QC_RENDER&) {}));
    EXPECT_FALSE(f.frame([](QC_RENDER&) {}));
    c.before(f);
    EXPECT_TRUE(f.frame([](QC_RENDER&) {}));
    f.expectShownFramesDrawAsDrawnStraight({true, false, true});
    // Only skipping switched off shows the next equal frame too.
    EXPECT_EQ(f.frame([](QC_RENDER&) {}), !f.cached.fGetFrameCache()->fIsSkipping());
  }
}

}  // namespace

namespace {

// The calls the device got for the last frame shown: from the present before it up to its own.
std::vector<const QS_DEVICE_CALL*> lastShownFrame(const QC_REC_DEVICE& device) {
  std::vector<const QS_DEVICE_CALL*> frame;
  bool reachedPresent = false;
  for (auto it = device.calls.rbegin(); it != device.calls.rend(); ++it) {
    if (it->call == QE_CALL::PRESENT) {
      if (reachedPresent) break;
      reachedPresent = true;
    }
    if (reachedPresent) frame.insert(frame.begin(), &*it);
  }
  return frame;
}

}  // namespace

// While skipping, a frame that changed only in a small rectangle is played again clipped to it; any
// other change draws the whole frame. Either way the device draws exactly what a straight frame draws.
TEST(FrameCache, OnlyASmallChangeIsDrawnAgainClippedToItsRectangle) {
  struct CASE {
    const char* what;
    // Frame `n` (frame 2 holds the change); the rectangle the change covers when it is drawn alone.
    std::function<void(TWIN&, QC_RENDER&, int n)> scene;
    // Before frame 2, and before the scene of each frame (where targets are drawn).
    std::function<void(TWIN&)> before = [](TWIN&) {};
    std::vector<QS_SCISSOR> changed;  // none: drawn whole
    std::function<void(TWIN&, QC_RENDER&, int n)> ahead = [](TWIN&, QC_RENDER&, int) {};
  };
  const auto none = [](TWIN&) {};
  // A board of quads in one batch, the one at (300, 200) blinking or moving.
  const auto board = [](TWIN& f, QC_RENDER& r, uint32_t blink, float x) {
    for (int i = 0; i < 6; ++i) drawQuad(r, f.textures[&r][0], spriteState(), 40.0f * i, 40, 32, 32);
    drawQuad(r, f.textures[&r][0], spriteState(), x, 200, 16, 16, blink);
    drawQuad(r, f.textures[&r][1], spriteState(), 600, 500, 64, 64);
  };
  // Point sprites of `size` pixels at `places`, in one draw.
  const auto particles = [](TWIN& f, QC_RENDER& r, const std::vector<QS_VECTOR3>& places, float size) {
    std::vector<QS_PARTICLE> list(places.size());
    for (size_t i = 0; i < list.size(); ++i) {
      list[i].vertex.pos = places[i];
      list[i].vertex.size = size;
      list[i].vertex.color = 0xFFFFFFFF;
      list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
    }
    QS_DRAWSET state = spriteState();
    state.primitive = 3;
    r.fDraw(list.data(), f.textures[&r][0], &state, static_cast<int>(list.size()));
  };
  // Falling petals: 16-pixel point sprites, 32 far apart and 4 more, each 24 pixels right of one of them.
  static constexpr int PAIRED[] = {0, 9, 18, 27};
  const auto petals = [](float fall) {
    std::vector<QS_VECTOR3> places;
    for (int i = 0; i < 32; ++i) places.push_back({60.0f + 120 * (i % 8), 60.0f + 160 * (i / 8) + fall, 0});
    for (int i : PAIRED) places.push_back({places[i].x + 24, places[i].y, 0});
    return places;
  };
  // Where they change when they fall by 2 pixels: 36 changes in 32 rectangles, the close ones joined.
  const std::vector<QS_SCISSOR> fallen = [&] {
    std::vector<QS_SCISSOR> areas;
    const std::vector<QS_VECTOR3> places = petals(0);
    for (int i = 0; i < 32; ++i) {
      const int x = int(places[i].x), y = int(places[i].y);
      const bool paired = std::find(std::begin(PAIRED), std::end(PAIRED), i) != std::end(PAIRED);
      areas.push_back({x - 8, y - 8, x + (paired ? 32 : 8), y + 10});
    }
    return areas;
  }();
  const CASE cases[] = {
      {"a quad's colour in the middle of a batch",
       [&](TWIN& f, QC_RENDER& r, int n) { board(f, r, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF, 300); },
       none, {QS_SCISSOR{300, 200, 316, 216}}},
      {"a quad moved by a pixel",
       [&](TWIN& f, QC_RENDER& r, int n) { board(f, r, 0xFFFFFFFF, n == 2 ? 301.0f : 300.0f); },
       none, {QS_SCISSOR{300, 200, 317, 216}}},
      {"a quad moved across the screen",
       [&](TWIN& f, QC_RENDER& r, int n) {
         for (int i = 0; i < 6; ++i) drawQuad(r, f.textures[&r][0], spriteState(), 40.0f * i, 40, 32, 32);
         drawQuad(r, f.textures[&r][0], spriteState(), n == 2 ? 900.0f : 10.0f, n == 2 ? 700.0f : 10.0f, 16, 16);
       },
       none, {QS_SCISSOR{10, 10, 26, 26}, QS_SCISSOR{900, 700, 916, 716}}},
      {"two quads far apart in one batch",
       [&](TWIN& f, QC_RENDER& r, int n) {
         drawQuad(r, f.textures[&r][0], spriteState(), 100, 100, 16, 16, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF);
         for (int i = 0; i < 6; ++i) drawQuad(r, f.textures[&r][0], spriteState(), 40.0f * i, 40, 32, 32);
         drawQuad(r, f.textures[&r][0], spriteState(), 800, 600, 16, 16, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF);
       },
       none, {QS_SCISSOR{100, 100, 116, 116}, QS_SCISSOR{800, 600, 816, 616}}},
      {"a large quad's colour",
       [&](TWIN& f, QC_RENDER& r, int n) {
         drawQuad(r, f.textures[&r][0], spriteState(), 0, 0, 1000, 700, n == 2 ? 0xFF00FF00 : 0xFFFFFFFF);
       },
       none, {}},
      {"one draw more",
       [&](TWIN& f, QC_RENDER& r, int n) {
         board(f, r, 0xFFFFFFFF, 300);
         if (n == 2) drawQuad(r, f.textures[&r][0], spriteState(2), 10, 10, 4, 4);
       },
       none, {}},
      {"a small change in a target", [&](TWIN& f, QC_RENDER& r, int) { board(f, r, 0xFFFFFFFF, 300); },
       none, {},
       [](TWIN& f, QC_RENDER& r, int n) {
         drawTargetScene(r, f.targets[&r], f.textures[&r][1], n == 2 ? 0xFF00FF00 : 0xFFFF0000);
       }},
      {"the clear colour", [&](TWIN& f, QC_RENDER& r, int) { board(f, r, 0xFFFFFFFF, 300); }, none, {},
       [](TWIN&, QC_RENDER& r, int n) { r.fSetClearColor(n == 2 ? 0xFF000001 : 0xFF000000); }},
      {"the clear colour and a small quad",
       [&](TWIN& f, QC_RENDER& r, int n) { board(f, r, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF, 300); }, none, {},
       [](TWIN&, QC_RENDER& r, int n) { r.fSetClearColor(n == 2 ? 0xFF000001 : 0xFF000000); }},
      {"a point sprite's colour: the whole sprite",
       [&](TWIN& f, QC_RENDER& r, int n) {
         board(f, r, 0xFFFFFFFF, 300);
         QS_PARTICLE p{};
         p.vertex.pos = {500, 300, 0};
         p.vertex.size = 16;
         p.vertex.color = n == 2 ? 0x80FFFFFF : 0xFFFFFFFF;
         QS_DRAWSET state = spriteState();
         state.primitive = 3;
         r.fDraw(&p, f.textures[&r][0], &state, 1);
       },
       none, {QS_SCISSOR{492, 292, 508, 308}}},
      {"a particle born far from the others: each point where it stands",
       [&](TWIN& f, QC_RENDER& r, int n) {
         board(f, r, 0xFFFFFFFF, 300);
         std::vector<QS_VECTOR3> places = {{100, 600, 0}, {900, 100, 0}, {500, 300, 0}};
         if (n != 2) places.pop_back();
         particles(f, r, places, 16);
       },
       none, {QS_SCISSOR{92, 592, 108, 608}, QS_SCISSOR{892, 92, 908, 108}, QS_SCISSOR{492, 292, 508, 308}}},
      {"more changes than rectangles: falling petals, the closest joined",
       [&](TWIN& f, QC_RENDER& r, int n) {
         board(f, r, 0xFFFFFFFF, 300);
         particles(f, r, petals(n == 2 ? 2.0f : 0.0f), 16);
       },
       none, fallen},
      {"only the last triangle of a batch, and a quad far from it",
       [&](TWIN& f, QC_RENDER& r, int n) {
         drawQuad(r, f.textures[&r][0], spriteState(), 100, 100, 16, 16, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF);
         for (int i = 0; i < 6; ++i) drawQuad(r, f.textures[&r][0], spriteState(), 40.0f * i, 40, 32, 32);
         auto v = qel_test::quadVertices(800, 600, 16, 16, 0xFFFFFFFF);
         if (n == 2) v[3].fSetColor(0x80FFFFFF);  // the bottom left corner: of the second triangle alone
         const QS_DRAWSET state = spriteState();
         r.fDraw(v.data(), f.textures[&r][0], &state, 4, qel_test::QUAD_INDICES, 6);
       },
       none, {QS_SCISSOR{100, 100, 116, 116}, QS_SCISSOR{800, 600, 816, 616}}},
      {"a still point sprite whose centre lies outside the rectangle it reaches into",
       [&](TWIN& f, QC_RENDER& r, int n) {
         board(f, r, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF, 300);
         // 12 pixels left of the blinking quad's rectangle, reaching 4 pixels into it; the other far
         // from it, on the same side.
         particles(f, r, {{285, 208, 0}, {100, 300, 0}}, 32);
       },
       none, {QS_SCISSOR{300, 200, 316, 216}}},
      {"a cut batch with more triangles in the rectangle than the device takes in one draw",
       [&](TWIN& f, QC_RENDER& r, int n) {
         // 1505 quads in one batch: a large one that changes, 1444 small ones on it, 60 far away. The
         // 2890 triangles that reach its rectangle take two device draws of at most 8190 vertices.
         drawQuad(r, f.textures[&r][0], spriteState(), 200, 200, 96, 96, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF);
         for (int i = 0; i < 38 * 38; ++i)
           drawQuad(r, f.textures[&r][0], spriteState(), 201 + 2.5f * (i % 38), 201 + 2.5f * (i / 38), 2, 2);
         for (int i = 0; i < 60; ++i)
           drawQuad(r, f.textures[&r][0], spriteState(), 600 + 4.0f * (i % 10), 400 + 4.0f * (i / 10), 2, 2);
       },
       none, {QS_SCISSOR{200, 200, 296, 296}}},
      {"a small change after the picture was lost",
       [&](TWIN& f, QC_RENDER& r, int n) { board(f, r, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF, 300); },
       [](TWIN& f) { f.cached.fGetFrameCache()->fInvalidate(); }, {}},
      {"a small change with skipping off",
       [&](TWIN& f, QC_RENDER& r, int n) { board(f, r, n == 2 ? 0x80FFFFFF : 0xFFFFFFFF, 300); },
       [](TWIN& f) { f.cached.fSetSkipUnchanged(false); }, {}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    TWIN f;
    f.drawScene = [&](QC_RENDER& r) { c.scene(f, r, f.frameNumber); };
    std::vector<bool> shown;
    for (f.frameNumber = 0; f.frameNumber <= 2; ++f.frameNumber) {
      if (f.frameNumber == 2) c.before(f);
      shown.push_back(f.frame([&](QC_RENDER& r) { c.ahead(f, r, f.frameNumber); }));
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    f.expectShownFramesDrawAsDrawnStraight(shown);
    const QC_FRAME_CACHE* cache = f.cached.fGetFrameCache();
    EXPECT_EQ(cache->fPartialFrames(), c.changed.empty() ? 0 : 1);
    // The device keeps its frame exactly while skipping.
    const QS_DEVICE_CALL* keep = f.recorder->fLast(QE_CALL::KEEP_FRAME);
    EXPECT_TRUE(keep && keep->on == cache->fIsSkipping());

    // A clipped frame sets each rectangle before the clear it is drawn again from, and lifts the last
    // before its present.
    std::vector<std::string> order;
    std::vector<QS_SCISSOR> areas;
    int outside = 0;    // triangles drawn in a rectangle they do not reach
    int oversized = 0;  // draws of more vertices or indices than a device batch holds
    for (const QS_DEVICE_CALL* call : lastShownFrame(*f.recorder)) {
      if (call->call == QE_CALL::DRAW)
        oversized += call->vertices.size() > size_t{BATCH_CAPACITY} || call->indices.size() > size_t{BATCH_INDEX_CAPACITY};
      if (call->call == QE_CALL::SCISSOR) order.push_back(call->on ? "clip" : "whole");
      if (call->call == QE_CALL::SCISSOR && call->on) areas.push_back(call->area);
      if (call->call == QE_CALL::DRAW && !areas.empty() && order.back() != "whole") {
        // The scenes draw in screen pixels: a vertex lies where it is drawn.
        const size_t used = call->indices.empty() ? call->vertices.size() : call->indices.size();
        for (size_t p = 0; p + 3 <= used; p += 3) {
          float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
          for (size_t k = p; k < p + 3; ++k) {
            const QS_VERTEX3& v = call->vertices[call->indices.empty() ? k : call->indices[k]];
            left = std::min(left, v.x), right = std::max(right, v.x), top = std::min(top, v.y), bottom = std::max(bottom, v.y);
          }
          const QS_SCISSOR& area = areas.back();
          outside += right + 4 < area.left || left - 4 > area.right || bottom + 4 < area.top || top - 4 > area.bottom;
        }
      }
      if (call->call == QE_CALL::CLEAR && (order.empty() || order.back() != "clear")) order.push_back("clear");
      if (call->call == QE_CALL::PRESENT) order.push_back("present");
    }
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.changed.size(); ++i) expected.insert(expected.end(), {"clip", "clear"});
    expected.push_back(c.changed.empty() ? "clear" : "whole");
    expected.push_back("present");
    EXPECT_EQ(order, expected);
    EXPECT_EQ(outside, 0) << "a batch's triangles are drawn again only where they reach";
    EXPECT_EQ(oversized, 0) << "a batch cut for a rectangle goes to the device in draws it can take";
    // Each change lies in a rectangle of its own, with a margin of a few pixels.
    for (const QS_SCISSOR& change : c.changed) {
      const auto holds = [&](const QS_SCISSOR& area) {
        return area.left <= change.left && area.top <= change.top && area.right >= change.right &&
               area.bottom >= change.bottom && area.left >= change.left - 4 && area.top >= change.top - 4 &&
               area.right <= change.right + 4 && area.bottom <= change.bottom + 4;
      };
      EXPECT_EQ(std::count_if(areas.begin(), areas.end(), holds), 1)
          << "change " << change.left << "," << change.top << " " << change.right << "," << change.bottom;
    }
  }
}
