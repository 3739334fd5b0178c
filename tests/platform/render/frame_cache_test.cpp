// Frames through the frame cache: a frame whose draw list equals the one last shown reaches the device
// neither as draws nor as a present, a changed one does, and what reaches the device draws what the
// same frames drawn straight would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/QFRAMECACHE.h"
#include "platform/QRECDEVICE.h"
#include "support/render_helpers.h"

using namespace QEL;
using qel_test::drawQuad;
using qel_test::spriteState;

namespace {

std::string hex(const void* data, size_t size) {
  std::string out;
  const auto* bytes = static_cast<const uint8_t*>(data);
  char pair[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    out += pair;
  }
  return out;
}

// Each clear, triangle, point and other draw of each presented frame with everything in effect when it
// ran, as text. A frame drawn whole is one pass; one drawn again in parts has a pass per rectangle after an empty
// first one.
using PASSES = std::vector<std::vector<std::string>>;
std::vector<PASSES> drawnFrames(const QC_REC_DEVICE& device) {
  std::vector<PASSES> frames(1, PASSES(1));
  std::map<QE_STATE, int32_t> states;
  QH_TEXTURE texture = 0;
  QH_SURFACE target = QC_REC_DEVICE::BACK_BUFFER;
  const auto context = [&] {
    std::string text = " texture " + std::to_string(texture) + " target " + std::to_string(target) + " states";
    for (const auto& [state, value] : states) text += " " + std::to_string(int(state)) + "=" + std::to_string(value);
    return text;
  };
  for (const QS_DEVICE_CALL& c : device.calls) {
    switch (c.call) {
      case QE_CALL::STATE: states[c.state] = c.value; break;
      case QE_CALL::SET_TEXTURE: texture = c.handle; break;
      case QE_CALL::SET_TARGET: target = c.handle; break;
      case QE_CALL::CLEAR:
        // A clear depends on no state but the target.
        frames.back().back().push_back("clear " + std::to_string(c.flags) + " " + hex(&c.colour, sizeof c.colour) + " target " +
                                std::to_string(target));
        break;
      case QE_CALL::DRAW: {
        const std::string head = context() + " matrices " + hex(&c.world, sizeof c.world) + hex(&c.view, sizeof c.view) +
                                 hex(&c.projection, sizeof c.projection);
        if (c.primitive != QE_PRIMITIVE::TRIANGLES) {
          frames.back().back().push_back("draw" + head + " count " + std::to_string(c.primitiveCount) + " vertices " +
                                         hex(c.vertices.data(), c.vertices.size() * sizeof(QS_VERTEX3)) + " indices " +
                                         hex(c.indices.data(), c.indices.size() * sizeof(uint16_t)));
          break;
        }
        // Triangle by triangle, as the device draws them: a pass may draw only those of a batch that
        // reach its rectangle, in their order.
        const size_t used = std::min(size_t(std::max(c.primitiveCount, 0)) * 3,
                                     c.indices.empty() ? c.vertices.size() : c.indices.size());
        for (size_t p = 0; p + 3 <= used; p += 3) {
          std::string triangle = "triangle" + head + " corners ";
          for (size_t k = p; k < p + 3; ++k) {
            const size_t v = c.indices.empty() ? k : c.indices[k];
            triangle += v < c.vertices.size() ? hex(&c.vertices[v], sizeof(QS_VERTEX3)) : "missing";
          }
          frames.back().back().push_back(triangle);
        }
        break;
      }
      case QE_CALL::DRAW_POINTS:
        // Point by point: a pass may draw only those that reach its rectangle, in their order.
        for (const QS_POINT_VERTEX& point : c.points)
          frames.back().back().push_back("point" + context() + " matrices " + hex(&c.world, sizeof c.world) + " " +
                                         hex(&point, sizeof point));
        break;
      case QE_CALL::SCISSOR:
        if (c.on) frames.back().emplace_back();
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
  // drawn again in parts draws a part of the straight frame's list, in its order, from its clear on.
  void expectShownFramesDrawAsDrawnStraight(const std::vector<bool>& shown) {
    const auto all = drawnFrames(*direct), seen = drawnFrames(*recorder);
    std::vector<std::vector<std::string>> expected;
    for (size_t i = 0; i < shown.size() && i < all.size(); ++i)
      if (shown[i]) expected.push_back(all[i].front());
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      if (seen[i].size() == 1) {
        EXPECT_EQ(seen[i].front(), expected[i]) << "frame " << i;
        continue;
      }
      for (const std::vector<std::string>& pass : std::vector(seen[i].begin() + 1, seen[i].end())) {
        bool inOrder = !pass.empty() && pass.front() == expected[i].front();
        auto next = expected[i].begin();
        for (const std::string& call : pass) {
          next = std::find(next, expected[i].end(), call);
          if (next == expected[i].end()) {
            inOrder = false;
            break;
          }
          ++next;
        }
        EXPECT_TRUE(inOrder) << "frame " << i << ": a pass draws what the frame does not, or out of its order";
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
         std::vector<QS_PARTICLE> particles(n == 2 ? 3 : 2);
         const QS_VECTOR3 places[] = {{100, 600, 0}, {900, 100, 0}, {500, 300, 0}};
         for (size_t i = 0; i < particles.size(); ++i) {
           particles[i].vertex.pos = places[i];
           particles[i].vertex.size = 16;
           particles[i].vertex.color = 0xFFFFFFFF;
           particles[i].next = i + 1 < particles.size() ? &particles[i + 1] : nullptr;
         }
         QS_DRAWSET state = spriteState();
         state.primitive = 3;
         r.fDraw(particles.data(), f.textures[&r][0], &state, static_cast<int>(particles.size()));
       },
       none, {QS_SCISSOR{92, 592, 108, 608}, QS_SCISSOR{892, 92, 908, 108}, QS_SCISSOR{492, 292, 508, 308}}},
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
    int outside = 0;  // triangles drawn in a rectangle they do not reach
    for (const QS_DEVICE_CALL* call : lastShownFrame(*f.recorder)) {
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
