/*
 * Exercises the math helpers: linear and Bezier interpolation on floats, vectors and transforms,
 * rotation about a point, clamp, distance and decay, mapping a point into a transform's local
 * frame, hit tests on quads and polygons, and random points inside an area. The random test ties
 * fRamdomPointInArea to the newest QC_RANDOM generator by replaying its draws on twins seeded
 * alike. Expected values are worked out by hand from each helper's formula.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "_src/QCONSTS.h"
#include "_src/QMATH.h"
#include "_src/QTIMER.h"

namespace {
using namespace QEL;
using namespace QEL::TOOLS::MATH;

// A 10 by 10 square from the origin, in float and integer form, shared by the hit and random
// tests.
const std::vector<QS_VECTOR2> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<QS_POINT> kSquareI{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(MathLerp, FloatAndVectors) {
  // The float form does not clamp t: 2 + 2 * (4 - 2) = 6 and 2 - 1 * (4 - 2) = 0.
  EXPECT_EQ(fLerp(2.f, 4.f, 2.f), 6);
  EXPECT_EQ(fLerp(2.f, 4.f, -1.f), 0);
  EXPECT_EQ(fLerp(2.f, 4.f, 0.25f), 2.5f);
  // The ends are exact even where a + t (b - a) would round.
  EXPECT_EQ(fLerp(1e8f, 1.f, 1.f), 1.f);
  // The vector form does clamp, so t = 2 and t = -3 give exactly b and a.
  EXPECT_EQ(fLerp(QS_VECTOR2(0, 0), QS_VECTOR2(2, 4), 2), QS_VECTOR2(2, 4));
  EXPECT_EQ(fLerp(QS_VECTOR2(0, 0), QS_VECTOR2(2, 4), -3), QS_VECTOR2(0, 0));
  EXPECT_EQ(fLerp(QS_VECTOR2(0, 0), QS_VECTOR2(2, 4), 0.5f), QS_VECTOR2(1, 2));
  EXPECT_EQ(fLerp(QS_VECTOR3(0, 0, 8), QS_VECTOR3(2, 4, 0), 0.25f), QS_VECTOR3(0.5f, 1, 6));
}

TEST(MathLerp, TransformWritesOnlyDifferingNumbers) {
  QS_TRANSFORM3 a, b, out, keep;
  a.fSetPos(0, 0, 0);
  b.fSetPos(10, 20, 0);
  a.fSetRotation(1);
  b.fSetRotation(1);
  out.fSetRotation(5);  // equal in a and b: left as it is
  out.fSetPos(7, 7, 7);
  out.fSetParent(&keep);
  fLerp(&out, &a, &b, 0.5f);
  // x and y differ between a and b and become 5 and 10; z is 0 in both, so the 7 already in out
  // stays.
  EXPECT_EQ(out.position, QS_VECTOR3(5, 10, 7));
  EXPECT_EQ(out.rotation.z, 5);
  EXPECT_EQ(out.parent, &keep);

  // Past the end the whole of b is written, including the z and the rotation that the half step
  // left alone.
  fLerp(&out, &a, &b, 1.5f);
  EXPECT_EQ(out.position, b.position);
  EXPECT_EQ(out.rotation.z, 1);
  fLerp(&out, &a, &b, 0);
  EXPECT_EQ(out.position, a.position);
  EXPECT_EQ(out.parent, &keep);
}

TEST(MathBezier, Curves) {
  // Quadratic: 2 t (1 - t) * 1 = 0.5; cubic: 3 t (1 - t)^2 + 3 t^2 (1 - t) = 0.375 + 0.375 = 0.75.
  EXPECT_EQ(fQuadBezier(0.f, 1.f, 0.f, 0.5f), 0.5f);
  EXPECT_EQ(fCubeBezier(0.f, 1.f, 1.f, 0.f, 0.5f), 0.75f);
  const float points[] = {0, 10, 20};
  EXPECT_EQ(fBezier(points, 3, 0.5f), 10);
  EXPECT_EQ(fBezier(points, 3, 0.f), 0);
  EXPECT_EQ(fBezier(points, 3, 1.f), 20);
  const float four[] = {0, 1, 1, 0};
  EXPECT_FLOAT_EQ(fBezier(four, 4, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(fBezier(four, 4, 0.25f), fCubeBezier(0.f, 1.f, 1.f, 0.f, 0.25f));
  // A count of 0 yields 0.
  EXPECT_EQ(fBezier(points, 0, 0.5f), 0);

  QS_VECTOR2 p0(0, 0), p1(10, 20), p2(20, 0);
  EXPECT_EQ(fQuadBezier(p0, p1, p2, 0.5f), QS_VECTOR2(10, 10));
  std::vector<QS_VECTOR2> curve{p0, p1, p2};
  QS_VECTOR2 viaArray = fBezier(curve, 0.3f);
  QS_VECTOR2 viaQuad = fQuadBezier(p0, p1, p2, 0.3f);
  EXPECT_FLOAT_EQ(viaArray.x, viaQuad.x);
  EXPECT_FLOAT_EQ(viaArray.y, viaQuad.y);
  EXPECT_EQ(fBezier(curve.data(), 3, 1.f), p2);

  QS_VECTOR3 c0(0, 0, 0), c1(0, 3, 3), c2(3, 3, 0), c3(3, 0, 3);
  QS_VECTOR3 cube = fCubeBezier(c0, c1, c2, c3, 0.5f);
  // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so y = 3 * 3/8 + 3 * 3/8 = 2.25.
  EXPECT_EQ(cube, QS_VECTOR3(1.5f, 2.25f, 1.5f));
  QS_VECTOR3 viaN = fBezier(std::vector<QS_VECTOR3>{c0, c1, c2, c3}, 0.5f);
  EXPECT_FLOAT_EQ(viaN.y, 2.25f);
  EXPECT_EQ(fQuadBezier(c0, c1, c2, 0.f), c0);
}

TEST(MathBezier, Transforms) {
  QS_TRANSFORM3 t[3];
  t[0].fSetPos(0, 0, 0);
  t[1].fSetPos(10, 20, 0);
  t[2].fSetPos(20, 0, 0);
  t[2].fSetScale(3, 3, 3);
  QS_TRANSFORM3 out;
  fQuadBezier(&out, &t[0], &t[1], &t[2], 0.5f);
  EXPECT_EQ(out.position, QS_VECTOR3(10, 10, 0));
  // Scale follows the same weights: 0.25 * 1 + 0.5 * 1 + 0.25 * 3 = 1.5.
  EXPECT_EQ(out.scale, QS_VECTOR3(1.5f, 1.5f, 1.5f));
  fCubeBezier(&out, &t[0], &t[1], &t[1], &t[2], 1.f);
  EXPECT_EQ(out, t[2]);
  fBezier(&out, t, 3, 0.5f);
  EXPECT_FLOAT_EQ(out.position.x, 10);
  EXPECT_FLOAT_EQ(out.position.y, 10);
  EXPECT_FLOAT_EQ(out.scale.z, 1.5f);
  fBezier(&out, t, 3, 0.f);
  EXPECT_EQ(out, t[0]);
}

TEST(MathRotate, AllForms) {
  float x = 2, y = 1;
  // Turning (2, 1) about (1, 1) by a quarter turn moves the offset (1, 0) to (0, 1), so the point
  // ends at (1, 2).
  fRelativeRotate(1, 1, x, y, sfPI2);
  EXPECT_NEAR(x, 1, 1e-6f);
  EXPECT_NEAR(y, 2, 1e-6f);
  QS_VECTOR2 v(3, 3);
  fRelativeRotate(3, 3, &v, 1.f);
  // A point on the center stays put for any angle.
  EXPECT_EQ(v, QS_VECTOR2(3, 3));
  v = QS_VECTOR2(5, 0);
  fRelativeRotate(0, 0, &v, sfPI);
  EXPECT_NEAR(v.x, -5, 1e-5f);
  EXPECT_NEAR(v.y, 0, 1e-5f);

  QS_POINT p(10, 0);
  fRelativeRotate(0, 0, p, sfPI4);  // (7.07, 7.07) cut toward zero
  EXPECT_EQ(p, QS_POINT(7, 7));
  QS_POINT q(10, 0);
  // (-7.07, -7.07) is cut toward zero to -7, not down to -8.
  fRelativeRotate(0, 0, q, -sfPI4 * 3);
  EXPECT_EQ(q, QS_POINT(-7, -7));

  QS_VECTOR2 turned = fRelativeRotate(QS_VECTOR2(1, 1), QS_VECTOR2(2, 1), sfPI2);
  EXPECT_NEAR(turned.x, 1, 1e-6f);
  EXPECT_NEAR(turned.y, 2, 1e-6f);
  EXPECT_EQ(fRelativeRotate(QS_VECTOR2(1, 1), QS_VECTOR2(2, 1), 0), QS_VECTOR2(2, 1));
  EXPECT_EQ(fRelativeRotate(QS_VECTOR3(1, 2, 3), QS_VECTOR3(4, 5, 6), QS_VECTOR3(1, 1, 1)), QS_VECTOR3());
}

TEST(MathTools, ClampDistanceDecay) {
  // Both bounds are inclusive.
  EXPECT_EQ(fClamp(5, 0, 3), 3);
  EXPECT_EQ(fClamp(-1, 0, 3), 0);
  EXPECT_EQ(fClamp(3, 0, 3), 3);
  EXPECT_EQ(fClamp(1.5f, 0, 3), 1.5f);
  EXPECT_EQ(fDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(fDistance(1.f, 1.f, 4.f, 5.f), 5);
  // A first argument of 0 gives 0 whatever the second; the next checks pin 2 and 2 e^(-pi/2) for a
  // fourth argument of 0 and 1.
  for (float f : {0.f, 1.f, 7.5f}) EXPECT_EQ(fDecay(0, f, 3, 2), 0);
  EXPECT_NEAR(fDecay(0.25f, 1, 2, 0), 2, 1e-6f);
  EXPECT_NEAR(fDecay(0.25f, 1, 2, 1), 2 * std::exp(-sfPI / 2), 1e-6f);
}

TEST(MathLocal, ToLocalTransform) {
  QS_TRANSFORM3 t;
  t.fSetPos(100, 100, 0);
  t.fSetHot(16, 16, 0);
  float x = 90, y = 90;
  // The float form yields position + hot - point: 100 + 16 - 90 = 26 on each axis, and 116 lands
  // on 0.
  fToLocalTransform(x, y, &t);
  EXPECT_EQ(x, 26);
  EXPECT_EQ(y, 26);
  x = 116, y = 116;
  fToLocalTransform(x, y, &t);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  t.fSetScale(2, 3, 1);
  x = 90, y = 90;
  fToLocalTransform(x, y, &t);
  // The scale multiplies the result: 26 * 2 = 52 and 26 * 3 = 78.
  EXPECT_EQ(x, 52);
  EXPECT_EQ(y, 78);
  // Integer form: the other sign, no scale.
  EXPECT_EQ(fToLocalTransform(QS_POINT(90, 90), &t), QS_POINT(6, 6));
  t.fSetRotation(sfPI2);
  t.fSetScale(1, 1, 1);
  x = 110, y = 100;  // turned back about the position to (100, 90)
  fToLocalTransform(x, y, &t);
  // After turning back, 100 + 16 - 100 = 16 and 100 + 16 - 90 = 26.
  EXPECT_NEAR(x, 16, 1e-4f);
  EXPECT_NEAR(y, 26, 1e-4f);
  // The integer form turns (100, 110) back to (110, 100), then 110 - 100 + 16 = 26 and 100 - 100 +
  // 16 = 16.
  EXPECT_EQ(fToLocalTransform(QS_POINT(100, 110), &t), QS_POINT(26, 16));
}

TEST(MathHit, QuadAndPolygon) {
  QS_POINT edge(0, 5), inside(5, 5);
  // A point on the quad's left edge is outside.
  EXPECT_FALSE(fPointInQuad(&edge, 0, 0, 10, 10));
  EXPECT_TRUE(fPointInQuad(&inside, 0, 0, 10, 10));

  struct Case {
    float x, y;
    bool in;
  };
  // Points on the low edges x = 0 and y = 0 count as outside, those on the high edges x = 10 and y
  // = 10 as inside.
  const Case cases[] = {{5, 5, true}, {15, 5, false}, {0, 5, false}, {10, 5, true},
                        {5, 0, false}, {5, 10, true}, {-1, 5, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(fCheckHitInArea(kSquare, QS_VECTOR2(c.x, c.y)), c.in) << c.x << "," << c.y;
    EXPECT_EQ(fCheckHitInArea(kSquareI, QS_POINT(static_cast<int>(c.x), static_cast<int>(c.y))), c.in);
  }
  const std::vector<QS_POINT> triangle{{0, 0}, {10, 0}, {0, 10}};
  // Inside exactly when x + y < 10: 9 is in, 11 is out.
  EXPECT_TRUE(fCheckHitInArea(triangle, QS_POINT(4, 5)));
  EXPECT_FALSE(fCheckHitInArea(triangle, QS_POINT(6, 5)));
  // An empty polygon holds no point.
  EXPECT_FALSE(fCheckHitInArea(std::vector<QS_VECTOR2>{}, QS_VECTOR2(0, 0)));

  QS_TRANSFORM3 parent, t;
  parent.fSetPos(100, 0, 0);
  t.fSetPos(20.7f, 0, 0);
  t.fSetRotation(1);  // rotation and scale are not applied
  t.fSetScale(5, 5, 1);
  t.fSetParent(&parent);
  // The parent's position adds to 20.7 to give 120.7, so 125 maps to 4.3 inside the square while 5
  // maps far to its left.
  EXPECT_TRUE(fCheckHitInArea(kSquare, QS_VECTOR2(125, 5), &t));
  EXPECT_FALSE(fCheckHitInArea(kSquare, QS_VECTOR2(5, 5), &t));
  EXPECT_TRUE(fCheckHitInArea(kSquareI, QS_POINT(130, 5), &t));  // position cut to 120 first
  // 120 - 120 = 0 lands on the low edge, which is outside.
  EXPECT_FALSE(fCheckHitInArea(kSquareI, QS_POINT(120, 5), &t));
}

TEST(MathRandom, PointInAreaDrawsOncePerVertex) {
  // Constructing a generator makes it the one fRamdomPointInArea draws from.
  QC_RANDOM random(0);
  QS_VECTOR2 p = fRamdomPointInArea(kSquare);
  QC_RANDOM expected(0);
  // A twin seeded alike takes four draws, one per vertex, and must reach the same state.
  for (int i = 0; i < 4; ++i) expected.fRandomF(0, 1);
  EXPECT_EQ(random.fGetState(), expected.fGetState());
  // The point may lie on the low edges, which the hit test counts as outside.
  EXPECT_TRUE(fCheckHitInArea(kSquare, p) || p.x == 0 || p.y == 0);
  EXPECT_GE(p.x, 0);
  EXPECT_LE(p.x, 10);

  QC_RANDOM one(0);
  // One vertex returns that vertex and none returns the zero vector.
  EXPECT_EQ(fRamdomPointInArea(std::vector<QS_VECTOR2>{{3, 4}}), QS_VECTOR2(3, 4));
  EXPECT_EQ(fRamdomPointInArea(std::vector<QS_VECTOR2>{}), QS_VECTOR2());

  // Weighted mean computed by hand from the seed-0 draws: r = (state >> 16) / 65535, w = r^3.
  QC_RANDOM draws(0);
  float w[2];
  for (float& wi : w) {
    float r = draws.fRandomF(0, 1);
    wi = r * r * r;
  }
  QC_RANDOM seeded(0);  // the newest generator is the one drawn from
  QS_POINT mixed = fRamdomPointInArea(std::vector<QS_POINT>{{0, 0}, {100, 50}});
  // The first vertex is the origin, so only w[1] adds: x = 100 w1 / (w0 + w1), cut to an integer.
  EXPECT_EQ(mixed.x, static_cast<int>(100 * w[1] / (w[0] + w[1])));
  EXPECT_EQ(mixed.y, static_cast<int>(50 * w[1] / (w[0] + w[1])));
}

}  // namespace
