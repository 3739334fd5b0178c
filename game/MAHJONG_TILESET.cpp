/*
 * Turns "tiles.xml" into a TILE_SET_FILE and copies its geometry into the process-wide integers
 * the rest of the game reads. The document reader takes every number through fLeadingInt and
 * collects the sets in document order. It then clamps the tile size, layer offsets and grid
 * dimensions, and keeps only the first note in error. The byte reader parses first; when parsing
 * fails it runs the document reader on an empty document, so the caller still gets clamped values
 * along with an error. Geometry reaches the globals only through fApplyGeometry, which writes all
 * eight at once.
 */
#include "game/MAHJONG_TILESET.h"

#include "game/MAHJONG_NUMBERS.h"

#include <algorithm>
#include <pugixml.hpp>

int _layout_chip_width = 48;
int _layout_chip_height = 64;
int _chip_offset_x = 0;
int _chip_offset_y = 0;
int _shadow_offset_x = 0;
int _shadow_offset_y = 0;
int _layout_rows = 0;
int _layout_cols = 0;

namespace {

// Clamps `value` into [low, high]; a value outside becomes a note in `error`.
void fKeepInRange(int& value, int low, int high, const char* what, std::string& error) {
  if (value >= low && value <= high) return;
  // Only the first offending field is named; later ones are still clamped but leave the message
  // alone. For example, sizeX 0 and sizeY 5000 give "tiles.xml: sizeX out of range", with sizeX
  // set to 2 and sizeY to 1024.
  if (error.empty()) error = std::string("tiles.xml: ") + what + " out of range";
  value = std::clamp(value, low, high);
}

}  // namespace

// This is a linear scan, so with duplicate names the earlier set in the file wins.
const TILE_SET_ENTRY* TILE_SET_FILE::fFind(const std::string& name) const {
  for (const TILE_SET_ENTRY& set : sets)
    if (set.name == name) return &set;
  return nullptr;
}

// The reader does not range-check the shadow offsets, so they are copied exactly as read.
void TILE_SET_FILE::fApplyGeometry() const {
  _chip_offset_x = layerOffsetX;
  _chip_offset_y = layerOffsetY;
  _shadow_offset_x = shadowOffsetX;
  _shadow_offset_y = shadowOffsetY;
  _layout_chip_width = sizeX;
  _layout_chip_height = sizeY;
  _layout_rows = rows;
  _layout_cols = columns;
}

TILE_SET_FILE fReadTileSetFile(const pugi::xml_document& document) {
  TILE_SET_FILE file;
  pugi::xml_node tiles = document.child("tiles");
  // pugixml returns an empty attribute from a null node, so this works even when "tiles" or
  // "layout" is absent.
  auto number = [](pugi::xml_node node, const char* name) {
    return fLeadingInt(node.attribute(name).as_string());
  };
  file.layerOffsetX = number(tiles, "layer_offsetX");
  file.layerOffsetY = number(tiles, "layer_offsetY");
  file.shadowOffsetX = number(tiles, "shadow_offsetX");
  file.shadowOffsetY = number(tiles, "shadow_offsetY");
  file.sizeX = number(tiles, "sizeX");
  file.sizeY = number(tiles, "sizeY");
  // "layout" is a top-level sibling of "tiles"; one inside "tiles" is not looked at.
  pugi::xml_node layout = document.child("layout");
  file.rows = number(layout, "rows");
  file.columns = number(layout, "columns");
  for (pugi::xml_node set : tiles.children("set"))
    file.sets.push_back({set.attribute("name").as_string(), set.attribute("pic").as_string(),
                         set.attribute("options_btn").as_string()});

  // This is set before the clamps, and fKeepInRange only writes into an empty error, so a missing
  // "tiles" element is what gets reported.
  if (!tiles) file.error = "tiles.xml: no \"tiles\" element";
  // Every board computation divides by the tile size or its half: it must be at least 2 pixels.
  fKeepInRange(file.sizeX, 2, 1024, "sizeX", file.error);
  fKeepInRange(file.sizeY, 2, 1024, "sizeY", file.error);
  fKeepInRange(file.layerOffsetX, -256, 256, "layer_offsetX", file.error);
  fKeepInRange(file.layerOffsetY, -256, 256, "layer_offsetY", file.error);
  fKeepInRange(file.rows, 0, 1000, "rows", file.error);
  fKeepInRange(file.columns, 0, 1000, "columns", file.error);
  return file;
}

TILE_SET_FILE fReadTileSetFile(const char* data, size_t size) {
  pugi::xml_document document;
  if (!document.load_buffer(data, size)) {
    // The empty document passes through the same clamps, so sizes come back as 2 and offsets and
    // grid as 0. Its range note is then overwritten by the parse message.
    TILE_SET_FILE file = fReadTileSetFile(pugi::xml_document());
    file.error = "tiles.xml: not readable as XML";
    return file;
  }
  return fReadTileSetFile(document);
}
