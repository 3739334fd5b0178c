/*
 * Shows the splash pictures listed in the loading-screen description, each for a set time, and
 * then a background with the loading percentage drawn in a localized font. The constructor loads
 * every splash that has a real texture and keeps the background's name and the font key for later.
 * fUpdate advances splash_index through a timer, and fRender draws the current splash until
 * fIsDone. Once the splashes are done, fRender loads the backdrop on first need, releasing the
 * splash pictures first. The destructor gives back what remains and clears the resource loader.
 */
#include "game/LOADING_SCREEN.h"

#include <cstdlib>
#include <pugixml.hpp>
#include <string>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_NUMBERS.h"
#include "platform/QFILESYS.h"
#include "platform/QRENDER.h"

using namespace QEL;

namespace {

constexpr const char* DESCRIPTION = "XML/config loading_screen.xml";
constexpr int FONT_SPACING = -3;

// Without a table every key is missing.
const char* lookUp(const QC_LOCALIZATION_MANAGER* texts, const char* key) {
  return texts ? texts->fGetValue(key) : unfound_text;
}

// Integer halving: a 1025 x 768 screen puts the centre at (512, 384).
void centre(QC_SPRITE* sprite) {
  const QS_POINT screen = qcGAME->fGetCurrentResolution();
  sprite->fSetPos(static_cast<float>(screen.x / 2), static_cast<float>(screen.y / 2), 0);
}

}  // namespace

LOADING_SCREEN::LOADING_SCREEN(QC_LOCALIZATION_MANAGER* texts) {
  pugi::xml_document* document = qcGAME->fResGetXmlDocument(DESCRIPTION);
  // Nothing can be shown without the description, so the sound thread is stopped before the
  // process ends with NO_DESCRIPTION_EXIT.
  if (!document) {
    if (QC_GAME::_context) QC_GAME::_context->fStopSoundThread();
    std::exit(NO_DESCRIPTION_EXIT);
  }
  const pugi::xml_node root = document->document_element();
  sInitSplashes(root.child("splashes"));
  // The background and the font come after the splashes: the first frame waits only for what it shows.
  m_texts = texts;
  m_backgroundName = root.child("background").attribute("param").value();
  m_fontKey = root.attribute("font").value();
  // These three fields must be set before this test: with no usable splash, fIsDone is already
  // true and sInitBackdrop reads them at once.
  if (fIsDone()) sInitBackdrop();
  // Text that is not a number reads as 0. Any positive frame time then passes it, and each update
  // moves on by one splash.
  time_per_splash = MAHJONG_CONSTS::ReadNumber(root.attribute("time_per_splash").value());
  percent_pos.by_str(root.attribute("percent_pos").value());
  // Drawn at whole pixels: a position far off the screen is kept near it.
  percent_pos = QS_VECTOR2(fScreenPixels(percent_pos.x), fScreenPixels(percent_pos.y));
  qcGAME->fResFreeXmlDocument(document);
}

void LOADING_SCREEN::sInitSplashes(const pugi::xml_node& list) {
  // Splashes are loose files beside the program, read without the resource loader.
  const std::string folder = qcFILESYS->fGetGameDirectory();
  for (const pugi::xml_node& entry : list.children()) {
    if (entry.type() != pugi::node_element) continue;
    const std::string path = folder + entry.attribute("param").value();
    auto* splash = new QC_SPRITE(path.c_str());
    // A file that failed to load comes back with the renderer's default texture. Dropping it keeps
    // fRender from showing a blank splash and keeps fIsDone's count to real pictures.
    if (splash->fGetTexture() == qcRENDER->fGetDefaultTexture()) {
      delete splash;
      continue;
    }
    centre(splash);
    splashes.push_back(splash);
  }
}

void LOADING_SCREEN::sInitBackdrop() {
  // The splashes have had their time: their pictures go before the background's is read.
  for (QC_SPRITE* splash : splashes) {
    qcRENDER->fTextureRelease(splash->fGetTexture());
    splash->fSetTexture(qcRENDER->fGetDefaultTexture());
  }
  background = new QC_SPRITE(qcGAME->fResGetImage(m_backgroundName.c_str()));
  centre(background);
  sInitFont(m_fontKey.c_str(), m_texts);
}

void LOADING_SCREEN::sInitFont(const char* key, const QC_LOCALIZATION_MANAGER* texts) {
  // Any earlier font goes first, so a missing description leaves font null and fRender draws no
  // percentage.
  delete font;
  font = nullptr;
  pugi::xml_document* description = qcGAME->fResGetXmlDocument(lookUp(texts, key));
  if (!description) return;
  const pugi::xml_node letters = description->child("font");
  if (letters) {
    m_fontPage = qcGAME->fResGetImage(lookUp(texts, "bold_font_stroke_png"));
    font = new QC_FONT(letters, m_fontPage, QC_FONT::OWN_BUFFER);
    font->fSetColor(MAHJONG_CONSTS::GetInstance()->color_title);
    font->fSetLetterSpacing(FONT_SPACING);
    font->fSetHotSpot(QETEC::CENTER);
  }
  qcGAME->fResFreeXmlDocument(description);
}

LOADING_SCREEN::~LOADING_SCREEN() {
  for (QC_SPRITE* splash : splashes) {
    qcRENDER->fTextureRelease(splash->fGetTexture());
    delete splash;
  }
  if (background) qcGAME->fResFreeImage(background->fGetTexture());
  delete background;
  delete font;
  if (m_fontPage) qcGAME->fResFreeImage(m_fontPage);
  qcRESOUCES->fClear();
}

int LOADING_SCREEN::fUpdate() {
  // Capped for everything that reads the frame time later in this update.
  if (sfDt > MAX_FRAME_TIME) sfDt = MAX_FRAME_TIME;
  splash_timer += sfDt;
  // The timer restarts at 0 and drops the overshoot. With 2 seconds per splash and capped steps of
  // 0.13, a splash turns after 16 updates (2.08 s).
  if (splash_timer > time_per_splash) {
    splash_timer = 0;
    ++splash_index;
  }
  return 1;
}

void LOADING_SCREEN::fRender(int percent) {
  if (fIsDone()) {
    if (!background) sInitBackdrop();
    background->fRender();
    // Truncated to whole pixels; "%i%%" prints 42 as "42%".
    if (font)
      font->fRender(static_cast<float>(static_cast<int>(percent_pos.x)),
                    static_cast<float>(static_cast<int>(percent_pos.y)), "%i%%", percent);
    return;
  }
  // fIsDone is false here, so splash_index is below the splash count.
  splashes[splash_index]->fRender();
  m_splashDrawn = true;
}
