/*
 * Checks QC_UI hit testing: whether a point falls strictly inside a circle or rectangle placed by
 * a transform's absolute position, hot point and turn. The transform's own scale never enlarges
 * the shape. Shapes without a transform or of an unknown type report no hit.
 */
#include <gtest/gtest.h>

#include "_src/QCONSTS.h"
#include "framework/gui/QUI.h"

using namespace QEL;

namespace {

// One probe: a point and whether it should hit.
struct Point {
  float x, y;
  bool inside;
};

void expectHits(const QC_UI& shape, std::initializer_list<Point> points) {
  for (const Point& p : points) EXPECT_EQ(shape.fTestPoint(p.x, p.y), p.inside) << "(" << p.x << ", " << p.y << ")";
}

TEST(HitShape, EmptyOrUnknownShapesAreNeverHit) {
  QC_UI empty;
  EXPECT_EQ(empty.fGetTransform(), nullptr);
  // A default-built shape has no transform and reports no hit.
  EXPECT_FALSE(empty.fTestPoint(0, 0));

  QS_TRANSFORM3 t;
  // 3 is none of the shape types used here, so no point hits.
  QC_UI odd(static_cast<UI_TYPE>(3), &t, 100, 100, 0, nullptr);
  EXPECT_FALSE(odd.fTestPoint(0, 0));
  EXPECT_FALSE(odd.fTestPoint(1, 1));
}

TEST(HitShape, CircleIsOpenAroundTheAbsolutePosition) {
  QS_TRANSFORM3 parent;
  parent.fSetPos(60, 20, 0);
  QS_TRANSFORM3 t;
  t.fSetParent(&parent);
  t.fSetPos(40, 80, 0);
  // The parent's (60, 20) plus the child's (40, 80) put the centre at (100, 100), radius 10.
  QC_UI circle(UI_CIRCLE, &t, 10, 0, 0, nullptr);
  expectHits(circle, {{100, 100, true},
                      {110, 100, false},  // exactly the radius
                      {100, 90, false},
                      {109.9f, 100, true},
                      {106, 108, false},  // distance 10
                      {105, 108, true},
                      {111, 100, false}});
  EXPECT_EQ(circle.fGetTransform(), &t);

  // The radius is not scaled.
  t.fSetScale(3, 3, 1);
  expectHits(circle, {{115, 100, false}, {109, 100, true}});

  // With radius 0 even the centre misses, since the boundary never counts.
  circle.fSetRadius(0);
  EXPECT_FALSE(circle.fTestPoint(100, 100));
}

TEST(HitShape, RectangleOnACentredHotPointCoversItsOpenArea) {
  QS_TRANSFORM3 t;
  t.fSetPos(200, 100, 0);
  t.fSetHot(50, 20, 0);
  // Position (200, 100) less hot (50, 20) puts the corner at (150, 80), so the open area runs x
  // 150 to 250 and y 80 to 120; points on an edge miss.
  QC_UI rect(UI_RECTANGLE, &t, 100, 40, 0, nullptr);
  expectHits(rect, {{249, 119, true},
                    {250, 100, false},
                    {200, 120, false},
                    {151, 81, true},
                    {150, 100, false},
                    {200, 80, false},
                    {200, 100, true},
                    {249.5f, 80.5f, true}});
}

TEST(HitShape, RectangleFollowsTheParentChainAndTheTurn) {
  QS_TRANSFORM3 parent;
  parent.fSetPos(150, 40, 0);
  QS_TRANSFORM3 t;
  t.fSetParent(&parent);
  t.fSetPos(50, 60, 0);
  t.fSetHot(50, 20, 0);
  QC_UI rect(UI_RECTANGLE, &t, 100, 40, 0, nullptr);
  // The parent's (150, 40) plus (50, 60) reach the same (200, 100) as the unparented case.
  expectHits(rect, {{249, 119, true}, {250, 100, false}, {240, 100, true}, {210, 140, false}});

  // A quarter turn stands the rectangle up: 40 wide, 100 high.
  t.fSetRotation(sfPI2);
  // Turned about (200, 100), the open area runs x 180 to 220 and y 50 to 150.
  expectHits(rect, {{240, 100, false}, {210, 140, true}, {215, 100, true}, {221, 100, false}});
}

TEST(HitShape, ScaledRectangleHitsOnlyItsUnscaledSize) {
  QS_TRANSFORM3 t;
  t.fSetPos(200, 100, 0);
  t.fSetHot(50, 20, 0);
  t.fSetScale(2, 2, 1);
  QC_UI rect(UI_RECTANGLE, &t, 100, 40, 0, nullptr);
  // Scale 2 leaves the area at 100 x 40, so x 260 and y 125 fall outside.
  expectHits(rect, {{249, 119, true}, {240, 100, true}, {260, 100, false}, {200, 125, false}});
}

TEST(HitShape, UnderANonUniformParentScaleEachAxisFollowsItsOwn) {
  // The parent's (2, 3) puts the position at (200, 150); the hit area is the unscaled 100 x 40 around
  // the hot point on both axes.
  QS_TRANSFORM3 parent;
  parent.fSetScale(2, 3, 1);
  QS_TRANSFORM3 t;
  t.fSetParent(&parent);
  t.fSetPos(100, 50, 0);
  t.fSetHot(50, 20, 0);
  QC_UI rect(UI_RECTANGLE, &t, 100, 40, 0, nullptr);
  // Open area x 150 to 250 and y 130 to 170; (200, 100) lies above it.
  expectHits(rect, {{249, 169, true},
                    {151, 131, true},
                    {251, 150, false},
                    {149, 150, false},
                    {200, 171, false},
                    {200, 129, false},
                    {200, 100, false}});
}

TEST(HitShape, WidthAndRadiusAreOneFieldAndInitReplacesEverything) {
  QS_TRANSFORM3 a, b;
  QC_UI shape(UI_CIRCLE, &a, 5, 0, 0, nullptr);
  shape.fSetWidth(30);
  // fSetWidth and fSetRadius write the same value.
  EXPECT_EQ(shape.fGetRadius(), 30);
  shape.fSetRadius(12);
  EXPECT_EQ(shape.fGetWidth(), 12);
  EXPECT_EQ(shape.fGetType(), UI_CIRCLE);

  b.fSetPos(500, 500, 0);
  b.fSetHot(10, 10, 0);
  // fInit swaps type, transform and sizes at once; the rectangle now sits on b.
  shape.fInit(UI_RECTANGLE, &b, 20, 20, 0, nullptr);
  EXPECT_EQ(shape.fGetType(), UI_RECTANGLE);
  EXPECT_EQ(shape.fGetTransform(), &b);
  EXPECT_TRUE(shape.fTestPoint(505, 495));
  EXPECT_FALSE(shape.fTestPoint(0, 0));
  // The smaller height moves the area so (505, 495) drops out and (505, 508) falls inside.
  shape.fSetHeight(4);
  EXPECT_FALSE(shape.fTestPoint(505, 495));
  EXPECT_TRUE(shape.fTestPoint(505, 508));

  // Neither the ray test nor the accurate test reports a hit for this rectangle.
  EXPECT_FALSE(shape.fTestRay(505, 505, 1, 0));
  EXPECT_FALSE(shape.fTestAccurate(505, 505));
}

}  // namespace
