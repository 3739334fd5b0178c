// The profile file at start-up, the player's settings applied to the running game, and new players.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/SAFE_FILE.h"
#include "game/SLIDER.h"
#include "platform/QFILESYS.h"
#include "platform/QRENDER.h"

using namespace QEL;

namespace {

// The text of "default_player.xml" as every save writes it; empty when the data lacks it.
std::string sTemplateText() {
  const pugi::xml_document* document = qcGAME ? qcGAME->fResGetXmlDocument("default_player.xml") : nullptr;
  if (!document) return {};
  std::string text = PLAYER_PROFILE::fDocumentText(*document);
  qcGAME->fResFreeXmlDocument(const_cast<pugi::xml_document*>(document));
  return text;
}

// What the options panel's sliders show of a volume: whole percent, never below 8 or above 90.
float sSliderPercent(float volume) { return std::max(std::min(volume, 0.9f), 0.08f) * 100.0f; }

}  // namespace

bool MAHJONG_GAME_MANAGER::UpdateProfileNotice() {
  if (!general_box) return false;
  if (profile_notice_open) {
    if (general_box->fIsShowOK() && general_box->purpose == MSGBOX_PURPOSE_PROFILE_NOTICE) {
      if (general_box->Update() == MSGBOX_CONFIRMED) general_box->Hide();
      return true;
    }
    profile_notice_open = false;
  }
  // One box at a time: the notice waits for any other to be answered, and for the screen to stand
  // still (it holds the screens' updates, and with them any slide or fade that runs).
  if (general_box->fIsShowOK() || general_box->fIsShowYN() || (trophy_box && trophy_box->fIsShowOK()) ||
      (name_box && name_box->fIsShowYN()) || panel_slide.isActive() || page_slide.isActive() ||
      level_page_slide.isActive() || screen_fade.active || next_state != game_state)
    return false;
  const PLAYER_PROFILE::NOTICE notice = PLAYER_PROFILE::fTakeNotice();
  if (notice.kind == PLAYER_PROFILE::NOTICE_NONE) return false;
  if (notice.kind == PLAYER_PROFILE::NOTICE_NOT_SAVED) {
    if (profile_save_failure_told) return false;
    profile_save_failure_told = true;
  }
  // The file's name, then its folder with the home folder written as "~", each where its "%s" stands.
  const size_t slash = notice.path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : notice.path.substr(0, slash);
  const char* home = std::getenv("HOME");
  const std::string homeFolder = home ? home : "";
  if (!homeFolder.empty() && folder.compare(0, homeFolder.size(), homeFolder) == 0 &&
      (folder.size() == homeFolder.size() || folder[homeFolder.size()] == '/'))
    folder = "~" + folder.substr(homeFolder.size());
  const char* key = notice.kind == PLAYER_PROFILE::NOTICE_KEPT_ASIDE ? "profile_kept" : "profile_not_saved";
  std::string text = loc_table ? loc_table->fGetValue(key) : key;
  for (const std::string& part : {notice.path.substr(slash == std::string::npos ? 0 : slash + 1), folder}) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, part);
  }
  const QS_POINT size = ScreenSize();
  general_box->ShowOK(pugi::as_wide(text), static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
  general_box->purpose = MSGBOX_PURPOSE_PROFILE_NOTICE;
  profile_notice_open = true;
  if (_sounds) _sounds->Play("error.ogg");
  return true;
}

void MAHJONG_GAME_MANAGER::CheckPlayer() {
  const std::string templateText = sTemplateText();
  if (!profile_path.empty()) {
    pugi::xml_document existing;
    switch (PLAYER_PROFILE::fReadFile(profile_path, &existing)) {
      case PLAYER_PROFILE::FILE_UNREADABLE:
        // Kept aside under a new name, never deleted: its players can still be rescued by hand.
        PLAYER_PROFILE::fKeepAsideAndRestore(profile_path, templateText);
        break;
      case PLAYER_PROFILE::FILE_READ:
        if (!existing.child("player")) {
          std::string error;
          if (templateText.empty() || !SAFE_FILE::fWrite(profile_path, templateText, &error))
            std::fprintf(stderr, "Player profile \"%s\" holds no player and could not be renewed%s%s\n",
                         profile_path.c_str(), error.empty() ? "" : ": ", error.c_str());
          if (!error.empty()) PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_NOT_SAVED, profile_path);
        }
        break;
      case PLAYER_PROFILE::FILE_MISSING:
        if (templateText.empty()) {
          std::fprintf(stderr, "No \"default_player.xml\": the profile file is made by the first save\n");
        } else {
          std::string error;
          qcFILESYS->fCreateDirectoryAtPath(profile_path.substr(0, profile_path.rfind('/')).c_str());
          if (!SAFE_FILE::fWrite(profile_path, templateText, &error)) {
            std::fprintf(stderr, "Player profile \"%s\" not made: %s\n", profile_path.c_str(), error.c_str());
            PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_NOT_SAVED, profile_path);
          }
        }
        break;
      case PLAYER_PROFILE::FILE_NOT_A_FILE:
        break;  // a folder is neither examined nor replaced
    }
  }
  pack = 1;
  delete profile;
  profile = new PLAYER_PROFILE(profile_path, L"");
  profile->template_xml = templateText;
}

bool MAHJONG_GAME_MANAGER::CustomCursorDrawn() const {
  if (!profile || !profile->custom_cursor || !cursor_sprite) return false;
  const QS_TEXTURE* picture = cursor_sprite->fGetTexture();
  return picture && !(qcRENDER && picture == qcRENDER->fGetDefaultTexture());
}

void MAHJONG_GAME_MANAGER::SetUpSettings() {
  if (!profile) return;
  const MAHJONG_CONSTS* config = MAHJONG_CONSTS::GetInstance();
  // The system pointer goes only where the game's own picture takes its place.
  if (qcGAME) CustomCursorDrawn() ? qcGAME->fCursorHide() : qcGAME->fCursorShow();
  if (profile->custom_cursor) {
    if (cursor_checkbox) cursor_checkbox->fSetState(QETEC::BTNSTATE_SELECTED);
  } else {
    if (cursor_checkbox) cursor_checkbox->fSetState(QETEC::BTNSTATE_NORMAL);
  }
  if (_sounds) _sounds->SetVolume(profile->sound_volume);
  if (sound_slider) sound_slider->fSetPercent(sSliderPercent(profile->sound_volume));
  if (config->music && _music) _music->SetVolume(profile->music_volume);
  if (music_slider) music_slider->fSetPercent(sSliderPercent(profile->music_volume));

  if (!qcGAME) return;
  qcGAME->stretch = true;
  if (qcRENDER && qcRENDER->fIsFullScreen() != profile->full_screen)
    qcGAME->fResolutionChange(qcGAME->resolution.x, qcGAME->resolution.y, profile->full_screen, true);
  if (profile->full_screen) {
    if (fullscreen_checkbox) fullscreen_checkbox->fSetState(QETEC::BTNSTATE_SELECTED);
    bars_left_right = false;
    bars_top_bottom = false;
    const QS_POINT desktop = qcGAME->systemResolution;
    const QS_POINT game = qcGAME->resolution;
    if (desktop.x > 0 && game.x > 0 && game.y > 0 &&
        static_cast<float>(desktop.y) / static_cast<float>(desktop.x) != 0.75f) {
      const float a = static_cast<float>(desktop.x) / static_cast<float>(game.x);
      const float b = static_cast<float>(desktop.y) / static_cast<float>(game.y);
      if (b > a)
        bars_top_bottom = true;
      else
        bars_left_right = true;
    }
  } else if (fullscreen_checkbox) {
    fullscreen_checkbox->fSetState(QETEC::BTNSTATE_NORMAL);
  }
}

void MAHJONG_GAME_MANAGER::AddNewPlayer(const std::wstring& name) {
  if (!profile) return;
  // A name the file already holds is refused by the profile and nothing is written: the existing
  // player is never replaced.
  if (!profile->InitNewPlayer(name)) return;
  profile->SaveToXML(profile_path.c_str());
  SetUpSettings();
}
