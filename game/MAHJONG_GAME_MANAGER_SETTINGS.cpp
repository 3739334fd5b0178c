// The profile file at start-up, the player's settings applied to the running game, and new players.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <vector>

#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QLOCALIZATION.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "game/BASE_MESSAGE_BOX.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_GAME_MANAGER.h"
#include "game/MAHJONG_MENU_TOOLS.h"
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

// A profile folder as the player is shown it: the home folder written as "~", and a path that would
// take more than three lines of `width` shortened in its middle to "…", its start and its last
// folders kept.
std::wstring sShownFolder(const std::string& folder, const std::string& home, const QC_FONT* font, float width) {
  constexpr size_t LINES = 3;
  std::string shown = folder, root = home;
  while (!root.empty() && root.back() == '/') root.pop_back();
  // Only the home folder itself and what lies in it: "/home/anna" is not in "/home/ann".
  if (!root.empty() && folder.compare(0, root.size(), root) == 0 &&
      (folder.size() == root.size() || folder[root.size()] == '/'))
    shown = "~" + folder.substr(root.size());
  std::vector<std::wstring> parts;
  for (size_t start = 0;;) {
    const size_t slash = shown.find('/', start);
    parts.push_back(pugi::as_wide(shown.substr(start, slash == std::string::npos ? std::string::npos : slash - start)));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const auto joined = [&parts] {
    std::wstring path;
    for (size_t k = 0; k < parts.size(); ++k) path += (k ? L"/" : L"") + parts[k];
    return path;
  };
  const auto lines = [&] {
    const std::wstring wrapped = menus::WrapLines(font, joined(), width);
    return 1 + static_cast<size_t>(std::count(wrapped.begin(), wrapped.end(), L'\n'));
  };
  // Keeps the first two parts ("" and "home" of "/home/...", or "~" and the next) and the last two.
  const std::wstring gap = L"\u2026";
  while (parts.size() >= 5 && lines() > LINES) {
    if (parts[2] != gap)
      parts[2] = gap;
    else if (parts.size() > 5)
      parts.erase(parts.begin() + 3);
    else
      break;
  }
  return joined();
}

// The text key that names why a save failed.
const char* sCauseKey(int error) {
  switch (error) {
    case EACCES: case EPERM: case EROFS: return "profile_cause_denied";
    case ENOSPC: case EDQUOT: return "profile_cause_full";
    default: return "profile_cause_other";
  }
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
  const float width = general_box->TextWidth();
  const size_t slash = notice.path.rfind('/');
  const std::string file = notice.path.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string folder = slash == std::string::npos ? "." : notice.path.substr(0, slash);
  const char* home = std::getenv("HOME");
  const auto localised = [this](const char* key) { return pugi::as_wide(loc_table ? loc_table->fGetValue(key) : key); };
  std::wstring text = localised(notice.kind == PLAYER_PROFILE::NOTICE_KEPT_ASIDE ? "profile_kept" : "profile_not_saved");
  // The file's name, then its folder, each where its "%s" stands.
  for (const std::wstring& part : {pugi::as_wide(file), sShownFolder(folder, home ? home : "", regular_font, width)}) {
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, part);
  }
  if (notice.kind == PLAYER_PROFILE::NOTICE_NOT_SAVED) {
    std::wstring cause = localised(sCauseKey(notice.error));
    const size_t at = cause.find(L"%s");
    if (at != std::wstring::npos) cause.replace(at, 2, pugi::as_wide(std::strerror(notice.error)));
    text += L"\n" + cause;
  }
  text = menus::WrapLines(regular_font, text, width);
  const QS_POINT size = ScreenSize();
  general_box->ShowOK(text, static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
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
          int cause = 0;
          if (templateText.empty() || !SAFE_FILE::fWrite(profile_path, templateText, &error, &cause))
            std::fprintf(stderr, "Player profile \"%s\" holds no player and could not be renewed%s%s\n",
                         profile_path.c_str(), error.empty() ? "" : ": ", error.c_str());
          if (!error.empty()) PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_NOT_SAVED, profile_path, cause);
        }
        break;
      case PLAYER_PROFILE::FILE_MISSING:
        if (templateText.empty()) {
          std::fprintf(stderr, "No \"default_player.xml\": the profile file is made by the first save\n");
        } else {
          std::string error;
          int cause = 0;
          qcFILESYS->fCreateDirectoryAtPath(profile_path.substr(0, profile_path.rfind('/')).c_str());
          if (!SAFE_FILE::fWrite(profile_path, templateText, &error, &cause)) {
            std::fprintf(stderr, "Player profile \"%s\" not made: %s\n", profile_path.c_str(), error.c_str());
            PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_NOT_SAVED, profile_path, cause);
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
