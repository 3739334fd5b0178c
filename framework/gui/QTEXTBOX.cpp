/*
 * Runs an editable text field. sInit builds a centred background sprite and a rectangle hit shape
 * of the same size on the box's transform, then derives the character limit from the width. Each
 * OnUpdate advances the caret's blink and turns left clicks into focus, caret placement and
 * reported events. While the box has the focus, sEdit moves the caret and calls fAddElement and
 * fDelElement. OnRender lays out letters by their real widths, while the limit counts fixed cells;
 * every outside change to the text pulls the caret back into [0, text length].
 */
#include "framework/gui/QTEXTBOX.h"

#include <pugixml.hpp>

#include <algorithm>

#include "_src/QSTRINGS.h"
#include "_src/VORTAN.h"
#include "framework/gui/QGUI_PARTS.h"
#include "platform/QVKEYS.h"

namespace QEL {

namespace {
constexpr int KIND_TEXTBOX = 3;
// The caret shows for the first half second of each one-second cycle of m_caret.timer.
constexpr float BLINK_HALF = 0.5f;
constexpr float BLINK_CYCLE = 1.0f;
constexpr int CARET_SHIFT = 5;
}  // namespace

QC_GUI_TEXTBOX::QC_GUI_TEXTBOX(int id, const pugi::xml_node& fontDescription, QS_TEXTURE* fontTexture,
                               QS_TEXTURE* background)
    : QC_GUI_OBJECT(id), m_ownFont(std::make_unique<QC_FONT>(fontDescription, fontTexture, QC_FONT::OWN_BUFFER)) {
  sInit(m_ownFont.get(), background);
}

QC_GUI_TEXTBOX::QC_GUI_TEXTBOX(int id, QC_FONT* font, QS_TEXTURE* background) : QC_GUI_OBJECT(id) {
  sInit(font, background);
}

QC_GUI_TEXTBOX::QC_GUI_TEXTBOX(int id) : QC_GUI_OBJECT(id) { sInit(nullptr, fGuiDefaultTexture()); }

void QC_GUI_TEXTBOX::sInit(QC_FONT* font, QS_TEXTURE* background) {
  m_kind = KIND_TEXTBOX;
  m_font = font;
  // Without a font the cell width falls back to 1, so the limit can still be divided out.
  m_letterWidth = font ? font->fGetLineHeight() : 1;
  m_background = std::make_unique<QC_SPRITE>(background, m_transform.get());
  m_background->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  m_width = static_cast<int>(m_background->fGetWidth());
  m_height = static_cast<int>(m_background->fGetHeight());
  sUpdateMaxLength();
  m_hit = std::make_unique<QC_UI>(UI_RECTANGLE, m_transform.get(), static_cast<float>(m_width),
                                  static_cast<float>(m_height), 0.0f, nullptr);
}

int QC_GUI_TEXTBOX::sCell() const { return std::max(m_letterWidth + m_letterOffset, 1); }

// Each side loses width / indent as a margin. Example: width 200, indent 20, letter width 18 and
// offset 0 give (200 - 2*10) / 18 = 10 characters.
void QC_GUI_TEXTBOX::sUpdateMaxLength() { m_maxLength = (m_width - 2 * (m_width / m_indent)) / sCell(); }

void QC_GUI_TEXTBOX::sClampCaret() {
  m_caret.position = std::clamp(m_caret.position, 0, static_cast<int>(m_text.size()));
}

void QC_GUI_TEXTBOX::fSetCaretPosition(int position) {
  m_caret.position = position;
  sClampCaret();
}

GUI_MESSAGE* QC_GUI_TEXTBOX::OnUpdate() {
  sClearEvent();
  m_caret.timer += sfDt;
  // Example with sfDt 0.25: at timer 0.25 the caret is visible and at 0.5 and 0.75 it is hidden.
  // At 1.0 the timer resets to 0 and the caret stays hidden for that frame.
  if (m_caret.timer < BLINK_HALF) {
    m_caret.visible = true;
  } else if (m_caret.timer < BLINK_CYCLE) {
    m_caret.visible = false;
  } else {
    m_caret.timer = 0;
    m_caret.visible = false;
  }

  const bool inside = m_mouse.fOver(*m_hit);
  if (inside && fWentDown(QVK_LBUTTON)) {
    m_focus = true;
    const QS_TRANSFORM3 absolute = m_transform->fGetAbsoluteTransform(false, false, false);
    // This is the click's distance in pixels from the box's left edge. Example: a box centred at x
    // 400 with width 200 and a click at 345 give 45; with 18-pixel cells the caret goes to index
    // 2.
    const int fromLeft = fGuiPixel(static_cast<float>(*m_mouse.x) - absolute.position.x + static_cast<float>(m_width / 2));
    m_caret.position = std::clamp(fromLeft / sCell(), 0, static_cast<int>(m_text.size()));
    // Returning here skips editing on the frame the box takes the focus.
    return sReport(GUI_EVENT_DOWN);
  }
  if (inside && fWentUp(QVK_LBUTTON) && m_focus) return sReport(GUI_EVENT_UP);
  // A press outside the hit shape drops the focus, which stops sEdit on later frames.
  if (!inside && fWentDown(QVK_LBUTTON)) m_focus = false;
  if (m_focus) sEdit();
  return nullptr;
}

void QC_GUI_TEXTBOX::sEdit() {
  const QC_INPUT* input = QC_INPUT::_context;
  if (!input) return;
  // Text set from outside may have left the caret beyond the end.
  sClampCaret();
  if (fWentDown(QVK_RIGHT) && m_caret.position < static_cast<int>(m_text.size()) && m_caret.position < m_maxLength)
    ++m_caret.position;
  if (fWentDown(QVK_LEFT) && m_caret.position > 0) --m_caret.position;
  if (fWentDown(QVK_BACK)) fDelElement(true);
  if (fWentDown(QVK_DELETE)) fDelElement(false);
  const int key = input->fGetLastKey();
  const wchar_t typed = input->fGetTypedText()[0];
  // A key that types nothing (a function key) inserts nothing.
  if (static_cast<int>(m_text.size()) < m_maxLength && key != 0 && !QC_INPUT::fIsSystemKey(key) &&
      !fWentDown(QVK_LBUTTON) && !fWentDown(QVK_RBUTTON) && typed != 0) {
    // The caret advances only when the insert succeeded (0); a full text leaves it in place.
    if (fAddElement(typed, m_caret.position) == 0) ++m_caret.position;
  }
}

void QC_GUI_TEXTBOX::OnRender() {
  if (!m_font) return;
  m_background->fRenderInAbsolutePos(false, false, false);
  const QS_TRANSFORM3 absolute = m_transform->fGetAbsoluteTransform(false, false, false);
  // Drawing starts at the box's left edge plus one indent margin, the same margin sUpdateMaxLength
  // subtracts.
  const float x0 = absolute.position.x - static_cast<float>(m_width / 2 - m_width / m_indent);
  const float y = absolute.position.y;
  const QETEC::HOT_SPOT kept = m_font->fGetHotSpot();
  // Letters are placed by their top-left corner. The font's previous hot spot is restored at the
  // end, since the font may be the caller's.
  m_font->fSetHotSpot(QETEC::TOP_LEFT);
  float advance = 0;
  // The caret that stands before letter i is drawn after that letter, over its left edge.
  const auto caretAt = [&](size_t i) {
    if (m_focus && m_caret.visible && m_caret.position == static_cast<int>(i))
      m_font->fRenderLetter('|', static_cast<float>(fGuiPixel(x0 + advance - CARET_SHIFT)),
                            static_cast<float>(fGuiPixel(y)));
  };
  for (size_t i = 0; i < m_text.size(); ++i) {
    const int code = static_cast<int>(m_text[i]);
    m_font->fRenderLetter(code, static_cast<float>(fGuiPixel(x0 + advance)), static_cast<float>(fGuiPixel(y)));
    // caretAt is called before advance grows, so a caret at index i is drawn at letter i's left
    // edge.
    caretAt(i);
    advance += static_cast<float>(m_font->fGetLetterWidth(code) + m_letterOffset);
  }
  // This is the position after the last letter, where the caret stands at the end of the text.
  caretAt(m_text.size());
  m_font->fSetHotSpot(kept);
}

void QC_GUI_TEXTBOX::fSetSize(int width, int height) {
  if (width) m_width = width;
  if (height) m_height = height;
  sUpdateMaxLength();
  m_background->fSetSize(static_cast<float>(m_width), static_cast<float>(m_height));
  m_background->fCalculateHotSpot(QETEC::CENTER, 0, 0);
}

void QC_GUI_TEXTBOX::fSetText(const char* text) {
  m_text = TOOLS::STRINGS::fStringToWString(text ? text : "");
  // A caret that was past the end of the old text is pulled back onto the new end.
  sClampCaret();
}

const char* QC_GUI_TEXTBOX::fGetTextC() const {
  static std::unique_ptr<char[]> shared;
  // The previous result is freed first, so a pointer from an earlier call is invalid after this
  // one.
  shared.reset();
  if (m_text.empty()) return nullptr;
  const std::string utf8 = TOOLS::STRINGS::fWStringToUtf8(m_text);
  shared = std::make_unique<char[]>(utf8.size() + 1);
  std::copy(utf8.begin(), utf8.end(), shared.get());
  shared[utf8.size()] = '\0';
  return shared.get();
}

const std::wstring* QC_GUI_TEXTBOX::fGetTextS() const {
  static std::unique_ptr<std::wstring> shared;
  shared.reset();
  if (m_text.empty()) return nullptr;
  shared = std::make_unique<std::wstring>(m_text);
  return shared.get();
}

void QC_GUI_TEXTBOX::fTrimEndSpaces() {
  while (!m_text.empty() && m_text.back() == L' ') m_text.pop_back();
  sClampCaret();
}

void QC_GUI_TEXTBOX::fSetIndent(int indent) { m_indent = std::max(indent, 1); }

void QC_GUI_TEXTBOX::fSetLetterOffset(int offset) {
  m_letterOffset = offset;
  sUpdateMaxLength();
}

void QC_GUI_TEXTBOX::fSetFont(QC_FONT* font) {
  if (!font) return;
  // A font the box built is destroyed when another font is set; setting that same font again keeps
  // it.
  if (font != m_ownFont.get()) m_ownFont.reset();
  m_font = font;
  // The cell width becomes the new font's line height, so the limit is recomputed.
  m_letterWidth = font->fGetLineHeight();
  sUpdateMaxLength();
}

void QC_GUI_TEXTBOX::fSetFont(const char* name) {
  if (m_font && name) m_font->Load(name);
}

void QC_GUI_TEXTBOX::fSetFontSize(float size) {
  if (m_font) m_font->fSetSize(size);
}

int QC_GUI_TEXTBOX::fAddElementBack(wchar_t c) { return fAddElement(c, static_cast<int>(m_text.size())); }

int QC_GUI_TEXTBOX::fAddElement(wchar_t c, int index) {
  if (static_cast<int>(m_text.size()) >= m_maxLength) return 1;
  index = std::clamp(index, 0, static_cast<int>(m_text.size()));
  m_text.insert(m_text.begin() + index, c);
  return 0;
}

int QC_GUI_TEXTBOX::fDelElement(bool backward) {
  sClampCaret();
  if (backward) {
    if (m_caret.position == 0) return 1;
    // Backspace moves the caret left and removes the letter it now stands before. Example: "abc"
    // with the caret at 2 becomes "ac" with the caret at 1.
    --m_caret.position;
    m_text.erase(m_text.begin() + m_caret.position);
    return 0;
  }
  if (m_text.empty() || m_caret.position >= static_cast<int>(m_text.size())) return 1;
  m_text.erase(m_text.begin() + m_caret.position);
  return 0;
}

void QC_GUI_TEXTBOX::fDelAllElement() {
  m_text.clear();
  m_caret.position = 0;
}

}  // namespace QEL
