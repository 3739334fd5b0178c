/*
 * Builds a scroll bar out of six sprites cut from a texture strip of twelve equal pieces: a
 * decrement button, an increment button, a roller, two end caps and a tiled track. The constructor
 * makes three child transforms, each with a circular hit shape, and then calls fInit. fInit
 * creates the sprites, sizes them from the hit radius and the distance between the two button
 * anchors, picks each sprite's strip piece, and places and turns them along the anchor line.
 * OnRender draws the sprites and then, when a render context exists, overlays debug markers on the
 * three hit shapes.
 */
#include "framework/gui/QSCROLLBAR.h"

#include <cmath>

#include "_src/QCOLOR.h"
#include "framework/gui/QGUI_PARTS.h"
#include "platform/QRENDER.h"

namespace QEL {

namespace {
// Radius of each element's circular hit shape; fInit derives the sprite side from it (2 × 15 =
// 30).
constexpr float RADIUS = 15;
// Number of equal columns the texture strip is cut into.
constexpr int PIECES = 12;
// Point size of the debug markers drawn by OnRender.
constexpr float MARKER_SIZE = 5;
}  // namespace

QC_GUI_SCROLL_BAR12::QC_GUI_SCROLL_BAR12(int id, QS_TEXTURE* texture) : QC_GUI_OBJECT(id) {
  // Each element transform is parented to the widget's transform, so moving the widget carries the
  // buttons and roller with it.
  for (auto* t : {&m_decTransform, &m_incTransform, &m_rollerTransform}) {
    *t = std::make_unique<QS_TRANSFORM3>();
    (*t)->fSetParent(m_transform.get());
  }
  m_decShape = std::make_unique<QC_UI>(UI_CIRCLE, m_decTransform.get(), RADIUS, 0.0f, 0.0f, nullptr);
  m_incShape = std::make_unique<QC_UI>(UI_CIRCLE, m_incTransform.get(), RADIUS, 0.0f, 0.0f, nullptr);
  m_rollerShape = std::make_unique<QC_UI>(UI_CIRCLE, m_rollerTransform.get(), RADIUS, 0.0f, 0.0f, nullptr);
  // The sprites attach to the transforms made above, so fInit must run after they exist.
  fInit(texture);
}

// The texture stored by fInit is returned to the loader here.
QC_GUI_SCROLL_BAR12::~QC_GUI_SCROLL_BAR12() { fGuiReleaseTexture(m_texture); }

void QC_GUI_SCROLL_BAR12::fInit(QS_TEXTURE* texture) {
  m_texture = texture;
  m_decSprite = std::make_unique<QC_SPRITE>(texture, m_decTransform.get());
  m_incSprite = std::make_unique<QC_SPRITE>(texture, m_incTransform.get());
  m_rollerSprite = std::make_unique<QC_SPRITE>(texture, m_rollerTransform.get());
  for (auto* s : {&m_startCapSprite, &m_endCapSprite, &m_trackSprite}) {
    *s = std::make_unique<QC_SPRITE>(texture, nullptr);
    (*s)->transform->fSetParent(m_transform.get());
  }
  // The anchors are the decrement and increment transforms' positions; fInit reads them but does
  // not set them.
  const QS_VECTOR2 s = m_decTransform->fGetPosPoint(), e = m_incTransform->fGetPosPoint();
  const float r = m_decShape->fGetRadius();
  const float d = 2 * r;
  const QS_VECTOR2 v = e - s;
  const float side = static_cast<float>(static_cast<int>(d));
  // The track gets the anchor distance minus three diameters, truncated to whole pixels; for
  // example, anchors 150 apart with radius 15 give 150 − 90 = 60.
  const float length = static_cast<float>(static_cast<int>(v.fLength() - 3 * d));
  for (QC_SPRITE* sprite :
       {m_decSprite.get(), m_incSprite.get(), m_rollerSprite.get(), m_startCapSprite.get(), m_endCapSprite.get()}) {
    sprite->fSetSize(side, side);
    sprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  }
  m_trackSprite->fSetSize(static_cast<float>(static_cast<int>(m_trackSprite->fGetWidth()) / 6), length);
  // Each element's frame is its base piece plus its state, with bases 0, 3 and 6 for decrement,
  // increment and roller.
  m_decSprite->fSetFrame(PIECES, 1, m_decState);
  m_incSprite->fSetFrame(PIECES, 1, 3 + m_incState);
  m_rollerSprite->fSetFrame(PIECES, 1, 6 + m_rollerState);
  m_startCapSprite->fSetFrame(PIECES, 1, 9);
  m_endCapSprite->fSetFrame(PIECES, 1, 11);
  // Across the track: pieces 10 and 11, from 5/6 of the strip to its end.
  m_trackSprite->fTile();
  m_trackSprite->fShiftTexels(0.8333333f, 0);
  m_trackSprite->fSetSize(side, length);
  m_trackSprite->fCalculateHotSpot(QETEC::CENTER, 0, 0);

  m_startCapSprite->transform->fSetPos(s.x + m_offset.x, s.y + m_offset.y, 0);
  // The end cap sits one diameter back from the increment anchor along m_direction.
  m_endCapSprite->transform->fSetPos(e.x - 2 * r * m_direction.x, e.y - 2 * r * m_direction.y, 0);
  m_trackSprite->transform->fSetPos(s.x + v.x / 2, s.y + v.y / 2, 0);

  const double dx = m_direction.x;
  // The angle is acos of the direction's x when the end lies at a larger y than the start;
  // otherwise it is acos(−x) plus roughly a half turn.
  const float a = static_cast<float>(e.y > s.y ? std::acos(dx) : std::acos(-dx) + 3.14);
  for (QS_TRANSFORM3* t : {m_trackSprite->transform, m_endCapSprite->transform, m_startCapSprite->transform,
                           m_rollerTransform.get(), m_incTransform.get(), m_decTransform.get()})
    t->fSetRotation(a);
  // The track sprite runs along its height, so it takes a further quarter turn back from the
  // shared angle.
  m_trackSprite->transform->fSetRotation(a - 1.57f);
}

void QC_GUI_SCROLL_BAR12::OnRender() {
  // The sprites are drawn first so that the debug markers land on top of them.
  for (QC_SPRITE* sprite : {m_startCapSprite.get(), m_endCapSprite.get(), m_trackSprite.get(), m_decSprite.get(),
                            m_incSprite.get(), m_rollerSprite.get()})
    sprite->fRenderInAbsolutePos(false, false, false);
  QC_RENDER* render = QC_RENDER::_context;
  // Without a render context only the sprites are drawn.
  if (!render) return;
  const QS_COLOR red(0xFFFF0000u), green(0xFF00FF00u), blue(0xFF0000FFu);
  for (const QC_UI* shape : {m_decShape.get(), m_rollerShape.get(), m_incShape.get()}) {
    const QS_VECTOR2 p = shape->fGetTransform()->fGetPosPoint();
    const float w = shape->fGetRadius(), h = shape->fGetHeight();
    auto point = [&](float x, float y, const QS_COLOR& c) {
      render->fRenderPoint(static_cast<int>(x), static_cast<int>(y), c, MARKER_SIZE);
    };
    point(p.x, p.y, red);
    // The hit radius and the shape's height serve as the marker box's width and height, so each
    // corner lies half of each away from the red centre.
    point(p.x + w / 2, p.y + h / 2, green);
    point(p.x + w / 2, p.y - h / 2, green);
    point(p.x - w / 2, p.y + h / 2, blue);
    point(p.x - w / 2, p.y - h / 2, blue);
  }
}

}  // namespace QEL
