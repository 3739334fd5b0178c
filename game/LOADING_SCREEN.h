#pragma once
// What the player sees while the game loads: splash pictures, each for a fixed time, then a background
// with the loading percentage. Described by "XML/config loading_screen.xml"; without it the process ends
// with exit code 1.
#include <cstdint>
#include <string>
#include <vector>

#include "_src/QVECTOR.h"

namespace QEL {
class QC_FONT;
class QC_LOCALIZATION_MANAGER;
class QC_SPRITE;
struct QS_TEXTURE;
}  // namespace QEL
namespace pugi {
class xml_node;
}

class LOADING_SCREEN {
 public:
  // The frame time an update counts at most, so a slow first load does not skip splashes.
  static constexpr float MAX_FRAME_TIME = 0.13f;
  // Exit code of a start without the description.
  static constexpr int NO_DESCRIPTION_EXIT = 1;

  // `texts` names the font through the "font" key; a missing table reads as one without any key.
  explicit LOADING_SCREEN(QEL::QC_LOCALIZATION_MANAGER* texts);
  // Gives back what it holds and sweeps the resource loader.
  ~LOADING_SCREEN();
  LOADING_SCREEN(const LOADING_SCREEN&) = delete;
  LOADING_SCREEN& operator=(const LOADING_SCREEN&) = delete;

  // Caps the global frame time for the rest of the update and moves the splash timer on; 1.
  int fUpdate();
  void fRender(int percent);
  // Every splash has been shown for its time, or there was none.
  bool fIsDone() const { return splash_index >= static_cast<int32_t>(splashes.size()); }
  // Loading may end once a splash has been drawn: the splash time never holds the title back longer
  // than loading needs.
  bool fMayEnd() const { return fIsDone() || m_splashDrawn; }

  std::vector<QEL::QC_SPRITE*> splashes;
  float time_per_splash = 0;
  float splash_timer = 0;
  QEL::QS_VECTOR2 percent_pos;
  int32_t splash_index = 0;
  QEL::QC_FONT* font = nullptr;
  QEL::QC_SPRITE* background = nullptr;

 private:
  void sInitSplashes(const pugi::xml_node& list);
  // The background and the percentage's font, loaded when the last splash has had its time.
  void sInitBackdrop();
  void sInitFont(const char* key, const QEL::QC_LOCALIZATION_MANAGER* texts);

  QEL::QS_TEXTURE* m_fontPage = nullptr;
  bool m_splashDrawn = false;
  const QEL::QC_LOCALIZATION_MANAGER* m_texts = nullptr;
  std::string m_backgroundName;
  std::string m_fontKey;
};
