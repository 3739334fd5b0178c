#pragma once
// The display card of one trophy: its picture standing on the trophies shelf at the place of its id,
// with its localised title and description beside it. A card built with a negative id is concealed:
// it shows "concealed.png" with the same texts.
#include <cstdint>
#include <string>

#include "_src/QVECTOR.h"

namespace QEL {
class QC_FONT;
class QC_LOCALIZATION_MANAGER;
class QC_SPRITE;
}  // namespace QEL
namespace pugi {
class xml_document;
}

class TROPHY {
 public:
  // The table every card takes its texts from; while it is null every key counts as missing.
  static inline QEL::QC_LOCALIZATION_MANAGER* localmngr = nullptr;

  // The card of trophy |id| from the trophy definitions (top-level "trophy" elements).
  TROPHY(int32_t trophy_id, const pugi::xml_document* trophies);
  ~TROPHY();
  TROPHY(const TROPHY&) = delete;
  TROPHY& operator=(const TROPHY&) = delete;

  // Draws the picture, the title with the first font and the description with the second, both in the
  // colours the caller gave them; a missing font's text is not drawn.
  void fRender(QEL::QC_FONT* title_font, QEL::QC_FONT* text_font);
  QEL::QS_VECTOR2 fGetPos() const;
  void fSetPos(float x, float y);

  // The second page of the shelf lies this far right of the first.
  static constexpr float PAGE_DISTANCE = 1425;
  // Where the picture of trophy `id` stands (its bottom centre) on a screen `width` x `height`:
  // two pages of shelves; (-1000, -1000) for an id that has no place.
  static QEL::QS_VECTOR2 PlaceOf(int32_t id, int width, int height);

  QEL::QC_SPRITE* picture = nullptr;
  std::wstring title;
  std::wstring description;
  int32_t id = 0;
};
