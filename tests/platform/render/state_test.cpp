// The draw-state key: which device states change when a field of it changes.
#include <utility>

#include "render_fixture.h"

using namespace QEL;
using qel_test::Recorded;
using qel_test::spriteState;

namespace {

using STATES = std::vector<std::pair<QE_STATE, int32_t>>;

// Extends the recording fixture with a helper that isolates the state calls made by one
// fSetRenderOptions, and with the key a reset leaves behind.
class DrawState : public Recorded {
 protected:
  // Applies `next` and returns the device states it set, the three address states left out.
  STATES apply(const QS_DRAWSET& next) {
    // Clearing first means the returned list holds only the calls from this one fSetRenderOptions,
    // not from the fixture's setup or an earlier apply.
    rec->calls.clear();
    render.fSetRenderOptions(next);
    STATES set;
    // The three address states are sent on every key change (see
    // AddressModeIsAppliedOnEveryChange), so keeping them would add the same three entries to
    // every expected list below.
    for (const QS_DEVICE_CALL* c : rec->fCalls(QE_CALL::STATE))
      if (c->state != QE_STATE::ADDRESS_U && c->state != QE_STATE::ADDRESS_V && c->state != QE_STATE::ADDRESS_W)
        set.emplace_back(c->state, c->value);
    return set;
  }
  // The state the renderer starts from after a reset: blend and the 2D camera.
  static QS_DRAWSET start() {
    // Every other field keeps its default. ResetStartsFromBlendedTwoD checks that this key equals
    // what the renderer holds after a reset, so applying it right after a reset sends nothing.
    QS_DRAWSET s;
    s.blend = 1;
    s.is2D = 1;
    return s;
  }
};

// Recorded state values are int32_t, so the filter enumerators are cast once here to compare
// directly with them.
constexpr int32_t ON = 1, OFF = 0;
constexpr auto LINEAR = static_cast<int32_t>(QE_FILTER::LINEAR);
constexpr auto POINT = static_cast<int32_t>(QE_FILTER::POINT);
constexpr auto ANISOTROPIC = static_cast<int32_t>(QE_FILTER::ANISOTROPIC);

// An equal key returns false and sends no call. spare0 sets no device state, yet changing it still
// returns true, so the comparison covers the whole key; sending the same key again returns false.
TEST_F(DrawState, AnEqualKeyChangesNothing) {
  EXPECT_FALSE(render.fSetRenderOptions(start()));
  EXPECT_TRUE(rec->calls.empty());
  QS_DRAWSET other = start();
  other.spare0 = 1;
  EXPECT_TRUE(render.fSetRenderOptions(other));
  EXPECT_FALSE(render.fSetRenderOptions(other));
}

TEST_F(DrawState, EachFieldSetsItsDeviceStates) {
  struct CASE {
    const char* what;
    void (*change)(QS_DRAWSET&);
    STATES expected;
  };
  // Each change is made against start(). Filter 1 from 0 and an unknown filter 9 send nothing.
  // noBlend alone switches alpha blending off even though blend is still 1. Lighting sends three
  // states, and primitive 3 or 2 switches point sprites on or off.
  const CASE cases[] = {
      {"linear", [](QS_DRAWSET& s) { s.filter = 2; },
       {{QE_STATE::MAG_FILTER, LINEAR}, {QE_STATE::MIN_FILTER, LINEAR}}},
      {"anisotropic", [](QS_DRAWSET& s) { s.filter = 3; },
       {{QE_STATE::MAG_FILTER, ANISOTROPIC}, {QE_STATE::MIN_FILTER, ANISOTROPIC}}},
      {"point from 0", [](QS_DRAWSET& s) { s.filter = 1; }, {}},
      {"unknown filter", [](QS_DRAWSET& s) { s.filter = 9; }, {}},
      {"additive", [](QS_DRAWSET& s) { s.additive = 1; },
       {{QE_STATE::DEST_BLEND, static_cast<int32_t>(QE_BLEND::ONE)}}},
      {"no blend over blend", [](QS_DRAWSET& s) { s.noBlend = 1; }, {{QE_STATE::ALPHA_BLEND, OFF}}},
      {"blend off", [](QS_DRAWSET& s) { s.blend = 0; }, {{QE_STATE::ALPHA_BLEND, OFF}}},
      {"depth", [](QS_DRAWSET& s) { s.depth = 1; }, {{QE_STATE::DEPTH_TEST, ON}}},
      {"lighting", [](QS_DRAWSET& s) { s.lighting = 1; },
       {{QE_STATE::LIGHTING, ON}, {QE_STATE::NORMALIZE_NORMALS, OFF}, {QE_STATE::SPECULAR, ON}}},
      {"point sprites", [](QS_DRAWSET& s) { s.primitive = 3; }, {{QE_STATE::POINT_SPRITE, ON}}},
      {"triangles", [](QS_DRAWSET& s) { s.primitive = 2; }, {{QE_STATE::POINT_SPRITE, OFF}}},
      {"texture flag", [](QS_DRAWSET& s) { s.texture = 1; }, {}},
      {"spare flags", [](QS_DRAWSET& s) { s.spare0 = s.spare1 = 1; }, {}},
  };
  // The renderer is put back to start() before each case, so every change is measured from the
  // same key rather than from the previous case's key.
  for (const CASE& c : cases) {
    render.fSetRenderOptions(start());
    QS_DRAWSET next = start();
    c.change(next);
    EXPECT_EQ(apply(next), c.expected) << c.what;
  }
}

// After filter 3, a filter of 1 resets both filters to POINT. Going from 1 to 0 then sends
// nothing, so point filtering is only reapplied when falling from a value above one.
TEST_F(DrawState, FilterFallsBackToPointOnlyFromAboveOne) {
  QS_DRAWSET s = start();
  s.filter = 3;
  apply(s);
  s.filter = 1;
  EXPECT_EQ(apply(s), (STATES{{QE_STATE::MAG_FILTER, POINT}, {QE_STATE::MIN_FILTER, POINT}}));
  s.filter = 0;
  EXPECT_EQ(apply(s), STATES{});
}

// Uses its own renderer over a device built with these caps. With them, init sets MAX_ANISOTROPY
// to 1, and filter 3 gives an anisotropic mag filter but a linear min filter, unlike the fixture's
// device where both are anisotropic.
TEST_F(DrawState, AnisotropicOnlyWhereTheDeviceHasIt) {
  QC_RENDER plain;
  auto device = std::make_unique<QC_REC_DEVICE>();
  device->caps = {1, false, true};
  // The raw pointer is taken before the move, because the renderer owns the device afterwards.
  QC_REC_DEVICE* r = device.get();
  ASSERT_EQ(plain.fInit(std::move(device), 0.1f, 0), 1);
  EXPECT_EQ(r->fStateValue(QE_STATE::MAX_ANISOTROPY), 1);
  QS_DRAWSET s = start();
  s.filter = 3;
  plain.fSetRenderOptions(s);
  EXPECT_EQ(r->fStateValue(QE_STATE::MIN_FILTER), LINEAR);
  EXPECT_EQ(r->fStateValue(QE_STATE::MAG_FILTER), ANISOTROPIC);
}

// Clearing noBlend or additive restores the state each one replaced: ALPHA_BLEND goes back ON and
// DEST_BLEND goes back to INV_SRC_ALPHA.
TEST_F(DrawState, BlendingFollowsTheKeyBothWays) {
  QS_DRAWSET s = start();
  s.noBlend = 1;
  EXPECT_EQ(apply(s), (STATES{{QE_STATE::ALPHA_BLEND, OFF}}));
  s.noBlend = 0;  // the blend flag was set all along: blending comes back
  EXPECT_EQ(apply(s), (STATES{{QE_STATE::ALPHA_BLEND, ON}}));
  s.additive = 1;
  apply(s);
  s.additive = 0;
  EXPECT_EQ(apply(s), (STATES{{QE_STATE::DEST_BLEND, static_cast<int32_t>(QE_BLEND::INV_SRC_ALPHA)}}));
}

TEST_F(DrawState, AddressModeIsAppliedOnEveryChange) {
  const auto C = static_cast<int32_t>(QE_ADDRESS::CLAMP), W = static_cast<int32_t>(QE_ADDRESS::WRAP);
  // Rows are modes 0 to 3 and columns are U, V, W. Mode 0 clamps all three, mode 1 wraps U and W,
  // mode 2 wraps V and W, and mode 3 wraps all three.
  const int32_t expected[4][3] = {{C, C, C}, {W, C, W}, {C, W, W}, {W, W, W}};
  for (int mode = 0; mode < 4; ++mode) {
    QS_DRAWSET s = start();
    s.addressMode = mode;
    s.depth = 1;  // a change in another field still applies the address
    // Resetting to start() each round keeps the key different from the one before, so every mode
    // is really sent.
    render.fSetRenderOptions(start());
    rec->calls.clear();
    render.fSetRenderOptions(s);
    EXPECT_EQ(rec->fStateValue(QE_STATE::ADDRESS_U), expected[mode][0]) << mode;
    EXPECT_EQ(rec->fStateValue(QE_STATE::ADDRESS_V), expected[mode][1]) << mode;
    EXPECT_EQ(rec->fStateValue(QE_STATE::ADDRESS_W), expected[mode][2]) << mode;
  }
  // A mode outside 0 to 3 sets no ADDRESS_U, even though the key changed.
  QS_DRAWSET odd = start();
  odd.addressMode = 7;
  rec->calls.clear();
  render.fSetRenderOptions(odd);
  for (const QS_DEVICE_CALL* c : rec->fCalls(QE_CALL::STATE)) EXPECT_NE(c->state, QE_STATE::ADDRESS_U);
}

// Clearing is2D switches camera and sends exactly one TRANSFORM, the projection. A later change
// that leaves is2D alone sends no transform.
TEST_F(DrawState, TheTwoDFlagSwitchesCameraAndHandsTheProjection) {
  QS_DRAWSET s = start();
  s.is2D = 0;
  rec->calls.clear();
  render.fSetRenderOptions(s);
  ASSERT_EQ(rec->fCount(QE_CALL::TRANSFORM), 1);
  EXPECT_EQ(rec->fLast(QE_CALL::TRANSFORM)->transform, QE_TRANSFORM::PROJECTION);
  rec->calls.clear();
  s.filter = 2;  // no camera change: no projection
  render.fSetRenderOptions(s);
  EXPECT_EQ(rec->fCount(QE_CALL::TRANSFORM), 0);
}

// After fResolutionChange, blending is on with SRC_ALPHA / INV_SRC_ALPHA, while depth test and
// lighting are off. That matches start(), so applying start() returns false.
TEST_F(DrawState, ResetStartsFromBlendedTwoD) {
  render.fResolutionChange(800, 600, false, false);
  EXPECT_EQ(rec->fStateValue(QE_STATE::ALPHA_BLEND), ON);
  EXPECT_EQ(rec->fStateValue(QE_STATE::DEPTH_TEST), OFF);
  EXPECT_EQ(rec->fStateValue(QE_STATE::LIGHTING), OFF);
  EXPECT_EQ(rec->fStateValue(QE_STATE::SRC_BLEND), static_cast<int32_t>(QE_BLEND::SRC_ALPHA));
  EXPECT_EQ(rec->fStateValue(QE_STATE::DEST_BLEND), static_cast<int32_t>(QE_BLEND::INV_SRC_ALPHA));
  EXPECT_FALSE(render.fSetRenderOptions(start()));
}

}  // namespace
