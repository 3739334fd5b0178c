/*
 * Implements the maths tools over floats, 2D and 3D vectors and whole transforms. Each curve and
 * interpolation is written once as a template over the point type, and the public overloads
 * forward to it. A transform is treated as twelve independent numbers reached through Number, so
 * each number is interpolated on its own. The hit test and random-point helpers take polygons with
 * float or integer vertices; random points draw from the shared QC_RANDOM::_context once per
 * vertex, so every call advances that generator.
 */
#include "_src/QMATH.h"

#include <cmath>
#include <type_traits>

#include "_src/QCONSTS.h"
#include "_src/QTIMER.h"

namespace QEL::TOOLS::MATH {

namespace {

// The twelve numbers of a transform, in the order hot point, rotation, scale, position.
constexpr int kTransformNumbers = 12;
// Maps 0..11 to hot, rotation, scale and position, three numbers each in x, y, z order. For
// example, i = 7 selects parts[2], the scale, and 7 % 3 = 1 gives scale.y. i must stay below 12.
float& Number(QS_TRANSFORM3& t, int i) {
  QS_VECTOR3* parts[] = {&t.hot, &t.rotation, &t.scale, &t.position};
  QS_VECTOR3& v = *parts[i / 3];
  return i % 3 == 0 ? v.x : i % 3 == 1 ? v.y : v.z;
}
// Reuses the mutable form and only reads through the reference it returns.
float Number(const QS_TRANSFORM3& t, int i) { return Number(const_cast<QS_TRANSFORM3&>(t), i); }

void CopyNumbers(QS_TRANSFORM3* out, const QS_TRANSFORM3& from) {
  for (int i = 0; i < kTransformNumbers; ++i) Number(*out, i) = Number(from, i);
}

// Bezier weights of n points at 0 < t < 1, by running factors: binomial, power of t, power of 1 - t.
template <typename Point>
Point BezierSum(const Point* points, int n, float t) {
  // Starts at the i = 0 term with binomial 1, t^0 and (1 - t)^(n-1). Each step multiplies c by
  // (n-1-i)/(i+1), raises the power of t and lowers that of 1 - t. Example: n = 3 and t = 0.5 give
  // weights 0.25, 0.5 and 0.25. The division by 1 - t is why t = 1 must never reach here.
  auto e = static_cast<float>(std::pow(1.0 - t, n - 1));
  float c = 1, d = 1;
  Point sum{};
  for (int i = 0; i < n; ++i) {
    sum += points[i] * d * e * c;
    c = c * static_cast<float>(n - 1 - i) / static_cast<float>(i + 1);
    d *= t;
    e /= 1 - t;
  }
  return sum;
}

template <typename Point>
Point Bezier(const Point* points, int count, float t) {
  if (count <= 0) return Point{};
  // Exact end points skip the sum, which would divide by zero at t = 1 and lose precision at t =
  // 0.
  if (t == 0) return points[0];
  if (t == 1) return points[count - 1];
  return BezierSum(points, count, t);
}

template <typename Point>
Point LerpClamped(const Point& a, const Point& b, float t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  return a + (b - a) * t;
}

template <typename Point>
Point Quad(const Point& p0, const Point& p1, const Point& p2, float t) {
  if (t == 0) return p0;
  if (t == 1) return p2;
  float u = 1 - t;
  // Quadratic Bernstein weights (1-t)^2, 2t(1-t) and t^2; at t = 0.5 they are 0.25, 0.5 and 0.25.
  return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

template <typename Point>
Point Cube(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float t) {
  if (t == 0) return p0;
  if (t == 1) return p3;
  float u = 1 - t;
  // Cubic weights; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

template <typename Point>
bool HitInArea(const std::vector<Point>& polygon, const Point& p) {
  bool inside = false;
  size_t n = polygon.size();
  // j trails i around the ring, starting at the last vertex, so every edge, the closing one
  // included, is tested once. With no vertices the loop does not run and the result is false.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point& a = polygon[i];
    const Point& b = polygon[j];
    // Half-open span: an edge counts when p.y is above one end and at or below the other. A vertex
    // shared by two edges is therefore crossed once, and horizontal edges never reach the
    // division.
    if ((p.y > a.y && p.y <= b.y) || (p.y > b.y && p.y <= a.y)) {
      // The x where the edge crosses height p.y. Integer points compute it in integer arithmetic
      // with the quotient cut toward zero: edge (0,0)-(3,2) at y = 1 crosses at 3 * 1 / 2 = 1.
      // Each crossing left of p flips inside.
      if constexpr (std::is_same_v<Point, QS_POINT>) {
        if (p.x > a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
      } else {
        if (p.x > a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
      }
    }
  }
  return inside;
}

// The weighted sum of the vertices, weights r^3 drawn one per vertex; false when they add up to 0.
bool RandomWeights(const std::vector<QS_VECTOR2>& vertices, QS_VECTOR2* point) {
  QS_VECTOR2 sum;
  float total = 0;
  for (const QS_VECTOR2& v : vertices) {
    // Each weight r^3 lies in 0..1 and pulls the point toward the vertex that drew the largest r.
    // Dividing by the total makes the result a convex combination.
    float r = QC_RANDOM::_context->fRandomF(0, 1);
    float w = r * r * r;
    sum += v * w;
    total += w;
  }
  // No vertices, or every draw exactly 0, leave *point untouched.
  if (total == 0) return false;
  *point = sum / total;
  return true;
}

}  // namespace

float fLerp(float a, float b, float t) {
  // Exact ends return the inputs unchanged, since a + t(b - a) at t = 1 can differ from b by
  // rounding.
  if (t == 0) return a;
  if (t == 1) return b;
  return a + t * (b - a);
}

QS_VECTOR2 fLerp(const QS_VECTOR2& a, const QS_VECTOR2& b, float t) { return LerpClamped(a, b, t); }
QS_VECTOR3 fLerp(const QS_VECTOR3& a, const QS_VECTOR3& b, float t) { return LerpClamped(a, b, t); }

void fLerp(QS_TRANSFORM3* out, const QS_TRANSFORM3* a, const QS_TRANSFORM3* b, float t) {
  // Outside 0..1 the end transform is copied whole, unlike the float fLerp, which extrapolates.
  if (t <= 0) return CopyNumbers(out, *a);
  if (t >= 1) return CopyNumbers(out, *b);
  for (int i = 0; i < kTransformNumbers; ++i)
    if (Number(*a, i) != Number(*b, i)) Number(*out, i) = fLerp(Number(*a, i), Number(*b, i), t);
}

float fQuadBezier(float p0, float p1, float p2, float t) { return Quad(p0, p1, p2, t); }
QS_VECTOR2 fQuadBezier(const QS_VECTOR2& p0, const QS_VECTOR2& p1, const QS_VECTOR2& p2, float t) {
  return Quad(p0, p1, p2, t);
}
QS_VECTOR3 fQuadBezier(const QS_VECTOR3& p0, const QS_VECTOR3& p1, const QS_VECTOR3& p2, float t) {
  return Quad(p0, p1, p2, t);
}

void fQuadBezier(QS_TRANSFORM3* out, const QS_TRANSFORM3* a, const QS_TRANSFORM3* b, const QS_TRANSFORM3* c,
                 float t) {
  // Clamped at both ends; in between, each of the twelve numbers follows its own quadratic curve
  // with b as the middle control.
  if (t <= 0) return CopyNumbers(out, *a);
  if (t >= 1) return CopyNumbers(out, *c);
  for (int i = 0; i < kTransformNumbers; ++i)
    Number(*out, i) = fQuadBezier(Number(*a, i), Number(*b, i), Number(*c, i), t);
}

float fCubeBezier(float p0, float p1, float p2, float p3, float t) { return Cube(p0, p1, p2, p3, t); }
QS_VECTOR2 fCubeBezier(const QS_VECTOR2& p0, const QS_VECTOR2& p1, const QS_VECTOR2& p2, const QS_VECTOR2& p3,
                       float t) {
  return Cube(p0, p1, p2, p3, t);
}
QS_VECTOR3 fCubeBezier(const QS_VECTOR3& p0, const QS_VECTOR3& p1, const QS_VECTOR3& p2, const QS_VECTOR3& p3,
                       float t) {
  return Cube(p0, p1, p2, p3, t);
}

void fCubeBezier(QS_TRANSFORM3* out, const QS_TRANSFORM3* a, const QS_TRANSFORM3* b, const QS_TRANSFORM3* c,
                 const QS_TRANSFORM3* d, float t) {
  if (t <= 0) return CopyNumbers(out, *a);
  if (t >= 1) return CopyNumbers(out, *d);
  for (int i = 0; i < kTransformNumbers; ++i)
    Number(*out, i) = fCubeBezier(Number(*a, i), Number(*b, i), Number(*c, i), Number(*d, i), t);
}

float fBezier(const float* points, int count, float t) { return Bezier(points, count, t); }
QS_VECTOR2 fBezier(const QS_VECTOR2* points, int count, float t) { return Bezier(points, count, t); }
QS_VECTOR2 fBezier(const std::vector<QS_VECTOR2>& points, float t) {
  return Bezier(points.data(), static_cast<int>(points.size()), t);
}
QS_VECTOR3 fBezier(const QS_VECTOR3* points, int count, float t) { return Bezier(points, count, t); }
QS_VECTOR3 fBezier(const std::vector<QS_VECTOR3>& points, float t) {
  return Bezier(points.data(), static_cast<int>(points.size()), t);
}

void fBezier(QS_TRANSFORM3* out, const QS_TRANSFORM3* transforms, int count, float t) {
  // No transforms leave out unchanged.
  if (count <= 0) return;
  if (t <= 0) return CopyNumbers(out, transforms[0]);
  if (t >= 1) return CopyNumbers(out, transforms[count - 1]);
  // For each of the twelve numbers, the buffer gathers that number from every transform so that
  // BezierSum runs on plain floats; it is refilled for the next number.
  std::vector<float> numbers(static_cast<size_t>(count));
  for (int i = 0; i < kTransformNumbers; ++i) {
    for (int k = 0; k < count; ++k) numbers[static_cast<size_t>(k)] = Number(transforms[k], i);
    Number(*out, i) = BezierSum(numbers.data(), count, t);
  }
}

void fRelativeRotate(float cx, float cy, float& x, float& y, float angle) {
  // An angle of exactly zero skips the trigonometry, so the coordinates stay bit for bit.
  if (angle == 0) return;
  float c = std::cos(angle), s = std::sin(angle);
  float dx = x - cx, dy = y - cy;
  // Example: centre (0, 0), point (1, 0) and angle pi/2 give c ≈ 0 and s = 1, so the point becomes
  // (0, 1).
  x = cx + dx * c - dy * s;
  y = cy + dy * c + dx * s;
}

void fRelativeRotate(float cx, float cy, QS_VECTOR2* p, float angle) { fRelativeRotate(cx, cy, p->x, p->y, angle); }

void fRelativeRotate(float cx, float cy, QS_POINT& p, float angle) {
  if (angle == 0) return;
  auto x = static_cast<float>(p.x), y = static_cast<float>(p.y);
  fRelativeRotate(cx, cy, x, y, angle);
  // The cast cuts toward zero, so a turned coordinate just below an integer drops to the integer
  // below.
  p.x = static_cast<int32_t>(x);
  p.y = static_cast<int32_t>(y);
}

QS_VECTOR2 fRelativeRotate(const QS_VECTOR2& centre, const QS_VECTOR2& point, float angle) {
  if (angle == 0) return point;
  // Sine, cosine and the offsets are all kept in double until the final cast.
  double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
  double dx = static_cast<double>(point.x) - centre.x, dy = static_cast<double>(point.y) - centre.y;
  return {static_cast<float>(centre.x + dx * c - dy * s), static_cast<float>(centre.y + dy * c + dx * s)};
}

QS_VECTOR3 fRelativeRotate(const QS_VECTOR3&, const QS_VECTOR3&, const QS_VECTOR3&) { return {}; }

float fClamp(float value, float low, float high) {
  if (value <= low) return low;
  if (value >= high) return high;
  return value;
}

float fDistance(int x1, int y1, int x2, int y2) { return QS_POINT(x1, y1).fDistance(x2, y2); }

float fDistance(float x1, float y1, float x2, float y2) {
  float dx = x1 - x2, dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

float fDecay(float t, float frequency, float amplitude, float decay) {
  // At t = 0 the result is 0; at t = 1 with decay 1, the sine is divided by e^(2 pi), about 535.
  auto e = static_cast<float>(std::exp(2 * sfPI * t * decay));
  auto s = static_cast<float>(amplitude * std::sin(2 * sfPI * frequency * t));
  return s / e;
}

void fToLocalTransform(float& x, float& y, const QS_TRANSFORM3* t) {
  // The point is turned first, so the subtraction below measures it in a frame without the
  // rotation.
  fRelativeRotate(t->position.x, t->position.y, x, y, -t->rotation.z);
  // Example with no rotation: position 10, x 4, hot 2 and scale 1 give (10 - 4 + 2) * 1 = 8.
  x = (t->position.x - x + t->hot.x) * t->scale.x;
  y = (t->position.y - y + t->hot.y) * t->scale.y;
}

QS_POINT fToLocalTransform(QS_POINT p, const QS_TRANSFORM3* t) {
  fRelativeRotate(t->position.x, t->position.y, p, -t->rotation.z);
  // Example with no rotation: p (12, 5), position (10, 0) and hot (2, 2) give (4, 7).
  return {static_cast<int32_t>(static_cast<float>(p.x) - t->position.x + t->hot.x),
          static_cast<int32_t>(static_cast<float>(p.y) - t->position.y + t->hot.y)};
}

bool fPointInQuad(const QS_POINT* p, int x1, int y1, int x2, int y2) {
  return x1 < p->x && p->x < x2 && y1 < p->y && p->y < y2;
}

bool fCheckHitInArea(const std::vector<QS_VECTOR2>& polygon, const QS_VECTOR2& p) { return HitInArea(polygon, p); }
bool fCheckHitInArea(const std::vector<QS_POINT>& polygon, const QS_POINT& p) { return HitInArea(polygon, p); }

bool fCheckHitInArea(const std::vector<QS_VECTOR2>& polygon, const QS_VECTOR2& p, const QS_TRANSFORM3* t) {
  // Each call walks t's whole parent chain through fGetAbsoluteTransform, but only the resulting
  // position is used.
  QS_VECTOR3 at = t->fGetAbsoluteTransform(false, false, false).position;
  return HitInArea(polygon, QS_VECTOR2(p.x - at.x, p.y - at.y));
}

bool fCheckHitInArea(const std::vector<QS_POINT>& polygon, const QS_POINT& p, const QS_TRANSFORM3* t) {
  QS_VECTOR3 at = t->fGetAbsoluteTransform(false, false, false).position;
  // The absolute position is cut toward zero before it is subtracted.
  return HitInArea(polygon, QS_POINT(p.x - static_cast<int32_t>(at.x), p.y - static_cast<int32_t>(at.y)));
}

QS_VECTOR2 fRamdomPointInArea(const std::vector<QS_VECTOR2>& polygon) {
  QS_VECTOR2 point;
  // The result of RandomWeights is ignored, so a failed draw returns point's default value.
  RandomWeights(polygon, &point);
  return point;
}

QS_POINT fRamdomPointInArea(const std::vector<QS_POINT>& polygon) {
  std::vector<QS_VECTOR2> vertices;
  vertices.reserve(polygon.size());
  for (const QS_POINT& v : polygon) vertices.emplace_back(static_cast<float>(v.x), static_cast<float>(v.y));
  QS_VECTOR2 point;
  RandomWeights(vertices, &point);
  // Each coordinate of the float result is cut toward zero.
  return {static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
}

}  // namespace QEL::TOOLS::MATH
