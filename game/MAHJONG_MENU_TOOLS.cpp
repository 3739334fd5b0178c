/*
 * Helpers the menu screens share: sounds by name, text at whole pixels, text shrunk or wrapped to
 * a width measured letter by letter, pictures released and fetched again, and the profile document
 * read and written. WidestLine feeds SizeToFit, DrawTextWithin and WrapLines. GiveBackPicture and
 * TakeBackPicture pair through the renderer's default texture, which marks a sprite whose picture
 * has been released.
 */
#include "game/MAHJONG_MENU_TOOLS.h"

#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "platform/QRENDER.h"
#include "game/MAHJONG_SOUNDS.h"
#include "game/PLAYER_PROFILE.h"
#include "game/SAFE_FILE.h"

namespace menus {

void Play(const char* name) {
  if (_sounds) _sounds->Play(name);
}

void DrawText(QEL::QC_FONT* font, float x, float y, const std::wstring& text) {
  if (!font) return;
  font->Render(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)), text.c_str());
}

// A newline returns the pen to 0. Zero-width letters add no spacing. The spacing after the last
// letter is not counted: with widths 10 and 12 and spacing 2, the line measures 24.
float WidestLine(const QEL::QC_FONT* font, const std::wstring& text) {
  if (!font) return 0;
  float widest = 0, pen = 0;
  for (const wchar_t c : text) {
    if (c == L'\n') {
      pen = 0;
      continue;
    }
    const int w = font->fGetLetterWidth(static_cast<int>(c));
    if (w == 0) continue;
    widest = std::max(widest, pen + static_cast<float>(w));
    pen += static_cast<float>(w + font->fGetLetterSpacing());
  }
  return widest;
}

float SizeToFit(const QEL::QC_FONT* font, const std::wstring& text, float size, float width) {
  const float widest = WidestLine(font, text);
  // A widest line of 200 in a width of 150 gives 0.75; an empty text keeps `size`.
  return widest * size > width && widest > 0 ? width / widest : size;
}

void DrawTextWithin(QEL::QC_FONT* font, float x, float y, const std::wstring& text, float width) {
  if (!font) return;
  font->fSetSize(SizeToFit(font, text, 1, width));
  DrawText(font, x, y, text);
  font->fSetSize(1);
}

std::wstring WrapLines(const QEL::QC_FONT* font, const std::wstring& text, float width) {
  if (!font) return text;
  const auto fits = [&](const std::wstring& line) { return WidestLine(font, line) <= width; };
  std::wstring out;
  // The `<=` keeps a final empty line after a trailing newline.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring rest = text.substr(start, end - start);
    while (!fits(rest)) {
      // The longest head that fits (one letter at least), then its last break in it.
      size_t head = 1;
      while (head < rest.size() && fits(rest.substr(0, head + 1))) ++head;
      const size_t at = rest.find_last_of(L" /", head - 1);
      size_t cut = head, skip = head;
      if (at != std::wstring::npos && at > 0) {
        // A break at a blank drops the blank; a break at a slash keeps it at the end of the line.
        // A break at position 0 is ignored.
        cut = rest[at] == L'/' ? at + 1 : at;
        skip = at + 1;
      }
      out += rest.substr(0, cut) + L'\n';
      rest.erase(0, skip);
    }
    out += rest;
    if (end == text.size()) break;
    out += L'\n';
    start = end + 1;
  }
  return out;
}

void GiveBackPicture(QEL::QC_SPRITE* sprite) {
  if (!sprite || !QEL::qcGAME || !QEL::qcRENDER) return;
  QEL::QS_TEXTURE* standIn = QEL::qcRENDER->fGetDefaultTexture();
  // Already released, so the image is not freed twice.
  if (sprite->fGetTexture() == standIn) return;
  QEL::qcGAME->fResFreeImage(sprite->fGetTexture());
  sprite->fSetTexture(standIn);
}

void TakeBackPicture(QEL::QC_SPRITE* sprite, const char* picture) {
  // Only a released sprite fetches its picture, so one that holds its picture is left alone.
  if (!sprite || !QEL::qcGAME || !QEL::qcRENDER || sprite->fGetTexture() != QEL::qcRENDER->fGetDefaultTexture()) return;
  sprite->fSetTexture(QEL::qcGAME->fResGetImage(picture));
}

bool ReadProfile(const std::string& path, pugi::xml_document* doc) {
  return !path.empty() && PLAYER_PROFILE::fReadFile(path, doc) == PLAYER_PROFILE::FILE_READ;
}

bool WriteProfile(const std::string& path, const pugi::xml_document& doc) {
  std::string error;
  int cause = 0;
  if (SAFE_FILE::fWrite(path, PLAYER_PROFILE::fDocumentText(doc), &error, &cause)) return true;
  std::fprintf(stderr, "Player profile \"%s\" not written: %s\n", path.c_str(), error.c_str());
  PLAYER_PROFILE::fNotify(PLAYER_PROFILE::NOTICE_NOT_SAVED, path, cause);
  return false;
}

}  // namespace menus
