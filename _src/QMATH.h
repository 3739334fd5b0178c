#pragma once
// Maths tools: interpolation, Bezier curves, turning about a centre, hit tests, random points.
#include <cstdint>
#include <vector>

#include "_src/QMATRIX.h"
#include "_src/QVECTOR.h"

namespace QEL::TOOLS::MATH {

// Exactly a at t = 0 and b at t = 1; t outside 0..1 extrapolates.
float fLerp(float a, float b, float t);
// Clamped: a for t <= 0, b for t >= 1.
QS_VECTOR2 fLerp(const QS_VECTOR2& a, const QS_VECTOR2& b, float t);
QS_VECTOR3 fLerp(const QS_VECTOR3& a, const QS_VECTOR3& b, float t);
// Writes only the numbers that differ between a and b (all of them at the ends); never the parent.
void fLerp(QS_TRANSFORM3* out, const QS_TRANSFORM3* a, const QS_TRANSFORM3* b, float t);

float fQuadBezier(float p0, float p1, float p2, float t);
QS_VECTOR2 fQuadBezier(const QS_VECTOR2& p0, const QS_VECTOR2& p1, const QS_VECTOR2& p2, float t);
QS_VECTOR3 fQuadBezier(const QS_VECTOR3& p0, const QS_VECTOR3& p1, const QS_VECTOR3& p2, float t);
void fQuadBezier(QS_TRANSFORM3* out, const QS_TRANSFORM3* a, const QS_TRANSFORM3* b, const QS_TRANSFORM3* c,
                 float t);

float fCubeBezier(float p0, float p1, float p2, float p3, float t);
QS_VECTOR2 fCubeBezier(const QS_VECTOR2& p0, const QS_VECTOR2& p1, const QS_VECTOR2& p2, const QS_VECTOR2& p3,
                       float t);
QS_VECTOR3 fCubeBezier(const QS_VECTOR3& p0, const QS_VECTOR3& p1, const QS_VECTOR3& p2, const QS_VECTOR3& p3,
                       float t);
void fCubeBezier(QS_TRANSFORM3* out, const QS_TRANSFORM3* a, const QS_TRANSFORM3* b, const QS_TRANSFORM3* c,
                 const QS_TRANSFORM3* d, float t);

// The Bezier curve of degree count - 1 over all points; no points give zero.
float fBezier(const float* points, int count, float t);
QS_VECTOR2 fBezier(const QS_VECTOR2* points, int count, float t);
QS_VECTOR2 fBezier(const std::vector<QS_VECTOR2>& points, float t);
QS_VECTOR3 fBezier(const QS_VECTOR3* points, int count, float t);
QS_VECTOR3 fBezier(const std::vector<QS_VECTOR3>& points, float t);
void fBezier(QS_TRANSFORM3* out, const QS_TRANSFORM3* transforms, int count, float t);

// Turns from the positive x axis toward the positive y axis (clockwise on screen) about (cx, cy);
// an angle of exactly 0 changes nothing.
void fRelativeRotate(float cx, float cy, float& x, float& y, float angle);
void fRelativeRotate(float cx, float cy, QS_VECTOR2* p, float angle);
// Turned in float arithmetic, each coordinate then cut toward zero.
void fRelativeRotate(float cx, float cy, QS_POINT& p, float angle);
// Computed in double precision.
QS_VECTOR2 fRelativeRotate(const QS_VECTOR2& centre, const QS_VECTOR2& point, float angle);
// Turning in 3D does not exist: always the zero vector.
QS_VECTOR3 fRelativeRotate(const QS_VECTOR3& centre, const QS_VECTOR3& point, const QS_VECTOR3& angles);

float fClamp(float value, float low, float high);
// The sum of squares is formed in 32-bit integers.
float fDistance(int x1, int y1, int x2, int y2);
float fDistance(float x1, float y1, float x2, float y2);
// A sin(2 pi f t) / exp(2 pi t d): a sine of frequency f dying away at rate d.
float fDecay(float t, float frequency, float amplitude, float decay);

// The rectangle hit shape's placement: (x, y) turned about the position by minus the rotation, then
// measured from the position toward the origin, offset by the hot point and multiplied by the scale.
void fToLocalTransform(float& x, float& y, const QS_TRANSFORM3* t);
// Integer form: turned likewise, then p - position + hot; the scale is not applied.
QS_POINT fToLocalTransform(QS_POINT p, const QS_TRANSFORM3* t);

// Strictly inside: edges excluded.
bool fPointInQuad(const QS_POINT* p, int x1, int y1, int x2, int y2);

// Even-odd test; a left edge is outside, a right edge inside.
bool fCheckHitInArea(const std::vector<QS_VECTOR2>& polygon, const QS_VECTOR2& p);
bool fCheckHitInArea(const std::vector<QS_POINT>& polygon, const QS_POINT& p);
// The same for p minus the absolute position of t (rotation and scale are not applied).
bool fCheckHitInArea(const std::vector<QS_VECTOR2>& polygon, const QS_VECTOR2& p, const QS_TRANSFORM3* t);
bool fCheckHitInArea(const std::vector<QS_POINT>& polygon, const QS_POINT& p, const QS_TRANSFORM3* t);

// A random point in the polygon's convex hull: vertices weighted by r^3, one draw of
// QC_RANDOM::_context per vertex. An empty polygon or all-zero weights give (0, 0).
QS_VECTOR2 fRamdomPointInArea(const std::vector<QS_VECTOR2>& polygon);
QS_POINT fRamdomPointInArea(const std::vector<QS_POINT>& polygon);

}  // namespace QEL::TOOLS::MATH
