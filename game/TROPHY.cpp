/*
 * Builds the display card of one trophy. The constructor makes the id positive, looks for the
 * top-level "trophy" element with that id, loads its picture (or the concealed one for a negative
 * id) anchored at its bottom centre, takes the title and description through the shared
 * localisation table and places the picture with PlaceOf for the current resolution. fRender draws
 * the picture, then the texts to its right, with the description below the title's lines. The card
 * owns its sprite and frees its texture on destruction.
 */
#include "game/TROPHY.h"

#include <climits>
#include <cstring>
#include <pugixml.hpp>

#include "_src/QSTRINGS.h"
#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "game/MAHJONG_CONSTS.h"

using namespace QEL;

namespace {

constexpr float NOWHERE = -1000;
// Texts start this far right of the picture's bottom centre.
constexpr float TEXT_RIGHT = 90;

std::wstring localised(const std::string& key) {
  // The table's text is UTF-8 and is widened here.
  return TOOLS::STRINGS::fUtf8ToWString(TROPHY::localmngr ? TROPHY::localmngr->fGetValue(key.c_str()) : unfound_text);
}

}  // namespace

QS_VECTOR2 TROPHY::PlaceOf(int32_t id, int width, int height) {
  // Example for 1920 x 1080: c0 is 863, c1 is 1189 (960 + 229.6 cut toward zero), and the rows lie
  // at 564, 764 and 964, 200 apart.
  const float c0 = static_cast<float>(width / 2 - 97);
  const float c1 = static_cast<float>(static_cast<int>(static_cast<float>(width / 2) + 229.6f));
  const float r1 = static_cast<float>(height - 516);
  const float r2 = static_cast<float>(height - 316);
  const float r3 = static_cast<float>(height - 116);
  if (id >= 1 && id <= 3) return {c0, r1};
  if (id >= 4 && id <= 8) return {c1, r1};
  if (id == 9) return {c0, r2};
  if (id == 10) return {c1, r2};
  if (id == 11) return {c0, r3};
  if (id == 12) return {c1, r3};
  // Ids 13 to 26 stand on the second page, the same columns shifted PAGE_DISTANCE to the right.
  if (id == 13) return {c0 + PAGE_DISTANCE, r1};
  if (id == 14) return {c1 + PAGE_DISTANCE, r1};
  if (id >= 15 && id <= 17) return {c0 + PAGE_DISTANCE, r2};
  if (id >= 18 && id <= 20) return {c1 + PAGE_DISTANCE, r2};
  if (id >= 21 && id <= 23) return {c0 + PAGE_DISTANCE, r3};
  if (id >= 24 && id <= 26) return {c1 + PAGE_DISTANCE, r3};
  return {NOWHERE, NOWHERE};
}

TROPHY::TROPHY(int32_t trophy_id, const pugi::xml_document* trophies) {
  // The most negative id has no positive twin; it has no place either way.
  id = trophy_id == INT32_MIN ? INT32_MAX : (trophy_id < 0 ? -trophy_id : trophy_id);
  const std::string number = std::to_string(id);
  pugi::xml_node element;
  // Without a document or a matching element, `element` stays empty and its attributes read as
  // empty texts.
  if (trophies)
    element = trophies->find_child([&](const pugi::xml_node& node) {
      // The id is compared as text with its decimal form, so an attribute written as "07" does not
      // match 7.
      return std::strcmp(node.name(), "trophy") == 0 && number == node.attribute("id").value();
    });
  // A concealed card keeps the texts of the id it was made positive to.
  const char* pic = trophy_id < 0 ? "concealed.png" : element.attribute("pic").value();
  picture = new QC_SPRITE(qcGAME->fResGetImage(pic));
  picture->fCalculateHotSpot(QETEC::BOTTOM_CENTER, 0, 0);
  title = localised(element.attribute("title").value());
  // The description key is "tr" followed by the positive id, for example "tr12".
  description = localised("tr" + number);
  const QS_POINT screen = qcGAME->fGetCurrentResolution();
  const QS_VECTOR2 place = PlaceOf(id, screen.x, screen.y);
  picture->fSetPos(place.x, place.y, 0);
}

TROPHY::~TROPHY() {
  // The texture is taken from the sprite, so it must be freed before the sprite is deleted.
  qcGAME->fResFreeImage(picture->fGetTexture());
  delete picture;
}

QS_VECTOR2 TROPHY::fGetPos() const { return picture->fGetPos(); }

void TROPHY::fSetPos(float x, float y) { picture->fSetPos(x, y, 0); }

void TROPHY::fRender(QC_FONT* title_font, QC_FONT* text_font) {
  picture->fRender();
  if (title.empty() && description.empty()) return;
  const QS_VECTOR2 at = fGetPos();
  // Texts start 90 pixels right of the picture's bottom centre, cut to a whole pixel.
  const float x = static_cast<float>(static_cast<int>(at.x + TEXT_RIGHT));
  if (title_font) {
    title_font->fSetHotSpot(QETEC::TOP_LEFT);
    // The title's top edge sits 145 above the picture's bottom.
    title_font->Render(x, static_cast<float>(static_cast<int>(at.y - 165 + 20)), title.c_str());
    title_font->fSetHotSpot(QETEC::CENTER);
  }
  if (text_font) {
    // The description stands below the title's lines, measured in the title font (in the text font
    // when no title font is given).
    const QC_FONT* measure = title_font ? title_font : text_font;
    // Example: a two-line title, a header space of 0.5 and a line height of 30 put the description
    // 2.5 × 30 = 75 below the title's top, so 70 above the picture's bottom.
    const float lines = static_cast<float>(measure->GetLinesCount(title.c_str())) +
                        MAHJONG_CONSTS::GetInstance()->trophies_store_header_text_space;
    text_font->fSetHotSpot(QETEC::TOP_LEFT);
    text_font->Render(x, static_cast<float>(static_cast<int>(at.y - 145 + lines * static_cast<float>(measure->fGetLineHeight()))),
                      description.c_str());
    text_font->fSetHotSpot(QETEC::CENTER);
  }
}
