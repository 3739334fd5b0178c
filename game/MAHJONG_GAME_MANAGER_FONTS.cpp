// The game's three fonts, named by keys of the strings file.
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "game/MAHJONG_GAME_MANAGER.h"

using namespace QEL;

namespace {

// One font to make: the manager member that receives it, the strings-file keys naming its
// description and its picture, its vertical-centre divisor, its default letter spacing and the key
// of a spacing that may replace it.
struct FONT_ROW {
  QC_FONT* MAHJONG_GAME_MANAGER::*member;
  const char* description;
  const char* picture;
  float divisor;
  int spacing;
  const char* spacingKey;
};

// The stroke font reads the same description as the bold font and differs only in its picture and
// spacing key.
const FONT_ROW FONTS[] = {
    {&MAHJONG_GAME_MANAGER::regular_font, "regular_font_fnt", "regular_font_png", 3.0f, -8, "font_normal_letterspace"},
    {&MAHJONG_GAME_MANAGER::bold_font, "bold_font_fnt", "bold_font_png", 2.0f, -3, "font_bold_letterspace"},
    {&MAHJONG_GAME_MANAGER::stroke_font, "bold_font_fnt", "bold_font_stroke_png", 2.0f, -3,
     "font_bold_stroke_letterspace"},
};

constexpr int BUFFER_SIZE = 600;

}  // namespace

void MAHJONG_GAME_MANAGER::LoadFonts() {
  // Without a strings file every key reads as missing.
  const auto lookUp = [this](const char* key) -> std::string {
    return loc_table ? loc_table->fGetValue(key) : unfound_text;
  };
  for (const FONT_ROW& row : FONTS) {
    QC_FONT*& font = this->*row.member;
    // A font that already exists is kept, so a second call only makes the fonts still missing.
    if (font) continue;
    pugi::xml_document* description = qcGAME ? qcGAME->fResGetXmlDocument(lookUp(row.description)) : nullptr;
    if (description) {
      font = new QC_FONT(description->child("font"), qcGAME->fResGetImage(lookUp(row.picture)), BUFFER_SIZE);
    } else {
      // Screens draw through every font without a test: a font without letters draws nothing.
      font = new QC_FONT(pugi::xml_node(), nullptr, BUFFER_SIZE);
      std::fprintf(stderr, "Font description for \"%s\" missing: its texts are not drawn\n", row.description);
    }
    font->fSetVerticalCenterDivisor(row.divisor);
    font->fSetLetterSpacing(row.spacing);
    const std::string spacing = lookUp(row.spacingKey);
    // The strings file's spacing replaces the row's default only when the key was found; e.g. "-5"
    // sets -5, and a text that is no number reads as 0 through atoi.
    if (spacing != unfound_text && spacing != "not found") font->fSetLetterSpacing(std::atoi(spacing.c_str()));
    font->fSetHotSpot(QETEC::CENTER);
  }
}
