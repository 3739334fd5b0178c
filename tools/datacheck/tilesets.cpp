/*
 * Measures how far a tile sheet's special body stands apart in colour from its normal and bonus
 * bodies. fCheckTileSheet picks the three body frames. fBodyWallColour averages the opaque pixels
 * of each frame's left and bottom wall strips. fColourDistance takes the straight-line distance
 * between two averages in CIE L*a*b*, which it gets from sRGB through fToLab. Each distance below
 * BODY_APART adds a fault line.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datacheck.h"
#include "game/MAHJONG_TILESET.h"

namespace datacheck {
namespace {

// A pixel counts as the body's own when it is nearly opaque: the soft drop shadow around it does not.
constexpr int OPAQUE_ALPHA = 230;

// Decodes an sRGB channel to linear light: values up to 0.04045 of full scale lie on the straight
// segment, higher ones on the 2.4 power curve; 0 gives 0 and 255 gives 1.
double fLinear(double channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Uses a cube root above (6/29)^3, about 0.008856, and a straight line below it, so the slope near
// black stays finite.
double fLabF(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }

// CIE L*a*b* of an sRGB colour (D65 white).
void fToLab(const RGB& c, double lab[3]) {
  const double r = fLinear(c.r), g = fLinear(c.g), b = fLinear(c.b);
  // X and Z are divided by the D65 white's X and Z, so linear white (1, 1, 1) comes out near L*
  // 100, a* 0, b* 0.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  lab[0] = 116 * fLabF(y) - 16;
  lab[1] = 500 * (fLabF(x) - fLabF(y));
  lab[2] = 200 * (fLabF(y) - fLabF(z));
}

// Any frame other than the normal and bonus body is named special; fCheckTileSheet passes only the
// three body frames.
const char* fBodyName(int frame) {
  switch (frame) {
    case TILE_FRAME_BODY: return "normal";
    case TILE_FRAME_BONUS_BODY: return "bonus";
    default: return "special";
  }
}

}  // namespace

double fColourDistance(const RGB& a, const RGB& b) {
  double la[3], lb[3];
  fToLab(a, la);
  fToLab(b, lb);
  return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                   (la[2] - lb[2]) * (la[2] - lb[2]));
}

bool fBodyWallColour(const QEL::QS_IMAGE& sheet, int frame, int layerOffsetX, int layerOffsetY, RGB* colour) {
  const int fw = fTileSheetFrameWidth(sheet.width), fh = fTileSheetFrameHeight(sheet.height);
  // Frames run left to right across TILE_SHEET_COLUMNS, then down: with 9 columns, frame 11 starts
  // at column 2, row 1.
  const int x0 = frame % TILE_SHEET_COLUMNS * fw, y0 = frame / TILE_SHEET_COLUMNS * fh;
  // The wall strips are at least one pixel wide even when a layer offset is 0.
  const int wallX = std::max(1, std::abs(layerOffsetX)), wallY = std::max(1, std::abs(layerOffsetY));
  auto opaque = [&](int x, int y) { return sheet.pixels[(size_t(y0 + y) * sheet.width + x0 + x) * 4 + 3] >= OPAQUE_ALPHA; };
  std::vector<char> wall(size_t(fw) * fh, 0);
  // In each row, the first opaque pixel from the left starts the strip, and the next wallX pixels
  // are taken. Only the opaque ones among them are marked: with wallX 3 and opaque pixels from x 5
  // on, x 5, 6 and 7 are marked.
  for (int y = 0; y < fh; ++y)
    for (int x = 0, taken = 0; x < fw && taken < wallX; ++x)
      if (opaque(x, y) || taken) {
        wall[size_t(y) * fw + x] = opaque(x, y);
        ++taken;
      }
  // The bottom strip is found the same way, upwards in each column, and OR-ed in, so a corner
  // pixel that lies in both strips counts once.
  for (int x = 0; x < fw; ++x)
    for (int y = fh - 1, taken = 0; y >= 0 && taken < wallY; --y)
      if (opaque(x, y) || taken) {
        wall[size_t(y) * fw + x] |= opaque(x, y);
        ++taken;
      }
  // The mean is of the colour channels of the marked pixels only; alpha does not weigh them.
  double sum[3] = {0, 0, 0};
  long count = 0;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      if (!wall[size_t(y) * fw + x]) continue;
      const uint8_t* p = &sheet.pixels[(size_t(y0 + y) * sheet.width + x0 + x) * 4];
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
      ++count;
    }
  if (!count) return false;
  *colour = {sum[0] / count, sum[1] / count, sum[2] / count};
  return true;
}

BODY_CONTRAST fCheckTileSheet(const QEL::QS_IMAGE& sheet, int layerOffsetX, int layerOffsetY) {
  BODY_CONTRAST out;
  // A sheet with fewer pixels than grid cells would give frames zero pixels wide.
  if (sheet.width < TILE_SHEET_COLUMNS || sheet.height < TILE_SHEET_ROWS) {
    out.faults.push_back("the sheet is smaller than its grid");
    return out;
  }
  RGB walls[3];
  const int frames[3] = {TILE_FRAME_BODY, TILE_FRAME_BONUS_BODY, TILE_FRAME_SPECIAL_BODY};
  for (int k = 0; k < 3; ++k)
    if (!fBodyWallColour(sheet, frames[k], layerOffsetX, layerOffsetY, &walls[k]))
      out.faults.push_back(std::string("the ") + fBodyName(frames[k]) + " body (frame " + std::to_string(frames[k]) +
                           ") is empty");
  // Both distances need all three wall colours, so any empty body returns here with both distances
  // left at 0.
  if (!out.faults.empty()) return out;
  out.fromNormal = fColourDistance(walls[2], walls[0]);
  out.fromBonus = fColourDistance(walls[2], walls[1]);
  // k 0 compares with the normal body and k 1 with the bonus body; frames[k] gives the name in the
  // message.
  for (int k = 0; k < 2; ++k) {
    const double distance = k == 0 ? out.fromNormal : out.fromBonus;
    if (distance >= BODY_APART) continue;
    char text[160];
    std::snprintf(text, sizeof text, "the special body's walls are %.1f from the %s body's, less than %.0f: "
                  "a special tile does not stand out", distance, fBodyName(frames[k]), BODY_APART);
    out.faults.push_back(text);
  }
  return out;
}

}  // namespace datacheck
