/*
 * Tests QS_TRANSFORM3 and QS_MATRIX4: transform defaults, setters and the twelve-number text form,
 * folding a transform through its parent chain, the += operator and equality, then matrix
 * products, element layout, rotations, the static step builders, fApplyTransform with its hot
 * point, fLookAt, elementwise operators and inversion. Matrices are checked by mapping sample
 * points through fTransformPoint, so the order in which steps apply shows directly in the numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "_src/QCONSTS.h"
#include "_src/QMATRIX.h"

namespace {
using namespace QEL;

// Compares per axis within a tolerance, for results that pass through sine and cosine.
void ExpectNear(const QS_VECTOR3& got, const QS_VECTOR3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// p is taken by value, so the mapping works on a copy.
QS_VECTOR3 Map(const QS_MATRIX4& m, QS_VECTOR3 p) {
  m.fTransformPoint(&p);
  return p;
}

QS_MATRIX4 Translation(float x, float y, float z) {
  QS_MATRIX4 m;
  m.fTranslate(QS_VECTOR3(x, y, z));
  return m;
}

QS_MATRIX4 Scaling(float x, float y, float z) {
  QS_MATRIX4 m;
  m.fScale(QS_VECTOR3(x, y, z));
  return m;
}

// Twelve numbers with three decimals, in the order position, hot, rotation, scale; all zero apart
// from scale 1.
const std::string kDefaultText = "0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 1.000 1.000 1.000";

TEST(Transform, DefaultsAndSetters) {
  QS_TRANSFORM3 t;
  EXPECT_EQ(t.scale, QS_VECTOR3(1, 1, 1));
  EXPECT_EQ(t.parent, nullptr);
  EXPECT_EQ(t.c_str(), kDefaultText);
  // fAddScale adds to the current scale: 1 + 1 = 2.
  t.fAddScale(1, 0, 0);
  EXPECT_EQ(t.scale, QS_VECTOR3(2, 1, 1));
  t.fSetPos(1, 2, 3);
  // The two-number setter leaves z at 3.
  t.fSetPos(QS_VECTOR2(5, 6));
  EXPECT_EQ(t.position, QS_VECTOR3(5, 6, 3));
  t.fMove(QS_VECTOR2(1, 1));
  t.fMove(0, 0, 1);
  EXPECT_EQ(t.fGetPosVec(), QS_VECTOR3(6, 7, 4));
  EXPECT_EQ(t.fGetPosPoint(), QS_VECTOR2(6, 7));
  QS_VECTOR2 out;
  t.fGetPos(&out);
  EXPECT_EQ(out, QS_VECTOR2(6, 7));
  t.fSetRotation(1, 2, 3);
  t.fSetRotation(0.5f);
  // fSetRotation with one number sets only z, keeping x and y at 1 and 2; fRotate then adds (1, 0,
  // 0.25).
  t.fRotate(1, 0, 0.25f);
  EXPECT_EQ(t.rotation, QS_VECTOR3(2, 2, 0.75f));
}

TEST(Transform, TextFormRoundTrips) {
  QS_TRANSFORM3 t;
  t.fSetPos(1.5f, -2, 3);
  t.fSetHot(16, 16, 0);
  t.fSetRotation(0.25f, 0, 1.125f);
  t.fSetScale(2, 0.5f, 1);
  EXPECT_STREQ(t.c_str(), "1.500 -2.000 3.000 16.000 16.000 0.000 0.250 0.000 1.125 2.000 0.500 1.000");
  // Reading the text back restores every number; the parent is not part of the text.
  QS_TRANSFORM3 back(std::string(t.c_str()));
  EXPECT_EQ(back, t);
  EXPECT_EQ(back.hot, t.hot);
  EXPECT_EQ(back.parent, nullptr);

  EXPECT_EQ(QS_TRANSFORM3(kDefaultText), QS_TRANSFORM3());
  // Too few numbers: defaults. A second text right after gets its own values, not the first one's.
  QS_TRANSFORM3 few("1 2 3 4 5 6 7 8 9 10 11");
  // Eleven numbers are too few, so every field stays at its default; text after the twelfth number
  // is ignored.
  EXPECT_EQ(few, QS_TRANSFORM3());
  QS_TRANSFORM3 other("9 8 7 0 0 0 0 0 0 1 1 1 extra");
  EXPECT_EQ(other.position, QS_VECTOR3(9, 8, 7));
  QS_TRANSFORM3 third("1 1 1 0 0 0 0 0 0 3 3 3");
  EXPECT_EQ(third.position, QS_VECTOR3(1, 1, 1));
  EXPECT_EQ(third.scale, QS_VECTOR3(3, 3, 3));
}

TEST(Transform, UnderANonUniformScaleEachAxisFollowsItsOwn) {
  QS_TRANSFORM3 parent;
  parent.fSetPos(100, 50, 0);
  parent.fSetScale(2, 3, 1);
  QS_TRANSFORM3 child;
  child.fSetPos(10, 20, 0);
  child.fSetScale(1.5f, 0.5f, 1);
  child.fSetParent(&parent);
  // Each axis scales by its own factor: position (100 + 2 * 10, 50 + 3 * 20) = (120, 110), scale
  // (2 * 1.5, 3 * 0.5, 1).
  const QS_TRANSFORM3 abs = child.fGetAbsoluteTransform(false, false, false);
  EXPECT_EQ(abs.position, QS_VECTOR3(120, 110, 0));
  EXPECT_EQ(abs.scale, QS_VECTOR3(3, 1.5f, 1));
}

TEST(Transform, AbsoluteFoldsParentChain) {
  QS_TRANSFORM3 parent;
  parent.fSetPos(100, 50, 0);
  parent.fSetRotation(sfPI2);
  parent.fSetScale(2, 2, 1);
  QS_TRANSFORM3 child;
  child.fSetPos(10, 0, 0);
  child.fSetScale(1.5f, 1, 1);
  child.fSetRotation(0.25f);
  child.fSetParent(&parent);

  // (10, 0) scaled by 2 is (20, 0), turned a quarter is (0, 20), plus (100, 50) gives (100, 70);
  // scales multiply and turns add.
  QS_TRANSFORM3 abs = child.fGetAbsoluteTransform(false, false, false);
  ExpectNear(abs.position, {100, 70, 0});
  EXPECT_EQ(abs.scale, QS_VECTOR3(3, 2, 1));
  EXPECT_FLOAT_EQ(abs.rotation.z, sfPI2 + 0.25f);
  EXPECT_EQ(abs.parent, &parent);

  // The third flag skips the parent's scale for both position and scale: (10, 0) turns to (0, 10),
  // giving (100, 60).
  QS_TRANSFORM3 noScale = child.fGetAbsoluteTransform(false, false, true);
  ExpectNear(noScale.position, {100, 60, 0});
  EXPECT_EQ(noScale.scale, child.scale);

  // The second flag skips the turn: (20, 0) + (100, 50) = (120, 50).
  QS_TRANSFORM3 noRotation = child.fGetAbsoluteTransform(false, true, false);
  ExpectNear(noRotation.position, {120, 50, 0});
  EXPECT_EQ(noRotation.rotation, child.rotation);

  // The first flag keeps the child's own position.
  QS_TRANSFORM3 noPosition = child.fGetAbsoluteTransform(true, true, true);
  EXPECT_EQ(noPosition.position, child.position);

  // The grandparent is always folded whole into the parent.
  QS_TRANSFORM3 root;
  root.fSetPos(1000, 0, 0);
  root.fSetScale(1.5f, 1.5f, 1);
  parent.fSetParent(&root);
  // The parent folds with root to position (1150, 75) and scale 3; (10, 0) * 3 turned is (0, 30),
  // giving (1150, 105), and unscaled (0, 10) gives (1150, 85).
  ExpectNear(child.fGetAbsoluteTransform(false, false, false).position, {1150, 105, 0});
  ExpectNear(child.fGetAbsoluteTransform(false, false, true).position, {1150, 85, 0});

  QS_TRANSFORM3 lone;
  lone.fSetPos(3, 4, 5);
  lone.fSetHot(1, 1, 1);
  // Without a parent the result equals the transform, hot included.
  QS_TRANSFORM3 copy = lone.fGetAbsoluteTransform(false, false, false);
  EXPECT_EQ(copy, lone);
  EXPECT_EQ(copy.hot, lone.hot);
}

TEST(Transform, PlusEqualsDoesNotScalePosition) {
  QS_TRANSFORM3 outer;
  outer.fSetPos(100, 50, 0);
  outer.fSetRotation(sfPI2);
  outer.fSetScale(2, 2, 1);
  QS_TRANSFORM3 t;
  t.fSetPos(10, 0, 7);
  // The turn applies to the position but the scale does not: (10, 0) turns to (0, 10), plus (100,
  // 50), and z adds 7 + 0.
  t += outer;
  ExpectNear(t.position, {100, 60, 7});
  EXPECT_EQ(t.scale, QS_VECTOR3(2, 2, 1));
  EXPECT_FLOAT_EQ(t.rotation.z, sfPI2);
}

TEST(Transform, EqualityIgnoresHotAndParent) {
  QS_TRANSFORM3 a, b, p;
  b.fSetHot(5, 5, 5);
  b.fSetParent(&p);
  // Hot and parent are left out of ==, but scale is compared.
  EXPECT_TRUE(a == b);
  b.fSetScale(1, 1, 2);
  EXPECT_TRUE(a != b);
  // The pointer constructor copies parent and hot as well.
  QS_TRANSFORM3 c(&b);
  EXPECT_EQ(c.parent, &p);
  EXPECT_EQ(c.hot, b.hot);
}

TEST(Matrix, ProductAppliesRightOperandFirst) {
  QS_MATRIX4 a = Translation(10, 0, 0), b = Scaling(2, 2, 2);
  // a * b applies b first: 1 * 2 + 10 = 12, while b * a gives (1 + 10) * 2 = 22.
  EXPECT_EQ(Map(a * b, {1, 0, 0}), QS_VECTOR3(12, 0, 0));
  EXPECT_EQ(Map(b * a, {1, 0, 0}), QS_VECTOR3(22, 0, 0));
  QS_MATRIX4 c = a;
  c *= b;
  EXPECT_EQ(c, a * b);

  // Element rule on general matrices: (A * B)(r, c) = sum over k of B(r, k) A(k, c).
  QS_MATRIX4 p(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  QS_MATRIX4 q(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0);
  QS_MATRIX4 pq = p * q;
  const float want[16] = {5, 17, 29, 41, 10, 22, 34, 46, 5, 13, 21, 29, 9, 25, 41, 57};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pq.m[i], want[i]) << i;
}

TEST(Matrix, ConstructorTakesColumnVectorRows) {
  QS_MATRIX4 m(1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1);
  // The four constructor groups are rows acting on column vectors; storage is transposed, so the
  // translation lands in m[12] to m[14].
  EXPECT_EQ(m.m[12], 7);
  EXPECT_EQ(m.m[13], 8);
  EXPECT_EQ(m.m[14], 9);
  // The call operator reads row 3, column 1 as m[13].
  EXPECT_EQ(m(3, 1), 8);
  EXPECT_EQ(Map(m, {1, 1, 1}), QS_VECTOR3(8, 9, 10));
  // The column-vector product reads the transposed layout: the translation sits in m3, m7, m11.
  EXPECT_EQ(m * QS_VECTOR3(1, 1, 1), QS_VECTOR3(1, 1, 1));
  QS_MATRIX4 t = QS_MATRIX4::fTranspose(&m);
  EXPECT_EQ(t * QS_VECTOR3(1, 1, 1), QS_VECTOR3(8, 9, 10));
  QS_VECTOR3 v(1, 1, 1);
  // fTransformVector leaves out the translation.
  m.fTransformVector(&v);
  EXPECT_EQ(v, QS_VECTOR3(1, 1, 1));
}

TEST(Matrix, Rotations) {
  QS_MATRIX4 z;
  z.fRotate_z(sfPI2);
  // Each quarter turn is counterclockwise seen from its axis: x to y about z, y to z about x, z to
  // x about y.
  ExpectNear(Map(z, {1, 0, 0}), {0, 1, 0});
  QS_MATRIX4 x;
  x.fRotate_x(sfPI2);
  ExpectNear(Map(x, {0, 1, 0}), {0, 0, 1});
  QS_MATRIX4 y;
  y.fRotate_y(sfPI2);
  ExpectNear(Map(y, {0, 0, 1}), {1, 0, 0});

  QS_VECTOR3 axis(0, 0, 2);
  QS_MATRIX4 r;
  r.fRotate(sfPI2, axis);
  // fRotate normalizes the axis in place, and about (0, 0, 1) it builds the same matrix as
  // fRotate_z.
  EXPECT_EQ(axis, QS_VECTOR3(0, 0, 1));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(r.m[i], z.m[i], 1e-6f) << i;

  QS_VECTOR3 diagonal(1, 1, 1);
  QS_MATRIX4 third;
  third.fRotate(2 * sfPI / 3, diagonal);  // cycles the axes
  ExpectNear(Map(third, {1, 0, 0}), {0, 1, 0});
  QS_VECTOR3 zero;
  QS_MATRIX4 none;
  none.fRotate(1, zero);
  // A zero axis is left as zero.
  EXPECT_EQ(zero, QS_VECTOR3());
}

TEST(Matrix, StaticStepsApplyBeforeTarget) {
  QS_MATRIX4 m;
  QS_MATRIX4::fTranslate(&m, 10, 0, 0);
  QS_MATRIX4::fScale(&m, 2, 3, 4);
  // Each static step acts on points before what m already holds, so fScale, called last, goes
  // first: (2, 3, 4), then 10 is added in x.
  EXPECT_EQ(Map(m, {1, 1, 1}), QS_VECTOR3(12, 3, 4));

  // z first, then y, then x.
  QS_MATRIX4 r;
  QS_MATRIX4::fRotate(&r, sfPI2, 0, sfPI2);
  // Arguments are the x, y, z angles: z turns (1, 0, 0) to (0, 1, 0), then x turns that to (0, 0,
  // 1).
  ExpectNear(Map(r, {1, 0, 0}), {0, 0, 1});

  QS_MATRIX4 axes;
  QS_MATRIX4::fTranslateX(&axes, 1);
  QS_MATRIX4::fTranslateY(&axes, 2);
  QS_MATRIX4::fTranslateZ(&axes, 3);
  QS_MATRIX4::fScaleX(&axes, 2);
  QS_MATRIX4::fScaleY(&axes, 3);
  QS_MATRIX4::fScaleZ(&axes, 4);
  // The scales act first, giving (2, 3, 4), then the translations add (1, 2, 3).
  EXPECT_EQ(Map(axes, {1, 1, 1}), QS_VECTOR3(3, 5, 7));
  QS_MATRIX4::fIdentity(&axes);
  // fIdentity resets to the default, which is the identity.
  EXPECT_EQ(axes, QS_MATRIX4());
}

TEST(Matrix, ApplyTransformPlacesHotPoint) {
  QS_TRANSFORM3 t;
  t.fSetHot(16, 16, 5);
  t.fSetScale(2, 2, 1);
  t.fSetPos(100, 100, 0);
  QS_MATRIX4 m;
  QS_MATRIX4::fApplyTransform(&m, &t);
  EXPECT_EQ(Map(m, {16, 16, 0}), QS_VECTOR3(100, 100, 0));
  // In x and y points move by -hot, are scaled, turned and moved to position: (0, 0) becomes (-16,
  // -16) * 2 + 100 = 68 per axis.
  EXPECT_EQ(Map(m, {0, 0, 0}), QS_VECTOR3(68, 68, 0));

  t.fSetRotation(sfPI2);
  QS_MATRIX4 turned;
  QS_MATRIX4::fApplyTransform(&turned, &t);
  // (26, 16) - hot = (10, 0), times 2 is (20, 0), turned is (0, 20), plus position gives (100,
  // 120).
  ExpectNear(Map(turned, {26, 16, 0}), {100, 120, 0});
}

TEST(Matrix, LookAt) {
  QS_MATRIX4 m;
  QS_MATRIX4::fLookAt(&m, QS_VECTOR3(0, 0, -10), QS_VECTOR3(0, 0, 0), QS_VECTOR3(0, 1, 0));
  // Basis rows x, y, z = (-1, 0, 0), (0, 1, 0), (0, 0, -1), applied after moving by -eye.
  ExpectNear(Map(m, {0, 0, -10}), {0, 0, 0});
  // (1, 2, 0) - eye = (1, 2, 10), read against the basis rows, gives (-1, 2, -10).
  ExpectNear(Map(m, {1, 2, 0}), {-1, 2, -10});
  QS_MATRIX4 same;
  // The nine-float form builds the same matrix.
  QS_MATRIX4::fLookAt(&same, 0, 0, -10, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(same, m);
}

TEST(Matrix, ElementwiseOperatorsAndInverse) {
  QS_MATRIX4 a = Translation(1, 2, 3);
  QS_MATRIX4 sum = a + a;
  EXPECT_EQ(sum.m[12], 2);
  // Addition is elementwise, so the identity diagonal doubles too.
  EXPECT_EQ(sum.m[0], 2);
  EXPECT_EQ((sum - a), a);
  EXPECT_EQ((a * 3.0f).m[13], 6);
  // The float pointer conversion exposes the sixteen stored numbers.
  const float* raw = a;
  EXPECT_EQ(raw[14], 3);

  QS_TRANSFORM3 t;
  t.fSetHot(3, 4, 0);
  t.fSetRotation(0.3f, -0.2f, 1.1f);
  t.fSetScale(2, 0.5f, 3);
  t.fSetPos(-7, 11, 2);
  QS_MATRIX4 m;
  QS_MATRIX4::fApplyTransform(&m, &t);
  QS_MATRIX4 inv = QS_MATRIX4::fInvertMatrix(&m);
  QS_MATRIX4 product = m * inv;
  QS_MATRIX4 identity;
  // m times its inverse must be the identity within rounding.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], identity.m[i], 1e-5f) << i;
  QS_MATRIX4 singular = Scaling(1, 0, 1);
  // A singular matrix inverts to the identity.
  EXPECT_EQ(QS_MATRIX4::fInvertMatrix(&singular), identity);
}

}  // namespace
