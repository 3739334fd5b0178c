#pragma once
// Small steps the menu screens share: whole-pixel literal text, effects by name, items moved on the
// screen, and the profile file read and written as a document.
#include <string>

namespace QEL {
class QC_FONT;
class QC_SPRITE;
}
namespace pugi {
class xml_document;
}

namespace menus {

// Plays an effect of the sound bank; nothing when the bank is missing.
void Play(const char* name);

// Draws `text` as it stands (never as a format) at the truncated position; nothing without a font.
void DrawText(QEL::QC_FONT* font, float x, float y, const std::wstring& text);

// The width of the widest line of `text` as wide text is drawn at size 1: from the first letter's left
// edge to the last one's right edge, the font's spacing between them.
float WidestLine(const QEL::QC_FONT* font, const std::wstring& text);
// The size at which `font` draws every line of `text` within `width`: `size` itself when they fit
// there, else smaller.
float SizeToFit(const QEL::QC_FONT* font, const std::wstring& text, float size, float width);
// DrawText at size 1, or smaller where a line would be wider than `width`; the font is left at size 1.
void DrawTextWithin(QEL::QC_FONT* font, float x, float y, const std::wstring& text, float width);
// Breaks each line of `text` that `font` draws (at size 1) wider than `width`: after the last blank
// or "/" that keeps it within, or between letters where one word alone is wider. Unchanged without
// a font.
std::wstring WrapLines(const QEL::QC_FONT* font, const std::wstring& text, float width);

// Moves a sprite, button, check box or slider by (dx, dy); nothing for a null pointer.
template <class ITEM>
void MoveBy(ITEM* item, float dx, float dy) {
  if (!item) return;
  const auto at = item->fGetPos();
  if constexpr (requires { item->fSetPos(at.x, at.y, 0.0f); })
    item->fSetPos(at.x + dx, at.y + dy, 0.0f);
  else
    item->fSetPos(at.x + dx, at.y + dy);
}

// A screen's picture given back while no screen shows it: the sprite keeps its place and size and
// holds the renderer's default texture until TakeBackPicture reads `picture` again.
void GiveBackPicture(QEL::QC_SPRITE* sprite);
void TakeBackPicture(QEL::QC_SPRITE* sprite, const char* picture);

// Reads the profile file into `doc`; false (and `doc` empty) when it is missing or does not parse.
bool ReadProfile(const std::string& path, pugi::xml_document* doc);
// Writes `doc` over the profile file in one step, as every save writes it; false when it failed.
bool WriteProfile(const std::string& path, const pugi::xml_document& doc);

}  // namespace menus
