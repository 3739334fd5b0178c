#pragma once
// Renders a TrueType font into one page image and the letter table the engine's bitmap font reads.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fontmaker {

// Straight (not premultiplied) colour.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct Options {
  std::filesystem::path fontFile;
  int pixelSize = 0;
  Rgba fill{255, 255, 255, 255};
  float outlineWidth = 0;  // pixels; 0 draws no outline
  Rgba outline{0, 0, 0, 255};
  // The letter spacing the text will be drawn with (0 or negative). The reader advances by box width +
  // spacing, so every box is widened by -spacing to keep letters at their natural distance.
  int spacing = 0;
  int padding = 2;               // transparent pixels between boxes and around the page's border
  std::vector<char32_t> codes;   // the space is always added
};

// One letter's box on the page. Relative to the pen at the top of the line, the box starts at
// (xoffset, yoffset); xadvance is the font's own advance.
struct Letter {
  char32_t code = 0;
  int x = 0, y = 0, width = 0, height = 0;
  int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
  Rgba at(int x, int y) const;
};

struct Font {
  std::string faceName;
  int pixelSize = 0;
  float outlineWidth = 0;
  int lineHeight = 0;
  int base = 0;                 // baseline below the line's top
  std::vector<Letter> letters;  // ascending by code
  Image page;                   // fill over outline
  Image fillPage;               // the same boxes with the fill alone
};

// Throws std::runtime_error naming the problem: unreadable font, bad settings, a letter the font lacks,
// or more letters than the largest page holds.
Font makeFont(const Options& options);

// The font description: "font" with "info", "common", "pages" and "chars".
std::string describe(const Font& font, const std::string& pageFile);

// Throws std::runtime_error when the file cannot be written.
void savePng(const Image& image, const std::filesystem::path& file);

// Strict UTF-8: malformed, overlong and surrogate sequences throw std::runtime_error.
std::vector<char32_t> decodeUtf8(std::string_view text);

// Latin-1's printable letters (U+0020-U+007E, U+00A0-U+00FF) joined with `extra`, sorted, without
// repeats. Control characters and byte-order marks in `extra` are dropped; a character above U+FFFF
// throws, as the engine's wide text is 16-bit.
std::vector<char32_t> characterSet(const std::vector<char32_t>& extra);

// "AARRGGBB" or "RRGGBB" (opaque), hexadecimal, as the game's colours are written.
Rgba parseColor(std::string_view text);

struct Command {
  Options options;
  std::filesystem::path description, page;
  std::optional<std::filesystem::path> fillPage;
};

// Reads the tool's arguments (without the program name); throws std::runtime_error on a bad one.
Command parseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace fontmaker
