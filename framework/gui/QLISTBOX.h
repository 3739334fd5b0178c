#pragma once
// A list of one-line wide texts shown a few lines at a time on a panel, with a scroller beside it.
// An item is selected by a click on its line or by releasing the up and down arrows while the list box
// has the focus. The panel, scroller, selection bar, font and hit shape are the list box's own parts,
// not children in the tree: it forwards input and drawing to them itself.
#include <memory>
#include <string>
#include <vector>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_INPUT.h"
#include "framework/gui/QGUI_OBJECT.h"
#include "framework/gui/QPANEL.h"
#include "framework/gui/QSLIDER.h"
#include "framework/gui/QUI.h"

namespace pugi {
class xml_node;
}

namespace QEL {

struct QS_TEXTURE;

class QC_GUI_LISTBOX : public QC_GUI_OBJECT {
 public:
  // Kept for whoever made the list box (the GUI description loader keeps the font's name here).
  std::string fontName;

  // Takes over one subscription of each texture. The font is built from the description.
  QC_GUI_LISTBOX(int id, QS_TEXTURE* barTexture, QS_TEXTURE* panelTexture, QS_TEXTURE* scrollerTexture,
                 pugi::xml_node* fontNode, QS_TEXTURE* fontTexture, float buttonDistance);
  // On the renderer's default texture, without a font: it draws no texts.
  explicit QC_GUI_LISTBOX(int id);
  ~QC_GUI_LISTBOX() override;

  // The scroller's code, or 7 for a click on a line.
  GUI_MESSAGE* OnKeyDown() override;
  // The scroller's code; arrow releases move the selection and report nothing.
  GUI_MESSAGE* OnKeyUp() override;
  // The scroller's code; the list box has the focus while the mouse is over its panel or scroller.
  GUI_MESSAGE* OnMouseMove() override;
  void OnRender() override;
  void fSetSize(int width, int height) override;

  // UTF-8.
  void fAddItem(const char* text);
  // The last item.
  void fRemoveItem();
  void fRemoveItem(int index);
  // The selected item's text; empty when the selection names no item.
  const wchar_t* fGetItem() const;
  const wchar_t* fGetItem(int index) const;
  int fGetItemCount() const { return static_cast<int>(m_items.size()); }
  // Leaves the scroller's range and the selection as they are.
  void fClear() { m_items.clear(); }
  // At least one line.
  void fSetCount(int lines);
  int fGetCount() const { return m_lines; }
  // At least 1: the text indent and the scroller's radius are the width divided by it.
  void fSetIndent(int divisor);
  void fSetFontColor(int argb);
  void fSetLeftMargin(int margin) { m_leftMargin = margin; }
  void fSetUpperMargin(int margin) { m_upperMargin = margin; }
  void fSetSliderDistance(int distance);
  int fGetSliderDistance() const;
  // Range 0 to the number of hidden items.
  void fSliderUpdate();

  int fGetSelected() const { return m_selected; }
  void fSetSelected(int index) { m_selected = index; }
  int fGetLineHeight() const { return m_lineHeight; }
  QC_GUI_PANEL* fGetPanel() const { return m_panel.get(); }
  QC_GUI_SLIDER13* fGetScroller() const { return m_scroller.get(); }
  QC_SPRITE* fGetBar() const { return m_bar.get(); }
  QC_FONT* fGetFont() const { return m_font.get(); }
  const QC_UI* fGetHitShape() const { return m_hit.get(); }

 private:
  void sBuild(QS_TEXTURE* barTexture, QS_TEXTURE* panelTexture, QS_TEXTURE* scrollerTexture,
              pugi::xml_node* fontNode, QS_TEXTURE* fontTexture, float buttonDistance);
  float sPanelWidth() const { return m_panel->fGetWidth(); }
  float sPanelHeight() const { return m_panel->fGetHeight(); }
  float sFirstShown() const { return m_scroller->fGetValue(); }

  std::unique_ptr<QC_UI> m_hit;
  QS_MOUSE_POINTERS m_mouse;
  bool m_spare = false;
  int m_lines = 3;
  int m_selected = 0;
  int m_indent = 20;
  int m_lineHeight = 0;
  std::unique_ptr<QC_SPRITE> m_bar;
  std::unique_ptr<QC_GUI_PANEL> m_panel;
  std::unique_ptr<QC_GUI_SLIDER13> m_scroller;
  std::unique_ptr<QC_FONT> m_font;
  std::vector<std::wstring> m_items;
  int m_leftMargin = 0;
  int m_upperMargin = 0;
};

}  // namespace QEL
