/*
 * Implements sliders that keep a value in [min, max] and show it as a roller on a track between a
 * decrement anchor and an increment anchor, both relative to the widget's centre. QC_BASESLIDER
 * maps the value to a roller position through m_offset and m_unitStep. It turns mouse movement
 * into enter, leave and drag events inside an elliptical focus area, and turns button releases
 * into steps or a final snap of the roller. QC_PIECE_SLIDER adds sprites cut from a texture strip
 * of `pieces` equal columns. QC_GUI_SLIDER12 uses twelve columns, and QC_GUI_SLIDER13 uses
 * thirteen and adds a line sprite from the start of travel to the roller, which it rebuilds after
 * every event. Base construction positions the shapes before any derived constructor makes
 * sprites.
 */
#include "framework/gui/QSLIDER.h"

#include <cmath>

#include "_src/QCOLOR.h"
#include "framework/gui/QGUI_PARTS.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"

namespace QEL {

namespace {
constexpr int KIND_SLIDER = 11;
constexpr int KIND_SLIDER12 = 12;
constexpr float DEFAULT_RADIUS = 15;
constexpr float PI = 3.14159265358979323846f;

// Snaps a float to the pixel grid through fGuiPixel.
float TruncF(float v) { return static_cast<float>(fGuiPixel(v)); }
QS_VECTOR2 Unit(QS_VECTOR2 v) {
  v.fNormalize();
  return v;
}
// A null texture counts as zero wide, which gives an element width of 0.
int TextureWidth(const QS_TEXTURE* texture) { return texture ? texture->fGetWidth() : 0; }
}  // namespace

// ---- QC_BASESLIDER

QC_BASESLIDER::QC_BASESLIDER(int id, float elementWidth, float buttonDistance) : QC_GUI_OBJECT(id) {
  m_kind = KIND_SLIDER;
  m_elementWidth = elementWidth;
  // The roller's travel stops this far inside each anchor; for example, element width 20 with
  // distance 1.5 gives 30.
  m_buttonOffset = elementWidth * buttonDistance;
  sMakeElements(DEFAULT_RADIUS);
  // This runs inside the base constructor, so it is QC_BASESLIDER's own fSetPos; derived sprites
  // do not exist yet. The default anchors form a horizontal track 100 long.
  fSetPos(QS_VECTOR2(-50, 0), QS_VECTOR2(50, 0));
}

QC_BASESLIDER::QC_BASESLIDER(int id, QS_VECTOR2 start, QS_VECTOR2 end, float elementWidth, float radius,
                             float buttonDistance, float min, float max, float step, float value)
    : QC_GUI_OBJECT(id), m_min(min), m_max(max), m_step(step), m_value(value), m_startPoint(start), m_endPoint(end) {
  m_kind = KIND_SLIDER;
  m_elementWidth = elementWidth;
  m_buttonOffset = elementWidth * buttonDistance;
  sMakeElements(radius);
  // m_startPoint and m_endPoint were already set from the uncorrected points and keep them for
  // fABB. For example, start (0,0) and end (100,0) with width 20 become (−40,0) and (40,0), and
  // the widget moves to x 50.
  correctPosition(&start, &end, elementWidth);
  fSetPos(start, end);
}

QC_BASESLIDER::~QC_BASESLIDER() = default;

void QC_BASESLIDER::sMakeElements(float radius) {
  for (auto* t : {&m_decTransform, &m_incTransform, &m_rollerTransform}) {
    *t = std::make_unique<QS_TRANSFORM3>();
    (*t)->fSetParent(m_transform.get());
  }
  m_decShape = std::make_unique<QC_UI>(UI_CIRCLE, m_decTransform.get(), radius, 0.0f, 0.0f, nullptr);
  m_incShape = std::make_unique<QC_UI>(UI_CIRCLE, m_incTransform.get(), radius, 0.0f, 0.0f, nullptr);
  m_rollerShape = std::make_unique<QC_UI>(UI_CIRCLE, m_rollerTransform.get(), radius, 0.0f, 0.0f, nullptr);
}

void QC_BASESLIDER::correctPosition(QS_VECTOR2* start, QS_VECTOR2* end, float width) {
  // Trims half an element from each end, moves the widget to the trimmed midpoint and makes both
  // points relative to it.
  const QS_VECTOR2 u = Unit(*end - *start);
  *start += u * (width / 2);
  *end -= u * (width / 2);
  const QS_VECTOR2 middle = (*start + *end) / 2.0f;
  m_transform->position.x = middle.x;
  m_transform->position.y = middle.y;
  *start -= middle;
  *end -= middle;
}

// Builds a pixel box around sStart and sEnd, grown by the hit radius; in this file only
// fDebugRender reads it.
void QC_BASESLIDER::sBoundingBox() {
  const QS_VECTOR2 s = sStart(), e = sEnd();
  const int r = fGuiPixel(fGetRadius());
  m_boxMin.fSet(fGuiPixel(std::fmin(s.x, e.x)) - r, fGuiPixel(std::fmin(s.y, e.y)) - r);
  m_boxMax.fSet(fGuiPixel(std::fmax(s.x, e.x)) + r, fGuiPixel(std::fmax(s.y, e.y)) + r);
}

// The anchors must be set before fSetMinMax, which measures the track from sStart and sEnd and
// then places the roller again.
void QC_BASESLIDER::fSetPos(QS_VECTOR2 start, QS_VECTOR2 end) {
  m_decTransform->fSetPos(start.x, start.y, 0);
  m_incTransform->fSetPos(end.x, end.y, 0);
  m_direction = Unit(end - start);
  sBoundingBox();
  fSetMinMax(m_min, m_max);
}

void QC_BASESLIDER::fSetMinMax(float min, float max) {
  m_min = min;
  m_max = max;
  const QS_VECTOR2 track = sEnd() - sStart();
  // For example, anchors 80 apart with offset 30 leave 20 pixels of travel; a range of 0..100 then
  // gives 0.2 pixels per unit.
  const float travel = track.fLength() - 2 * m_buttonOffset;
  // An empty range has no travel per value: every value sits on the start of travel.
  const float range = std::fabs(m_max - m_min);
  m_stepSize = range > 0 ? travel / range : 0.0f;
  m_offset = Unit(track) * m_buttonOffset;
  m_unitStep = Unit(track) * m_stepSize;
  // Clamps the current value into the new range and moves the roller to match.
  fSetValue(m_value);
}

// If min is above max, the two checks leave the value at min.
void QC_BASESLIDER::fSetValue(float value) {
  m_value = value;
  if (m_value > m_max) m_value = m_max;
  if (m_value < m_min) m_value = m_min;
  const QS_VECTOR2 s = sStart();
  // For example, start (−40,0), offset (30,0), unit step (0.2,0) and value 50 with min 0 put the
  // roller at x = −40 + 30 + 10 = 0.
  m_rollerTransform->position.x = s.x + m_offset.x + m_unitStep.x * (m_value - m_min);
  m_rollerTransform->position.y = s.y + m_offset.y + m_unitStep.y * (m_value - m_min);
}

void QC_BASESLIDER::fSetRadius(float radius) {
  m_decShape->fSetRadius(radius);
  m_incShape->fSetRadius(radius);
  m_rollerShape->fSetRadius(radius);
  // The box depends on the radius and is rebuilt; fSetMinMax then places the roller again.
  sBoundingBox();
  fSetMinMax(m_min, m_max);
}

// Adds one element width, which restores the two half widths that correctPosition trimmed.
float QC_BASESLIDER::fGetLenght() const { return (sEnd() - sStart()).fLength() + m_elementWidth; }

// Reports whether the mouse lies inside an ellipse whose foci are the uncorrected end points: the
// distance sum may exceed the focal distance by at most 5%. With foci 100 apart, the sum may reach
// 105, so across the midpoint the ellipse reaches about 16 pixels from the axis.
bool QC_BASESLIDER::fABB() const {
  const QS_VECTOR2 m(sMouseX(), sMouseY());
  QS_VECTOR2 a = m_startPoint, b = m_endPoint;
  const QS_TRANSFORM3 absolute = m_transform->fGetAbsoluteTransform(false, false, false);
  // Only when the absolute transform differs from the local one is the absolute position added to
  // both foci.
  if (absolute != *m_transform) {
    const QS_VECTOR2 shift = absolute.fGetPosPoint();
    a += shift;
    b += shift;
  }
  const float focal = (a - b).fLength();
  return (m - a).fLength() + (m - b).fLength() - focal <= 0.05f * focal;
}

void QC_BASESLIDER::CheckMouseOverElement(QETEC::BTNSTATE* state, QC_UI* shape) {
  // At most one enter or leave message per call: once an earlier element has set one, later
  // elements are skipped, so decrement wins over increment, which wins over the roller.
  if (m_message.second != GUI_EVENT_NONE) return;
  const bool over = m_mouse.fOver(*shape);
  if (*state == QETEC::BTNSTATE_NORMAL && over) {
    m_message.second = GUI_EVENT_ENTER;
    *state = QETEC::BTNSTATE_OVER;
  } else if (*state == QETEC::BTNSTATE_OVER && !over) {
    m_message.second = GUI_EVENT_LEAVE;
    *state = QETEC::BTNSTATE_NORMAL;
    m_pressed = false;
  }
}

GUI_MESSAGE* QC_BASESLIDER::OnMouseMove() {
  sClearEvent();
  m_focus = fABB();
  if (m_focus) {
    CheckMouseOverElement(&m_decState, m_decShape.get());
    CheckMouseOverElement(&m_incState, m_incShape.get());
    CheckMouseOverElement(&m_rollerState, m_rollerShape.get());
    // Dragging happens only on a move that produced no enter or leave message, and only while the
    // roller is pressed.
    if (m_message.second == GUI_EVENT_NONE && m_rollerState == QETEC::BTNSTATE_PRESSED && m_pressed) MoveRoller();
  } else if (m_rollerState == QETEC::BTNSTATE_PRESSED) {
    m_pressed = false;
    m_rollerState = QETEC::BTNSTATE_OVER;
    fSetValue(m_value);
    m_message.second = GUI_EVENT_CHANGED;
  }
  return sResult();
}

GUI_MESSAGE* QC_BASESLIDER::OnKeyDown() {
  sClearEvent();
  // Only the first hovered element is pressed, because setting the message stops the loop from
  // pressing another.
  if (m_focus && fWentDown(QVK_LBUTTON)) {
    for (QETEC::BTNSTATE* state : {&m_decState, &m_incState, &m_rollerState}) {
      if (*state == QETEC::BTNSTATE_OVER && m_message.second == GUI_EVENT_NONE) {
        *state = QETEC::BTNSTATE_PRESSED;
        m_message.second = GUI_EVENT_DOWN;
        m_pressed = true;
      }
    }
  }
  return sResult();
}

GUI_MESSAGE* QC_BASESLIDER::OnKeyUp() {
  sClearEvent();
  // Any other key's release returns null rather than this slider's message.
  if (!fWentUp(QVK_LBUTTON)) return nullptr;
  if (m_decState == QETEC::BTNSTATE_PRESSED) {
    m_message.second = GUI_EVENT_CHANGED;
    fStep(-1);
    m_pressed = false;
    m_decState = QETEC::BTNSTATE_OVER;
  } else if (m_incState == QETEC::BTNSTATE_PRESSED) {
    m_message.second = GUI_EVENT_CHANGED;
    fStep(1);
    m_pressed = false;
    m_incState = QETEC::BTNSTATE_OVER;
  } else if (m_rollerState == QETEC::BTNSTATE_PRESSED) {
    m_pressed = false;
    m_rollerState = QETEC::BTNSTATE_OVER;
    // The roller is moved from where the mouse left it to the exact position of the value that was
    // snapped while dragging.
    fSetValue(m_value);
    m_message.second = GUI_EVENT_CHANGED;
  }
  return sResult();
}

void QC_BASESLIDER::MoveRoller() {
  m_message.second = GUI_EVENT_CHANGED;
  const QS_TRANSFORM3 absolute = m_decTransform->fGetAbsoluteTransform(false, false, false);
  // The mouse is measured from the decrement anchor's absolute position.
  const QS_VECTOR2 m(sMouseX() - absolute.position.x, sMouseY() - absolute.position.y);
  const QS_VECTOR2 s = sStart(), e = sEnd();
  float projection = m.fLength() * std::cos(QS_VECTOR2::fAngleBetween(e - s, m));
  // Projections that fall behind the start are clamped to the start.
  if (projection < 0) projection = 0;
  m_rollerTransform->position.x = s.x + m_direction.x * projection;
  m_rollerTransform->position.y = s.y + m_direction.y * projection;

  // An empty range has nothing to travel: the value stays at min.
  const float perValue = m_unitStep.fLength();
  // For example, with 0.2 pixels per unit, a roller 40 from the start and an offset of 30, the
  // result is (40 − 30) / 0.2 = 50 above min.
  const float raw = perValue > 0 ? ((sRoller() - s).fLength() - m_buttonOffset) / perValue + m_min : m_min;
  float v = std::floor(raw);
  // Snaps toward zero onto multiples of the step; a step below 1 snaps to whole numbers.
  const float whole = TruncF(m_step);
  // With step 5, 53 becomes 50; with −7 the remainder is −2, so it becomes −5.
  if (whole != 0) v -= std::fmod(v, whole);
  // Within one step of max, the value becomes max and the roller moves to the end of travel; with
  // max 100 and step 5, 96 becomes 100.
  if (v > m_max - m_step) {
    v = m_max;
    m_rollerTransform->position.x = e.x - m_offset.x;
    m_rollerTransform->position.y = e.y - m_offset.y;
  }
  // This check runs second, so with a range narrower than one step it overrides the max case; for
  // example, range 0..3 with step 5 always yields 0.
  if (v < m_min + m_step) {
    v = m_min;
    m_rollerTransform->position.x = s.x + m_offset.x;
    m_rollerTransform->position.y = s.y + m_offset.y;
  }
  // Written directly rather than through fSetValue, so between the snaps the roller follows the
  // mouse instead of the value until release.
  m_value = v;
}

void QC_BASESLIDER::fDebugRender() {
  const QS_VECTOR2 s = sStart(), e = sEnd(), r = sRoller();
  // The dot size is the state plus one, so hovered and pressed elements draw heavier circles.
  fDrawCircle(fGuiPixel(s.x), fGuiPixel(s.y), fGuiPixel(m_decShape->fGetRadius()), m_decState + 1, QS_COLOR(0xFF0000FFu));
  fDrawCircle(fGuiPixel(e.x), fGuiPixel(e.y), fGuiPixel(m_incShape->fGetRadius()), m_incState + 1, QS_COLOR(0xFFFF0000u));
  fDrawCircle(fGuiPixel(r.x), fGuiPixel(r.y), fGuiPixel(m_rollerShape->fGetRadius()), m_rollerState + 1,
              QS_COLOR(0xFF00FF00u));
  QC_RENDER* render = QC_RENDER::_context;
  if (!render) return;
  const QS_COLOR red(0xFFFF0000u);
  const int x0 = m_boxMin.x, y0 = m_boxMin.y, x1 = m_boxMax.x, y1 = m_boxMax.y;
  render->fRenderLine(x0, y0, x1, y0, red);
  render->fRenderLine(x1, y0, x1, y1, red);
  render->fRenderLine(x1, y1, x0, y1, red);
  render->fRenderLine(x0, y1, x0, y0, red);
}

void QC_BASESLIDER::fDrawCircle(int x, int y, int radius, int size, const QS_COLOR& colour) {
  QC_RENDER* render = QC_RENDER::_context;
  if (!render) return;
  // t is used as whole radians from 0 to 89, so the 90 points spread around the full circle rather
  // than tracing a quarter of it.
  for (int t = 0; t < 90; ++t) {
    const float px = static_cast<float>(x) + static_cast<float>(radius) * std::sin(static_cast<float>(t));
    const float py = static_cast<float>(y) + static_cast<float>(radius) * std::cos(static_cast<float>(t));
    render->fRenderPoint(fGuiPixel(px), fGuiPixel(py), colour, static_cast<float>(size));
  }
}

// ---- QC_PIECE_SLIDER

QC_PIECE_SLIDER::QC_PIECE_SLIDER(int id, int pieces, QS_TEXTURE* texture, float buttonDistance)
    : QC_BASESLIDER(id, static_cast<float>(TextureWidth(texture) / pieces), buttonDistance), m_pieces(pieces) {}

// The element width is the texture width divided by the piece count in integer division; for
// example, 240 / 12 = 20.
QC_PIECE_SLIDER::QC_PIECE_SLIDER(int id, int pieces, QS_TEXTURE* texture, QS_VECTOR2 start, QS_VECTOR2 end,
                                 float radius, float buttonDistance, float min, float max, float step, float value)
    : QC_BASESLIDER(id, start, end, static_cast<float>(TextureWidth(texture) / pieces), radius, buttonDistance, min,
                    max, step, value),
      m_pieces(pieces) {}

QC_PIECE_SLIDER::~QC_PIECE_SLIDER() {
  // Returns the texture through the decrement sprite, and only if that sprite was made.
  if (m_decSprite) fGuiReleaseTexture(m_decSprite->texture);
}

void QC_PIECE_SLIDER::sPieceGeometry(QS_VECTOR2 start, QS_VECTOR2 end, float buttonDistance, float extra) {
  // Works on copies of the points, but correctPosition still moves the widget again, this time
  // using the piece width.
  correctPosition(&start, &end, m_pieceWidth);
  m_startCopy = start;
  m_endCopy = end;
  const QS_VECTOR2 direction = Unit(end - start);
  m_capOffset = direction * (m_pieceWidth * buttonDistance);
  const QS_VECTOR2 halfPiece = direction * (m_pieceWidth / 2);
  // For example, with piece 20 and distance 1.5, the cap offset is 30 and half a piece is 10, so
  // the start cap sits 20 in from the start anchor.
  m_startCapPos = start + (m_capOffset - halfPiece);
  m_endCapPos = end - (m_capOffset - halfPiece);
  m_trackPos = (start + end) / 2.0f;
  // For example, anchors at ±40 with cap offset 30 give 20, plus `extra`.
  m_trackLength = ((end - m_capOffset) - (start + m_capOffset)).fLength() + extra;
}

std::unique_ptr<QC_SPRITE> QC_PIECE_SLIDER::sOwnSprite(QS_TEXTURE* texture) {
  // A null transform gives the sprite its own transform, which is then parented to the widget so
  // the sprite follows it.
  auto sprite = std::make_unique<QC_SPRITE>(texture, nullptr);
  sprite->transform->fSetParent(m_transform.get());
  return sprite;
}

void QC_PIECE_SLIDER::sTilePiece(QC_SPRITE& sprite, int piece, QETEC::HOT_SPOT spot) {
  sprite.fTile();
  // Shifts by piece / pieces of the strip width; for example, piece 10 of 12 starts at 10/12 of
  // the strip.
  sprite.fShiftTexels(static_cast<float>(piece) / static_cast<float>(m_pieces), 0);
  sprite.fCalculateHotSpot(spot, 0, 0);
}

float QC_PIECE_SLIDER::fGetTrackAngle() const {
  const QS_VECTOR2 s = sStart(), e = sEnd();
  const double dx = m_direction.x;
  // For example, direction (1,0) gives π + π = 2π, the same heading as 0; direction (0,−1) gives
  // 3π/2.
  return e.y > s.y ? static_cast<float>(std::acos(dx)) : static_cast<float>(PI + std::acos(-dx));
}

void QC_PIECE_SLIDER::sInitPieces(QS_TEXTURE* texture) {
  m_texture = texture;
  // Each piece takes the texture's full height; a null texture gives 0.
  m_pieceHeight = static_cast<float>(texture ? texture->fGetHeight() : 0);
  m_decSprite = std::make_unique<QC_SPRITE>(texture, m_decTransform.get());
  m_incSprite = std::make_unique<QC_SPRITE>(texture, m_incTransform.get());
  m_rollerSprite = std::make_unique<QC_SPRITE>(texture, m_rollerTransform.get());
  m_startCapSprite = sOwnSprite(texture);
  m_endCapSprite = sOwnSprite(texture);
  m_trackSprite = sOwnSprite(texture);
  const float w = TruncF(m_pieceWidth), h = TruncF(m_pieceHeight);
  for (QC_SPRITE* s : {m_decSprite.get(), m_incSprite.get(), m_rollerSprite.get(), m_startCapSprite.get(),
                       m_endCapSprite.get()}) {
    s->fSetSize(w, h);
    s->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  }
  // The track length comes from sPieceGeometry, so it only reflects the anchors on paths that
  // called it first.
  m_trackSprite->fSetSize(w, TruncF(m_trackLength));
  m_trackSprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  sShowFrames();
  m_startCapSprite->fSetFrame(m_pieces, 1, 9);
  m_endCapSprite->fSetFrame(m_pieces, 1, 11);
  sTilePiece(*m_trackSprite, 10, QETEC::CENTER);
  m_startCapSprite->transform->fSetPos(m_startCapPos);
  m_endCapSprite->transform->fSetPos(m_endCapPos);
  m_trackSprite->transform->fSetPos(m_trackPos);
  const float a = fGetTrackAngle();
  for (QS_TRANSFORM3* t : {m_decTransform.get(), m_incTransform.get(), m_rollerTransform.get(),
                           m_startCapSprite->transform, m_endCapSprite->transform, m_trackSprite->transform})
    t->fSetRotation(a);
  // The track sprite runs along its height, so it is turned a quarter turn back from the shared
  // angle.
  m_trackSprite->transform->fSetRotation(a - PI / 2);
}

void QC_PIECE_SLIDER::sShowFrames() {
  // The frame is a base piece plus the state, with bases 0, 3 and 6; sShowFrames must run again
  // after any state change for the art to follow.
  m_decSprite->fSetFrame(m_pieces, 1, m_decState);
  m_incSprite->fSetFrame(m_pieces, 1, 3 + m_incState);
  m_rollerSprite->fSetFrame(m_pieces, 1, 6 + m_rollerState);
}

void QC_PIECE_SLIDER::sRenderPieces(QC_SPRITE* between) {
  // Caps and track are drawn first, then the optional extra sprite, then the buttons and roller on
  // top; null entries are skipped.
  for (QC_SPRITE* s : {m_startCapSprite.get(), m_endCapSprite.get(), m_trackSprite.get(), between, m_decSprite.get(),
                       m_incSprite.get(), m_rollerSprite.get()})
    if (s) s->fRenderInAbsolutePos(false, false, false);
}

float QC_PIECE_SLIDER::fGetWidth() const {
  const QS_VECTOR2 u = Unit(sEnd() - sStart());
  const float theta = QS_VECTOR2::fAngleBetween(u, QS_VECTOR2(1, 0));
  const QS_VECTOR2 extent = (sEnd() - sStart()) + u * m_pieceWidth;
  // Horizontal extent of the rotated slider; for a horizontal track it is the anchor distance plus
  // one piece, with no added height.
  return std::fabs(extent.x) + std::fabs(std::sin(theta)) * m_decSprite->fGetHeight();
}

float QC_PIECE_SLIDER::fGetHeight() const {
  const QS_VECTOR2 u = Unit(sEnd() - sStart());
  const float theta = QS_VECTOR2::fAngleBetween(u, QS_VECTOR2(1, 0));
  const QS_VECTOR2 extent = (sEnd() - sStart()) + u * m_pieceWidth;
  // For a horizontal track the sine term is 0 and cos is 1, so the height is the decrement
  // sprite's height.
  return std::fabs(extent.y) + std::fabs(std::cos(theta)) * m_decSprite->fGetHeight();
}

// ---- QC_GUI_SLIDER12

QC_GUI_SLIDER12::QC_GUI_SLIDER12(int id, QS_TEXTURE* texture, float buttonDistance)
    : QC_PIECE_SLIDER(id, 12, texture, buttonDistance) {
  m_kind = KIND_SLIDER12;
  m_pieceWidth = m_elementWidth;
  sInitPieces(texture);
}

QC_GUI_SLIDER12::QC_GUI_SLIDER12(int id, QS_TEXTURE* texture, QS_VECTOR2 start, QS_VECTOR2 end, float radius,
                                 float buttonDistance, float min, float max, float step, float value)
    : QC_PIECE_SLIDER(id, 12, texture, start, end, radius, buttonDistance, min, max, step, value) {
  m_kind = KIND_SLIDER12;
  m_pieceWidth = m_elementWidth;
  // One pixel more at each end of the roller's travel.
  sPieceGeometry(start, end, buttonDistance, 2);
  sInitPieces(texture);
}

// Uses a button distance of 1.5 piece widths.
QC_GUI_SLIDER12::QC_GUI_SLIDER12(int id, QS_TEXTURE* texture, QS_VECTOR2 start, QS_VECTOR2 end, float radius,
                                 float min, float max, float step, float value)
    : QC_GUI_SLIDER12(id, texture, start, end, radius, 1.5f, min, max, step, value) {}

GUI_MESSAGE* QC_GUI_SLIDER12::OnUpdate() {
  // Refreshes the frames from the states set by the input handlers; it reports no message.
  sShowFrames();
  return nullptr;
}

void QC_GUI_SLIDER12::OnRender() { sRenderPieces(nullptr); }

void QC_GUI_SLIDER12::fSetPos(QS_VECTOR2 start, QS_VECTOR2 end) {
  QC_BASESLIDER::fSetPos(start, end);
  const QS_VECTOR2 s = sStart(), e = sEnd(), v = e - s;
  const float w = m_pieceWidth;
  // For example, anchors 100 apart with piece 20 give a track of 100 − 60 = 40, and caps placed 22
  // in from each anchor.
  m_trackSprite->fSetSize(TruncF(w), TruncF(v.fLength() - 3 * w));
  m_startCapSprite->transform->fSetPos(s + m_direction * (w + 2));
  m_endCapSprite->transform->fSetPos(e - m_direction * (w + 2));
  m_trackSprite->transform->fSetPos(s.x + v.x / 2, s.y + v.y / 2, 0);
  for (QC_SPRITE* sprite : {m_startCapSprite.get(), m_endCapSprite.get(), m_trackSprite.get()})
    sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  const float a = fGetTrackAngle();
  for (QS_TRANSFORM3* t : {m_decTransform.get(), m_incTransform.get(), m_rollerTransform.get(),
                           m_startCapSprite->transform, m_endCapSprite->transform, m_trackSprite->transform})
    t->fSetRotation(a);
  // Here the track takes a quarter turn forward from the shared angle.
  m_trackSprite->transform->fSetRotation(a + PI / 2);
}

// ---- QC_GUI_SLIDER13

QC_GUI_SLIDER13::QC_GUI_SLIDER13(int id) : QC_PIECE_SLIDER(id, 13, nullptr, 0) {
  // The base was given no texture, so its element width and button offset are 0; the piece width
  // is taken from the default texture instead.
  QS_TEXTURE* texture = fGuiDefaultTexture();
  m_pieceWidth = static_cast<float>(TextureWidth(texture) / 13);
  sInitPieces(texture);
  sInitLine();
}

QC_GUI_SLIDER13::QC_GUI_SLIDER13(int id, QS_TEXTURE* texture, float buttonDistance)
    : QC_PIECE_SLIDER(id, 13, texture, buttonDistance) {
  m_pieceWidth = m_elementWidth;
  sInitPieces(texture);
  sInitLine();
}

QC_GUI_SLIDER13::QC_GUI_SLIDER13(int id, QS_TEXTURE* texture, QS_VECTOR2 start, QS_VECTOR2 end, float radius,
                                 float buttonDistance, float min, float max, float step, float value)
    : QC_PIECE_SLIDER(id, 13, texture, start, end, radius, buttonDistance, min, max, step, value) {
  m_pieceWidth = m_elementWidth;
  sPieceGeometry(start, end, buttonDistance, 0);
  // m_startCopy and m_capOffset come from sPieceGeometry, and sInitLine reads the line's position
  // and length, so this order is needed.
  const QS_VECTOR2 travelStart = m_startCopy + m_capOffset;
  m_linePos = (travelStart + sRoller()) / 2.0f;
  m_lineLength = (sRoller() - travelStart).fLength();
  sInitPieces(texture);
  sInitLine();
}

QC_GUI_SLIDER13::~QC_GUI_SLIDER13() = default;

void QC_GUI_SLIDER13::sInitLine() {
  m_lineSprite = sOwnSprite(m_texture);
  m_lineSprite->fSetSize(TruncF(m_pieceWidth), TruncF(m_lineLength));
  m_lineSprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  // The line uses the thirteenth piece, tiled along its length.
  sTilePiece(*m_lineSprite, 12, QETEC::CENTER);
  m_lineSprite->transform->fSetPos(m_linePos);
  m_lineSprite->transform->fSetRotation(fGetTrackAngle() - PI / 2);
}

void QC_GUI_SLIDER13::updateSelectedLine() {
  m_linePos = m_startCopy + m_capOffset;
  m_lineLength = (sRoller() - m_linePos).fLength();
  m_lineSprite->fSetSize(TruncF(m_pieceWidth), TruncF(m_lineLength));
  // The hot spot moves to the top centre so the line grows from the start of travel to the roller;
  // for example, a roller 30 past the travel start gives a 30-pixel line.
  m_lineSprite->fCalculateHotSpot(QETEC::TOP_CENTER, 0, 0);
  sTilePiece(*m_lineSprite, 12, QETEC::TOP_CENTER);
  m_lineSprite->transform->fSetPos(m_linePos);
}

void QC_GUI_SLIDER13::ProcessMessage(const GUI_MESSAGE* message) {
  // Null results and messages with no event are ignored, so the line and frames change only on a
  // real event.
  if (!message || message->second == GUI_EVENT_NONE) return;
  // Copies the event so that sResult reports it from this override.
  m_message.second = message->second;
  updateSelectedLine();
  sShowFrames();
}

GUI_MESSAGE* QC_GUI_SLIDER13::OnKeyUp() {
  sClearEvent();
  // Clears the event itself because the base handler may return null without touching the message.
  ProcessMessage(QC_BASESLIDER::OnKeyUp());
  return sResult();
}

GUI_MESSAGE* QC_GUI_SLIDER13::OnKeyDown() {
  sClearEvent();
  ProcessMessage(QC_BASESLIDER::OnKeyDown());
  return sResult();
}

GUI_MESSAGE* QC_GUI_SLIDER13::OnMouseMove() {
  sClearEvent();
  ProcessMessage(QC_BASESLIDER::OnMouseMove());
  return sResult();
}

void QC_GUI_SLIDER13::OnRender() { sRenderPieces(m_lineSprite.get()); }

void QC_GUI_SLIDER13::fSetPos(QS_VECTOR2 start, QS_VECTOR2 end) {
  QC_BASESLIDER::fSetPos(start, end);
  const QS_VECTOR2 s = sStart(), e = sEnd(), v = e - s, r = sRoller() - s;
  const float w = m_pieceWidth;
  m_trackSprite->fSetSize(TruncF(w), TruncF(v.fLength() - 3 * w));
  // The line length is the roller's distance from the start minus two pieces, and its position is
  // start plus half of (roller − (start + one piece)); for example, start (−40,0), piece 20 and
  // roller (0,0) give (−30,0).
  m_lineSprite->fSetSize(TruncF(w), TruncF(r.fLength() - 2 * w));
  m_startCapSprite->transform->fSetPos(s + m_direction * (w + 2));
  m_endCapSprite->transform->fSetPos(e - m_direction * (w + 2));
  m_trackSprite->transform->fSetPos(s.x + v.x / 2, s.y + v.y / 2, 0);
  m_lineSprite->transform->fSetPos(s + (sRoller() - (s + m_direction * w)) / 2.0f);
  for (QC_SPRITE* sprite : {m_startCapSprite.get(), m_endCapSprite.get(), m_trackSprite.get(), m_lineSprite.get()})
    sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  const float a = fGetTrackAngle();
  for (QS_TRANSFORM3* t : {m_decTransform.get(), m_incTransform.get(), m_rollerTransform.get(),
                           m_startCapSprite->transform, m_endCapSprite->transform, m_trackSprite->transform,
                           m_lineSprite->transform})
    t->fSetRotation(a);
  m_trackSprite->transform->fSetRotation(a + PI / 2);
  // The track and the line take opposite quarter turns from the shared angle.
  m_lineSprite->transform->fSetRotation(a - PI / 2);
}

}  // namespace QEL
