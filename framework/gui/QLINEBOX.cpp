/*
 * Implements a one-line text box. Both constructors go through init, which builds three things: a
 * background sprite sized to its texture, a typing-area rectangle on a transform hanging from the
 * widget, and a text transform hanging from that area. fSetInputArea sizes and centres the area,
 * then re-applies the alignment, which puts the text transform at the area's left, centre or
 * right. OnKeyDown either gives the focus on a left click or passes the last key to sType, which
 * edits m_text at m_caret. OnUpdate blinks the caret through m_blinkTimer. OnRender draws the
 * background, then the text and caret inside the font's transform.
 */
#include "framework/gui/QLINEBOX.h"

#include <pugixml.hpp>

#include "_src/QCONSTS.h"
#include "_src/VORTAN.h"
#include "platform/QRENDER.h"
#include "platform/QVKEYS.h"

namespace QEL {

namespace {
constexpr int KIND_LINEBOX = 4;
// Drawn as an ordinary letter of the font, 2 pixels left of the pen, so it sits in the gap before
// a letter.
constexpr wchar_t CARET = L'|';
}  // namespace

QC_GUI_LINEBOX::QC_GUI_LINEBOX(int id, QS_TEXTURE* background, QC_FONT* font) : QC_GUI_OBJECT(id) {
  init(background, font);
}

QC_GUI_LINEBOX::QC_GUI_LINEBOX(int id, QS_TEXTURE* background, const pugi::xml_node& fontDescription,
                               QS_TEXTURE* fontTexture)
    : QC_GUI_OBJECT(id), m_ownFont(std::make_unique<QC_FONT>(fontDescription, fontTexture, QC_FONT::OWN_BUFFER)) {
  init(background, m_ownFont.get());
}

QC_GUI_LINEBOX::~QC_GUI_LINEBOX() {
  // Only the background's texture is given back here; a font the box made itself goes with
  // m_ownFont.
  QS_EVENT::fRun(_eResourceRelease, reinterpret_cast<EVENT_VALUE>(m_background->texture));
}

// Order matters: the background must exist before fSetMargin reads its size, and the area and text
// transform must exist before fSetAlignment moves the text.
void QC_GUI_LINEBOX::init(QS_TEXTURE* background, QC_FONT* font) {
  m_kind = KIND_LINEBOX;
  m_font = font;

  m_background = std::make_unique<QC_SPRITE>(background, m_transform.get());
  const float width = static_cast<float>(m_background->textureWidth);
  const float height = static_cast<float>(m_background->textureHeight);
  m_background->fSetSize(width, height);
  m_background->fCalculateHotSpot(QETEC::CENTER, 0, 0);

  // A copy of the widget's placement as it is now, hot point included, hanging from the widget.
  m_areaTransform = std::make_unique<QS_TRANSFORM3>(*m_transform);
  m_areaTransform->fSetParent(m_transform.get());
  // Starts as large as the background; fSetMargin below shrinks it, e.g. a 200x40 background gives
  // a 192x32 area.
  m_area = std::make_unique<QC_UI>(UI_RECTANGLE, m_areaTransform.get(), width, height, 0.0f, nullptr);

  m_textTransform = std::make_unique<QS_TRANSFORM3>();
  m_textTransform->fSetParent(m_areaTransform.get());
  m_mouse = QS_MOUSE_POINTERS();

  fSetCarryBlinkTime(0.5f);
  fSetMargin(4);
  // Stores siMAX, so by default only the area's width limits typing.
  fSetMaxLen(0);
  fSetAlignment(QETEC::MIDDLE_LEFT);
  fSetPermanentFocus(false);
  fClear();
}

void QC_GUI_LINEBOX::fSetInputArea(float left, float top, float right, float bottom) {
  m_marginLeft = left;
  m_marginTop = top;
  m_marginRight = right;
  m_marginBottom = bottom;
  // Worked example: left 10 and right 4 on a background W wide give an area W-14 wide centred at x
  // 3, so its left edge is W/2-10 from the centre and 10 pixels in from the background's left.
  m_area->fSetHeight(m_background->fGetHeight() - top - bottom);
  m_area->fSetWidth(m_background->fGetWidth() - left - right);
  m_areaTransform->position.y = (top - bottom) / 2;
  m_areaTransform->position.x = (left - right) / 2;
  // The text's offset depends on the area's width, so the alignment is placed again for the new
  // size.
  fSetAlignment(m_alignment);
}

void QC_GUI_LINEBOX::fSetAlignment(QETEC::HOT_SPOT alignment) {
  // An out-of-range value is ignored and the previous alignment stays.
  if (alignment < QETEC::TOP_LEFT || alignment > QETEC::BOTTOM_RIGHT) return;
  // Keeps the text half an estimated letter off the area's side; nothing to keep without a font.
  const int n = m_font ? m_font->fGetEstimateWidth() / 2 : 0;
  const float halfWidth = m_area->fGetWidth() / 2;
  // The remainder by 3 picks the column (0 left, 1 centre, 2 right). The row is dropped, so the
  // text always sits on the area's vertical middle.
  switch (alignment % 3) {
    case 0:
      // Worked example: area 192 wide, estimated letter 10 gives n 5 and a text position of -96+5
      // = -91.
      m_textTransform->fSetPos(-halfWidth + static_cast<float>(n), 0, 0);
      m_alignment = QETEC::MIDDLE_LEFT;
      break;
    case 1:
      m_textTransform->fSetPos(0, 0, 0);
      m_alignment = QETEC::CENTER;
      break;
    default:
      m_textTransform->fSetPos(halfWidth - static_cast<float>(n), 0, 0);
      m_alignment = QETEC::MIDDLE_RIGHT;
      break;
  }
}

int QC_GUI_LINEBOX::sTextWidth(const std::wstring& text) const {
  return m_font ? m_font->fGetLineLenPix(text.c_str()) : 0;
}

bool QC_GUI_LINEBOX::sWithinMaxLen(size_t length) const {
  return length <= static_cast<size_t>(static_cast<unsigned int>(m_maxLength));
}

void QC_GUI_LINEBOX::fSetText(const std::wstring& text) {
  // The width check uses the whole text in the font, so a text that is short enough but too wide
  // is still refused.
  if (!sWithinMaxLen(text.size()) || m_area->fGetWidth() < static_cast<float>(sTextWidth(text))) return;
  m_text = text;
  m_caret = 0;
}

void QC_GUI_LINEBOX::fClear() {
  m_text.clear();
  m_caret = 0;
}

void QC_GUI_LINEBOX::fSetMaxLen(int length) { m_maxLength = length == 0 ? siMAX : length; }

bool QC_GUI_LINEBOX::fIsAcceptableSymbol(wchar_t c) const {
  // A letter width of zero or less is taken as a letter the font cannot draw; without a font only
  // the forbidden list decides.
  if (m_font && m_font->fGetLetterWidth(static_cast<int>(c)) <= 0) return false;
  return m_forbidden.find(c) == std::wstring::npos;
}

void QC_GUI_LINEBOX::fSetFont(QC_FONT* font) {
  // Handing back the box's own font keeps it; any other pointer frees it before m_font moves on,
  // so fGetFont never points at a freed own font.
  if (m_ownFont && m_ownFont.get() != font) m_ownFont.reset();
  m_font = font;
}

void QC_GUI_LINEBOX::fSetCarryBlinkTime(float seconds) {
  m_blinkTime = m_blinkTimer = seconds;
  m_caretVisible = true;
}

void QC_GUI_LINEBOX::fSetCarryPosition(int position) {
  const int length = static_cast<int>(m_text.size());
  // Worked example: with text "abc", 7 becomes 3 and -1 becomes 0.
  m_caret = position < 0 ? 0 : position > length ? length : position;
}

void QC_GUI_LINEBOX::resetStateOfCarry() {
  m_blinkTimer = m_blinkTime;
  m_caretVisible = true;
}

GUI_MESSAGE* QC_GUI_LINEBOX::OnKeyDown() {
  sClearEvent();
  if (fWentDown(QVK_LBUTTON)) {
    // Any click decides the focus; the keys of this update are left alone.
    m_focus = m_mouse.fOver(*m_area);
    // Reported on every click inside the area, even when the box already had the focus.
    if (m_focus) sReport(GUI_EVENT_DOWN);
  } else if (m_focus && QC_INPUT::_context) {
    sType(QC_INPUT::_context->fGetLastKey());
  }
  return sResult();
}

void QC_GUI_LINEBOX::sType(int key) {
  // Key 0 leaves the blink alone; any other key shows the caret and restarts its countdown.
  if (key != 0) resetStateOfCarry();
  switch (key) {
    case QVK_BACK:
      // The caret steps back first, so the erased character is the one before the caret. No edit
      // key reports a change; only typed characters report one.
      if (m_caret > 0) m_text.erase(static_cast<size_t>(--m_caret), 1);
      return;
    case QVK_LEFT:
      if (m_caret > 0) --m_caret;
      return;
    case QVK_RIGHT:
      if (m_caret < static_cast<int>(m_text.size())) ++m_caret;
      return;
    case QVK_DELETE:
      if (m_caret < static_cast<int>(m_text.size())) m_text.erase(static_cast<size_t>(m_caret), 1);
      return;
    case QVK_SPACE:
      return;
    default:
      break;
  }
  const wchar_t c = QC_INPUT::_context->fGetTypedText()[0];
  // The character is taken from the typed text, not from the key code; zero means nothing was
  // typed.
  if (c == 0 || c == L'\t' || !sWithinMaxLen(m_text.size() + 1) || QC_INPUT::fIsSystemKey(key) || !fIsAcceptableSymbol(c))
    return;
  // Room for the letter twice over, so the text never reaches the area's edge.
  const int letter = m_font ? m_font->fGetLetterWidth(static_cast<int>(c)) + m_font->fGetLetterSpacing() : 0;
  // Worked example: area 192, text 170 wide and letter 8 plus spacing 2 gives 170+20 = 190 < 192,
  // so the letter is accepted; with text 175 wide the total 195 is refused.
  if (!(m_area->fGetWidth() > static_cast<float>(sTextWidth(m_text) + 2 * letter))) return;
  m_text.insert(static_cast<size_t>(m_caret), 1, c);
  ++m_caret;
  sReport(GUI_EVENT_CHANGED);
}

GUI_MESSAGE* QC_GUI_LINEBOX::OnUpdate() {
  sClearEvent();
  // Unfocused hides the caret. Focused counts the timer down by the frame time and flips the caret
  // once it reaches 0 or below, so a 0.5 s blink toggles about every 0.5 s plus one frame.
  if (!m_focus) {
    m_caretVisible = false;
  } else if (m_blinkTimer > 0) {
    m_blinkTimer -= sfDt;
  } else {
    m_blinkTimer = m_blinkTime;
    m_caretVisible = !m_caretVisible;
  }
  return nullptr;
}

GUI_MESSAGE* QC_GUI_LINEBOX::OnMouseMove() {
  sClearEvent();
  // With permanent focus, every mouse move takes the focus again and reports, whatever the pointer
  // is over.
  if (!m_permanentFocus) return nullptr;
  m_focus = true;
  return sReport(GUI_EVENT_HOLD_FOCUS);
}

void QC_GUI_LINEBOX::OnRender() {
  m_background->fRenderInAbsolutePos(false, false, false);
  if (m_font) renderTextInTransform(m_textTransform.get(), m_alignment, m_caret);
}

void QC_GUI_LINEBOX::renderTextInTransform(QS_TRANSFORM3* transform, QETEC::HOT_SPOT spot, int caret) {
  // The lambda runs inside the font's transform call, so its pen positions are relative to that
  // transform.
  if (m_font) m_font->fRenderInTransform(transform, spot, [&] { renderText(caret); });
}

void QC_GUI_LINEBOX::renderText(int caret) {
  if (!m_font) return;
  // The pen starts at the font's offset for this whole text and then moves letter by letter.
  const float x0 = static_cast<float>(m_font->GetSpeshalOffsetX(m_text.c_str()));
  const float spacing = static_cast<float>(m_font->fGetLetterSpacing());
  const bool showCaret = m_caretVisible;
  float x = 0;
  for (size_t i = 0; i < m_text.size(); ++i) {
    // The caret is drawn at the pen of letter i without moving the pen, so it lands just before
    // that letter.
    if (showCaret && static_cast<int>(i) == caret) m_font->fRenderLetter(CARET, x0 + x - 2, 0);
    // The pen moves by the width that fRenderLetter returns plus the font's spacing.
    x += static_cast<float>(m_font->fRenderLetter(static_cast<int>(m_text[i]), x0 + x, 0)) + spacing;
  }
  // A caret past the last letter, or in an empty text at x0-2, is drawn after the loop.
  if (showCaret && caret == static_cast<int>(m_text.size())) m_font->fRenderLetter(CARET, x0 + x - 2, 0);
}

}  // namespace QEL
