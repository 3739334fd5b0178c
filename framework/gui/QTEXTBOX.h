#pragma once
// An editable text field of the widget tree: a background, a line of text in a bitmap font and a caret
// that blinks while the box has the focus. A click places the caret; the arrows, Backspace, Delete and
// typed characters edit the text. How many characters it takes follows from its width, counted in
// fixed cells of the font's line height plus the letter offset.
#include <memory>
#include <string>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/gui/QGUI_INPUT.h"
#include "framework/gui/QGUI_OBJECT.h"
#include "framework/gui/QUI.h"

namespace pugi {
class xml_node;
}

namespace QEL {

struct QS_TEXTURE;

class QC_GUI_TEXTBOX : public QC_GUI_OBJECT {
 public:
  struct INSERT_CURSOR {
    bool visible = true;
    int position = 0;  // the text index the caret stands before
    float timer = 0;
  };

  // Builds and owns its font from the description over the page texture.
  QC_GUI_TEXTBOX(int id, const pugi::xml_node& fontDescription, QS_TEXTURE* fontTexture, QS_TEXTURE* background);
  // The font is the caller's.
  QC_GUI_TEXTBOX(int id, QC_FONT* font, QS_TEXTURE* background);
  // No font (it draws nothing) on the renderer's default texture.
  explicit QC_GUI_TEXTBOX(int id);

  // Blinks the caret, takes clicks (7 on a press inside, 8 on a release inside while focused) and,
  // while focused, edits the text.
  GUI_MESSAGE* OnUpdate() override;
  void OnRender() override;
  // 0 keeps a side; the hit shape keeps its first size and text beyond the new limit stays.
  void fSetSize(int width, int height) override;
  float fGetWidth() const override { return m_background->fGetWidth(); }
  float fGetHeight() const override { return m_background->fGetHeight(); }

  // One character per byte, the limit not applied.
  void fSetText(const char* text);
  const std::wstring& fGetText() const { return m_text; }
  // UTF-8 in one buffer shared by every text box, replaced by the next call of any box; null for an
  // empty text.
  const char* fGetTextC() const;
  // A copy of the text in one string shared by every text box, replaced by the next call; null for an
  // empty text.
  const std::wstring* fGetTextS() const;
  // Only U+0020 counts.
  void fTrimEndSpaces();
  void fSetIndent(int indent);
  void fSetLetterOffset(int offset);
  void fSetFont(QC_FONT* font);
  // Reloads the font's description from the named resource.
  void fSetFont(const char* name);
  void fSetFontSize(float size);
  QC_FONT* fGetFont() const { return m_font; }
  // 1 and no change when the text is full, else 0.
  int fAddElementBack(wchar_t c);
  int fAddElement(wchar_t c, int index);
  // Backward (Backspace) or forward (Delete) of the caret; 1 when there is nothing to delete.
  int fDelElement(bool backward);
  void fDelAllElement();

  int fGetMaxLength() const { return m_maxLength; }
  int fGetLetterWidth() const { return m_letterWidth; }
  const INSERT_CURSOR& fGetCaret() const { return m_caret; }
  void fSetCaretPosition(int position);
  const QC_UI* fGetHitShape() const { return m_hit.get(); }
  QC_SPRITE* fGetBackground() const { return m_background.get(); }

 private:
  void sInit(QC_FONT* font, QS_TEXTURE* background);
  void sUpdateMaxLength();
  // Width of one character cell, never below 1.
  int sCell() const;
  void sClampCaret();
  void sEdit();

  std::wstring m_text;
  QC_FONT* m_font = nullptr;
  std::unique_ptr<QC_SPRITE> m_background;
  std::unique_ptr<QC_UI> m_hit;
  int m_width = 0;
  int m_height = 0;
  int m_letterWidth = 1;
  int m_letterOffset = 0;
  int m_maxLength = 0;
  int m_indent = 20;
  QS_MOUSE_POINTERS m_mouse;
  INSERT_CURSOR m_caret;
  std::unique_ptr<QC_FONT> m_ownFont;
};

}  // namespace QEL
