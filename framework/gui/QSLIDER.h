#pragma once
// Sliders: a straight track from a start to an end with three round elements, the decrement button on
// the start, the increment button on the end and a roller travelling between them. The value lies in
// [min, max]; dragging the roller sets it in whole steps, a click on a button moves it one step.
// QC_BASESLIDER holds the geometry, the value and the mouse handling and draws nothing;
// QC_GUI_SLIDER12 and QC_GUI_SLIDER13 draw it from strips of twelve and thirteen pieces.
#include <memory>

#include "_src/QETEC.h"
#include "_src/QVECTOR.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_INPUT.h"
#include "framework/gui/QGUI_OBJECT.h"
#include "framework/gui/QUI.h"

namespace QEL {

struct QS_COLOR;
struct QS_TEXTURE;

class QC_BASESLIDER : public QC_GUI_OBJECT {
 public:
  // Range 0 to 100, step 1, value 0, radius 15, track from (-50, 0) to (50, 0) in the slider's space.
  QC_BASESLIDER(int id, float elementWidth, float buttonDistance);
  // The points are in the parent's space; the slider's own transform goes to their midpoint and the
  // buttons sit half an element inside them.
  QC_BASESLIDER(int id, QS_VECTOR2 start, QS_VECTOR2 end, float elementWidth, float radius, float buttonDistance,
                float min, float max, float step, float value);
  ~QC_BASESLIDER() override;

  // Enter (3) and leave (4) of one element per call inside the focus region, else the drag step (10);
  // leaving the region while dragging puts the roller on the value (10).
  GUI_MESSAGE* OnMouseMove() override;
  // A left press on a hovered element inside the focus region: 7.
  GUI_MESSAGE* OnKeyDown() override;
  // A left release anywhere ends a press: a button steps the value, the roller settles; 10.
  GUI_MESSAGE* OnKeyUp() override;

  // Track start and end in the slider's own space.
  void fSetPos(QS_VECTOR2 start, QS_VECTOR2 end);
  using QC_GUI_OBJECT::fSetPos;
  // The value is clamped into the new range. An empty range puts the roller on the start of travel.
  void fSetMinMax(float min, float max);
  // Clamps (max first, then min) and moves the roller to the value's place; no snapping.
  void fSetValue(float value);
  float fGetValue() const { return m_value; }
  void fStep(int n) { fSetValue(m_value + m_step * static_cast<float>(n)); }
  float fGetMin() const { return m_min; }
  float fGetMax() const { return m_max; }
  // Roller travel per unit of value.
  float fGetTravelPerValue() const { return m_stepSize; }
  void fSetRadius(float radius);
  float fGetRadius() const { return m_decShape->fGetRadius(); }
  // From the outer edge of one button to the outer edge of the other.
  float fGetLenght() const;
  float fGetElemWidth() const { return m_elementWidth; }
  // Whether the mouse lies in the ellipse around the stored start and end points.
  bool fABB() const;
  void CheckMouseOverElement(QETEC::BTNSTATE* state, QC_UI* shape);
  void MoveRoller();
  // Moves both points half an element inward, puts the slider's transform on their midpoint and makes
  // them relative to it.
  void correctPosition(QS_VECTOR2* start, QS_VECTOR2* end, float width);
  void fDebugRender();
  void fDrawCircle(int x, int y, int radius, int size, const QS_COLOR& colour);

  QETEC::BTNSTATE fGetDecState() const { return m_decState; }
  QETEC::BTNSTATE fGetIncState() const { return m_incState; }
  QETEC::BTNSTATE fGetRollerState() const { return m_rollerState; }
  bool fIsPressed() const { return m_pressed; }
  QS_TRANSFORM3* fGetDecTransform() const { return m_decTransform.get(); }
  QS_TRANSFORM3* fGetIncTransform() const { return m_incTransform.get(); }
  QS_TRANSFORM3* fGetRollerTransform() const { return m_rollerTransform.get(); }
  QS_VECTOR2 fGetStartPoint() const { return m_startPoint; }
  QS_VECTOR2 fGetEndPoint() const { return m_endPoint; }
  QS_VECTOR2 fGetDirection() const { return m_direction; }
  QS_POINT fGetBoxMin() const { return m_boxMin; }
  QS_POINT fGetBoxMax() const { return m_boxMax; }

 protected:
  QS_VECTOR2 sStart() const { return m_decTransform->fGetPosPoint(); }
  QS_VECTOR2 sEnd() const { return m_incTransform->fGetPosPoint(); }
  QS_VECTOR2 sRoller() const { return m_rollerTransform->fGetPosPoint(); }
  float sMouseX() const { return m_mouse.x ? static_cast<float>(*m_mouse.x) : 0.0f; }
  float sMouseY() const { return m_mouse.y ? static_cast<float>(*m_mouse.y) : 0.0f; }

  float m_buttonOffset = 0;
  float m_min = 0;
  float m_max = 100;
  float m_step = 1;
  float m_value = 0;
  QS_VECTOR2 m_startPoint;
  QS_VECTOR2 m_endPoint;
  QS_MOUSE_POINTERS m_mouse;
  float m_elementWidth = 0;
  QETEC::BTNSTATE m_decState = QETEC::BTNSTATE_NORMAL;
  QETEC::BTNSTATE m_incState = QETEC::BTNSTATE_NORMAL;
  QETEC::BTNSTATE m_rollerState = QETEC::BTNSTATE_NORMAL;
  bool m_pressed = false;
  QS_POINT m_boxMin;
  QS_POINT m_boxMax;
  QS_VECTOR2 m_unitStep;
  QS_VECTOR2 m_offset;
  QS_VECTOR2 m_direction;
  std::unique_ptr<QS_TRANSFORM3> m_decTransform;
  std::unique_ptr<QS_TRANSFORM3> m_incTransform;
  std::unique_ptr<QS_TRANSFORM3> m_rollerTransform;
  std::unique_ptr<QC_UI> m_decShape;
  std::unique_ptr<QC_UI> m_incShape;
  std::unique_ptr<QC_UI> m_rollerShape;

 private:
  float m_stepSize = 0;  // travel per unit of value
  void sMakeElements(float radius);
  void sBoundingBox();
};

// What the two drawn sliders share: a strip of equal pieces (three states of each element, two caps, a
// track piece), the caps and the track laid along the track and turned with it.
class QC_PIECE_SLIDER : public QC_BASESLIDER {
 public:
  ~QC_PIECE_SLIDER() override;
  // The turned outline: the track plus half a piece at each end, and the piece height across.
  float fGetWidth() const override;
  float fGetHeight() const override;

  float fGetPieceWidth() const { return m_pieceWidth; }
  float fGetPieceHeight() const { return m_pieceHeight; }
  float fGetTrackLength() const { return m_trackLength; }
  QC_SPRITE* fGetDecSprite() const { return m_decSprite.get(); }
  QC_SPRITE* fGetIncSprite() const { return m_incSprite.get(); }
  QC_SPRITE* fGetRollerSprite() const { return m_rollerSprite.get(); }
  QC_SPRITE* fGetStartCapSprite() const { return m_startCapSprite.get(); }
  QC_SPRITE* fGetEndCapSprite() const { return m_endCapSprite.get(); }
  QC_SPRITE* fGetTrackSprite() const { return m_trackSprite.get(); }
  // Angle of the track from +x toward +y, in (0, 2 pi].
  float fGetTrackAngle() const;

 protected:
  QC_PIECE_SLIDER(int id, int pieces, QS_TEXTURE* texture, float buttonDistance);
  QC_PIECE_SLIDER(int id, int pieces, QS_TEXTURE* texture, QS_VECTOR2 start, QS_VECTOR2 end, float radius,
                  float buttonDistance, float min, float max, float step, float value);

  // Caps and track of the full constructors; `extra` pixels lengthen the track.
  void sPieceGeometry(QS_VECTOR2 start, QS_VECTOR2 end, float buttonDistance, float extra);
  // Builds the six sprites, sizes, frames, places and turns them.
  void sInitPieces(QS_TEXTURE* texture);
  // A sprite with its own transform hanging from the slider's.
  std::unique_ptr<QC_SPRITE> sOwnSprite(QS_TEXTURE* texture);
  // Stretched along its height over the strip, showing piece `piece` across.
  void sTilePiece(QC_SPRITE& sprite, int piece, QETEC::HOT_SPOT spot);
  void sShowFrames();
  void sRenderPieces(QC_SPRITE* between);

  int m_pieces;
  float m_pieceWidth = 0;
  float m_pieceHeight = 0;
  QS_VECTOR2 m_capOffset;
  QS_VECTOR2 m_startCopy;
  QS_VECTOR2 m_startCapPos;
  QS_VECTOR2 m_trackPos;
  QS_VECTOR2 m_endCapPos;
  QS_VECTOR2 m_endCopy;
  float m_trackLength = 0;
  QS_TEXTURE* m_texture = nullptr;
  std::unique_ptr<QC_SPRITE> m_decSprite;
  std::unique_ptr<QC_SPRITE> m_incSprite;
  std::unique_ptr<QC_SPRITE> m_rollerSprite;
  std::unique_ptr<QC_SPRITE> m_startCapSprite;
  std::unique_ptr<QC_SPRITE> m_endCapSprite;
  std::unique_ptr<QC_SPRITE> m_trackSprite;
};

class QC_GUI_SLIDER12 : public QC_PIECE_SLIDER {
 public:
  QC_GUI_SLIDER12(int id, QS_TEXTURE* texture, float buttonDistance);
  QC_GUI_SLIDER12(int id, QS_TEXTURE* texture, QS_VECTOR2 start, QS_VECTOR2 end, float radius, float buttonDistance,
                  float min, float max, float step, float value);
  // Button distance 1.5.
  QC_GUI_SLIDER12(int id, QS_TEXTURE* texture, QS_VECTOR2 start, QS_VECTOR2 end, float radius, float min, float max,
                  float step, float value);

  // The element sprites show their states as of this call.
  GUI_MESSAGE* OnUpdate() override;
  void OnRender() override;
  void fSetPos(QS_VECTOR2 start, QS_VECTOR2 end);
  using QC_GUI_OBJECT::fSetPos;
};

// With a thirteenth piece: the selected line from the start of the roller's travel to the roller,
// refreshed whenever a handler reports something.
class QC_GUI_SLIDER13 : public QC_PIECE_SLIDER {
 public:
  // On the renderer's default texture.
  explicit QC_GUI_SLIDER13(int id);
  QC_GUI_SLIDER13(int id, QS_TEXTURE* texture, float buttonDistance);
  QC_GUI_SLIDER13(int id, QS_TEXTURE* texture, QS_VECTOR2 start, QS_VECTOR2 end, float radius, float buttonDistance,
                  float min, float max, float step, float value);
  ~QC_GUI_SLIDER13() override;

  GUI_MESSAGE* OnKeyUp() override;
  GUI_MESSAGE* OnKeyDown() override;
  GUI_MESSAGE* OnMouseMove() override;
  void OnRender() override;
  void fSetPos(QS_VECTOR2 start, QS_VECTOR2 end);
  using QC_GUI_OBJECT::fSetPos;
  void updateSelectedLine();
  void ProcessMessage(const GUI_MESSAGE* message);

  QC_SPRITE* fGetLineSprite() const { return m_lineSprite.get(); }
  QS_VECTOR2 fGetLinePos() const { return m_linePos; }
  float fGetLineLength() const { return m_lineLength; }

 private:
  void sInitLine();
  QS_VECTOR2 m_linePos;
  float m_lineLength = 0;
  std::unique_ptr<QC_SPRITE> m_lineSprite;
};

}  // namespace QEL
