/*
 * Implements a list box out of its own parts, all hung from the widget's transform: a panel, a
 * scroller, a selection-bar sprite, an optional font and a hit rectangle on the panel. The
 * scroller's value is the index of the first shown item and may be fractional. fSliderUpdate keeps
 * its range at 0 to the hidden count after changes to the items or the line count. Input goes to
 * the scroller first and only then selects lines. OnRender draws the panel, the bar under the
 * selected line, the visible texts and then the scroller.
 */
#include "framework/gui/QLISTBOX.h"

#include <pugixml.hpp>

#include <algorithm>

#include "_src/QSTRINGS.h"
#include "framework/gui/QGUI_PARTS.h"
#include "platform/QVKEYS.h"

namespace QEL {

namespace {
constexpr int KIND_LISTBOX = 14;
constexpr uint32_t BLACK = 0xFF000000u;
// Static storage, so the pointer fGetItem returns for a bad index stays valid.
const wchar_t EMPTY[] = L"";
}  // namespace

QC_GUI_LISTBOX::QC_GUI_LISTBOX(int id, QS_TEXTURE* barTexture, QS_TEXTURE* panelTexture,
                               QS_TEXTURE* scrollerTexture, pugi::xml_node* fontNode, QS_TEXTURE* fontTexture,
                               float buttonDistance)
    : QC_GUI_OBJECT(id) {
  sBuild(barTexture, panelTexture, scrollerTexture, fontNode, fontTexture, buttonDistance);
}

QC_GUI_LISTBOX::QC_GUI_LISTBOX(int id) : QC_GUI_OBJECT(id) {
  QS_TEXTURE* texture = fGuiDefaultTexture();
  // One texture pointer serves the bar, the panel and the scroller, and no font is made.
  sBuild(texture, texture, texture, nullptr, nullptr, 0);
}

void QC_GUI_LISTBOX::sBuild(QS_TEXTURE* barTexture, QS_TEXTURE* panelTexture, QS_TEXTURE* scrollerTexture,
                            pugi::xml_node* fontNode, QS_TEXTURE* fontTexture, float buttonDistance) {
  m_kind = KIND_LISTBOX;
  m_panel = std::make_unique<QC_GUI_PANEL>(1, panelTexture);
  m_panel->fGetTransform()->fSetParent(m_transform.get());
  // Fixed in place, so a click on the list does not drag the panel away from the list box.
  m_panel->fSetMovable(false);
  if (fontNode) {
    m_font = std::make_unique<QC_FONT>(*fontNode, fontTexture, QC_FONT::OWN_BUFFER);
    m_font->fSetColor(BLACK);
  }
  const float pw = sPanelWidth(), ph = sPanelHeight();
  // Worked example: a panel 90 high with the default 3 lines gives lines of about 30 pixels.
  m_lineHeight = fGuiPixel(ph / static_cast<float>(m_lines));

  m_bar = std::make_unique<QC_SPRITE>(barTexture, nullptr);
  m_bar->transform->fSetParent(m_transform.get());
  m_bar->fCalculateHotSpot(QETEC::CENTER, 0, 0);

  QS_VECTOR2 start(0, ph / 2), end(0, -ph / 2);
  if (fontNode) {
    // Half a scroller piece beyond the panel's edges, top to bottom.
    const float k = static_cast<float>((scrollerTexture ? scrollerTexture->fGetWidth() : 0) / 26);
    start = QS_VECTOR2(0, -(ph / 2 + k));
    end = QS_VECTOR2(0, ph / 2 + k);
  }
  m_scroller = std::make_unique<QC_GUI_SLIDER13>(2, scrollerTexture, start, end, pw / 20, buttonDistance, 0.0f, 0.0f,
                                                 1.0f, 0.0f);
  m_scroller->fGetTransform()->fSetParent(m_transform.get());
  // Built on the panel's transform, so the clickable area follows the panel.
  m_hit = std::make_unique<QC_UI>(UI_RECTANGLE, m_panel->fGetTransform(), pw, ph, 0.0f, nullptr);
  m_focus = false;
  // Distance 0 puts the scroller right against the panel's right edge.
  fSetSliderDistance(0);
}

QC_GUI_LISTBOX::~QC_GUI_LISTBOX() {
  // Only the bar's texture and the font's page are given back here; the parts are then destroyed
  // one by one.
  fGuiReleaseTexture(m_bar->texture);
  if (m_font) fGuiReleaseTexture(m_font->fGetPage());
  m_bar.reset();
  m_hit.reset();
  m_font.reset();
  // The panel and the scroller give their own textures back.
  m_panel.reset();
  m_scroller.reset();
}

void QC_GUI_LISTBOX::fAddItem(const char* text) {
  // A null text is added as an empty item. Each item change re-ranges the scroller.
  m_items.push_back(TOOLS::STRINGS::fUtf8ToWString(text ? text : ""));
  fSliderUpdate();
}

void QC_GUI_LISTBOX::fRemoveItem() {
  if (!m_items.empty()) m_items.pop_back();
  fSliderUpdate();
}

void QC_GUI_LISTBOX::fRemoveItem(int index) {
  // An out-of-range index changes nothing; the selection index is not moved when an item goes.
  if (index < 0 || index >= fGetItemCount()) return;
  m_items.erase(m_items.begin() + index);
  fSliderUpdate();
}

const wchar_t* QC_GUI_LISTBOX::fGetItem() const { return fGetItem(m_selected); }

const wchar_t* QC_GUI_LISTBOX::fGetItem(int index) const {
  return index >= 0 && index < fGetItemCount() ? m_items[static_cast<size_t>(index)].c_str() : EMPTY;
}

void QC_GUI_LISTBOX::fSetCount(int lines) {
  // Lines divide the panel's height: at least one.
  m_lines = std::max(lines, 1);
  m_lineHeight = fGuiPixel(sPanelHeight() / static_cast<float>(m_lines));
  fSliderUpdate();
}

void QC_GUI_LISTBOX::fSetIndent(int divisor) { m_indent = std::max(divisor, 1); }

void QC_GUI_LISTBOX::fSetFontColor(int argb) {
  if (m_font) m_font->fSetColor(static_cast<uint32_t>(argb));
}

void QC_GUI_LISTBOX::fSetSliderDistance(int distance) {
  // Worked example: panel 200 wide, scroller 20 wide and distance 5 give x = 100+10+5 = 115.
  const float x = sPanelWidth() / 2 + m_scroller->fGetWidth() / 2 + static_cast<float>(distance);
  m_scroller->fGetTransform()->fSetPos(x, 0, 0);
}

int QC_GUI_LISTBOX::fGetSliderDistance() const {
  // Undoes the placement in fSetSliderDistance: the scroller's x minus the edge-touching position.
  return fGuiPixel(m_scroller->fGetTransform()->position.x - (sPanelWidth() / 2 + m_scroller->fGetWidth() / 2));
}

void QC_GUI_LISTBOX::fSliderUpdate() {
  // Worked example: 10 items on 3 lines give a range of 0 to 7; with 3 or fewer items the range is
  // 0 to 0.
  const int hidden = fGetItemCount() - m_lines;
  m_scroller->fSetMinMax(0, hidden > 0 ? static_cast<float>(hidden) : 0.0f);
}

void QC_GUI_LISTBOX::fSetSize(int width, int height) {
  m_hit->fSetWidth(static_cast<float>(width));
  m_hit->fSetHeight(static_cast<float>(height));
  // Integer division here, e.g. a height of 100 on 3 lines gives 33.
  m_lineHeight = height / m_lines;
  m_panel->fSetSize(width, height);
  m_scroller->fSetRadius(static_cast<float>(width / m_indent));
  // Worked example: width 200, height 90 and indent 20 give radius 10, a = 90 and b = 45-4 = 41.
  // The track runs inside the panel near its right edge.
  const float a = static_cast<float>(width) / 2 - static_cast<float>(width / m_indent);
  const float b = static_cast<float>(height) / 2 - static_cast<float>(height / m_indent);
  m_scroller->fSetPos(QS_VECTOR2(a, -b), QS_VECTOR2(a, b));
  // The bar is made as high as the font's line only when there is a font.
  if (m_font) m_bar->fSetSize(static_cast<float>(width), static_cast<float>(m_font->fGetLineHeight()));
  m_bar->fCalculateHotSpot(QETEC::CENTER, 0, 0);
  fSliderUpdate();
}

GUI_MESSAGE* QC_GUI_LISTBOX::OnMouseMove() {
  sClearEvent();
  // The scroller's code is passed on as the list box's own event code.
  if (const GUI_MESSAGE* r = m_scroller->OnMouseMove()) m_message.second = r->second;
  m_focus = m_mouse.fOver(*m_hit) || m_scroller->fGetFocus();
  return sResult();
}

GUI_MESSAGE* QC_GUI_LISTBOX::OnKeyDown() {
  sClearEvent();
  if (!m_focus) return nullptr;
  // A key the scroller reports on is not used to select a line.
  if (const GUI_MESSAGE* r = m_scroller->OnKeyDown()) {
    m_message.second = r->second;
    return sResult();
  }
  const QC_INPUT* input = QC_INPUT::_context;
  if (input && input->fGetLastKey() == QVK_LBUTTON && m_mouse.fOver(*m_hit)) {
    const QS_TRANSFORM3 p = m_transform->fGetAbsoluteTransform(false, false, false);
    // A panel lower than its lines gives lines of 0 pixels: count one.
    const float lineHeight = static_cast<float>(std::max(m_lineHeight, 1));
    // The distance of the pointer from the panel's edge at centre minus half the height, in pixels
    // along y.
    const float offset = static_cast<float>(*m_mouse.y) - p.position.y + sPanelHeight() / 2;
    const float line = offset / lineHeight + sFirstShown();
    m_selected = fGuiPixel(std::clamp(line, -1.0f, static_cast<float>(fGetItemCount())));
    // The clamp leaves -1 or the item count at the ends; the unsigned compare sends both to the
    // last item, e.g. index 4 of 5. An empty list gives -1.
    if (static_cast<unsigned>(m_selected) >= static_cast<unsigned>(fGetItemCount())) m_selected = fGetItemCount() - 1;
    // Reported for any click on the panel, even when no item is selected.
    m_message.second = GUI_EVENT_DOWN;
  }
  return sResult();
}

GUI_MESSAGE* QC_GUI_LISTBOX::OnKeyUp() {
  sClearEvent();
  if (!m_focus) return nullptr;
  if (const GUI_MESSAGE* r = m_scroller->OnKeyUp()) {
    m_message.second = r->second;
    return sResult();
  }
  const float n = static_cast<float>(m_lines);
  const int count = fGetItemCount();
  if (fWentUp(QVK_DOWN)) {
    // The selection stops at the last item; an empty list gives -1.
    m_selected = m_selected >= count - 1 ? count - 1 : m_selected + 1;
    // Worked example: on 3 lines with first shown 2, the selection moving to 5 is 3 rows down and
    // scrolls one line. A selection above the view is brought back to the top row.
    if (static_cast<float>(m_selected) - sFirstShown() >= n) m_scroller->fStep(1);
    const float above = static_cast<float>(m_selected) - sFirstShown();
    if (above < 0) m_scroller->fStep(fGuiPixel(above));
    m_scroller->updateSelectedLine();
  } else if (fWentUp(QVK_UP)) {
    m_selected = m_selected <= 0 ? 0 : m_selected - 1;
    // Mirrors the down arrow: scrolls up one line past the top row, and jumps back when the
    // selection is below the view.
    if (static_cast<float>(m_selected) - sFirstShown() < 0) m_scroller->fStep(-1);
    const float below = static_cast<float>(m_selected) - sFirstShown();
    if (below > n - 1) m_scroller->fStep(fGuiPixel(below));
    m_scroller->updateSelectedLine();
  }
  return sResult();
}

void QC_GUI_LISTBOX::OnRender() {
  m_panel->OnRender();
  const float v = sFirstShown();
  const float pw = sPanelWidth(), ph = sPanelHeight();
  const float shown = static_cast<float>(m_selected) - v;
  // The bar is drawn only when the selected line is one of the shown rows.
  if (!m_items.empty() && shown >= 0 && shown <= static_cast<float>(m_lines - 1)) {
    m_bar->transform->fSetPos(0, shown * static_cast<float>(m_lineHeight) - ph / 2 + static_cast<float>(m_lineHeight / 2),
                              0);
    m_bar->fRenderInAbsolutePos(false, false, false);
  }
  if (m_font) {
    const QS_TRANSFORM3 a = m_panel->fGetTransform()->fGetAbsoluteTransform(false, false, false);
    // Worked example: panel 200 wide at x 400 with indent 20 puts texts at 400-(100-10) = 310.
    const float x0 = a.position.x - (pw / 2 - pw / static_cast<float>(m_indent));
    const float y0 =
        a.position.y - (ph / 2 - static_cast<float>(m_lineHeight / 2) + static_cast<float>(m_font->fGetLineHeight() / 2));
    const int first = fGuiPixel(v);
    // Worked example: a first shown of 2.5 on 3 lines draws from fGuiPixel(2.5) to fGuiPixel(5.5),
    // no further than the last item. The fraction moves every row by (i - v) lines for smooth
    // scrolling.
    const int last = std::min(fGuiPixel(v + static_cast<float>(m_lines)), fGetItemCount());
    for (int i = std::max(first, 0); i < last; ++i) {
      const float y = y0 + (static_cast<float>(i) - v) * static_cast<float>(m_lineHeight);
      // Summed as floats: a margin near the int limits must not overflow.
      m_font->Render(static_cast<float>(fGuiPixel(x0)) + static_cast<float>(m_leftMargin),
                     static_cast<float>(fGuiPixel(y)) + static_cast<float>(m_upperMargin),
                     m_items[static_cast<size_t>(i)].c_str());
    }
  }
  // Drawn last, over the panel and the texts.
  m_scroller->OnRender();
}

}  // namespace QEL
