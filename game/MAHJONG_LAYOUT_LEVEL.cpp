#include "game/MAHJONG_LAYOUT_LEVEL.h"

#include "game/GAME_MENU.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <charconv>
#include <pugixml.hpp>
#include <sstream>

#include "framework/SERVICE/QGAME.h"
#include "framework/SERVICE/QRESOURCES.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/MAHJONG_TILESET.h"
#include "game/SAFE_FILE.h"
#include "platform/QFILESYS.h"

using namespace QEL;

namespace {

const char* const kSuitNames[SUIT_COUNT] = {"digits", "dots", "bamboo", "dragons", "winds", "flowers", "seasons"};

void fNote(LEVEL_FILE& file, const std::string& what) {
  if (file.error.empty()) file.error = what;
}

int fIntAttribute(pugi::xml_node node, const char* name) { return fLeadingInt(node.attribute(name).as_string()); }

// A decimal number; one that is not finite or lies beyond `limit` either way is noted as an error.
double fDecimalAttribute(pugi::xml_node node, const char* name, double limit, LEVEL_FILE& file) {
  const double value = fLeadingDecimal(node.attribute(name).as_string());
  if (!std::isfinite(value) || std::fabs(value) > limit) {
    fNote(file, std::string("\"") + name + "\" out of range");
    return 0;
  }
  return value;
}

LEVEL_TASK fReadTask(pugi::xml_node node, LEVEL_FILE& file) {
  LEVEL_TASK task;
  if (!node) return task;
  task.present = true;
  const float value = static_cast<float>(fDecimalAttribute(node, "val", 1e7, file));
  if (value < 0) fNote(file, "a task value is negative");
  const std::string type = node.attribute("type").as_string();
  if (type == "money") task.type = TASK_MONEY, task.value = static_cast<int>(value);
  else if (type == "moves") task.type = TASK_MOVES, task.value = static_cast<int>(value);
  else if (type == "time") task.type = TASK_TIME, task.value = fTaskSecondsFromMinutes(value);
  return task;
}

}  // namespace

int fTaskSecondsFromMinutes(float value) {
  const double v = value;
  const double whole = std::trunc(v);
  return static_cast<int>(std::trunc(whole * 60 + (v - whole) * 100));
}

int fPackNumberFromName(const std::string& name) {
  std::string base = name.substr(name.find_last_of('/') + 1).substr(0, 100);
  return base.size() > 2 ? fLeadingInt(base.c_str() + 2) : 0;
}

LEVEL_FILE fReadLevelFile(const pugi::xml_document& document) {
  LEVEL_FILE file;
  if (!document.first_child()) {
    file.error = "the file is empty";
    return file;
  }
  pugi::xml_node tiles = document.child("tiles");
  file.hasTiles = static_cast<bool>(tiles);
  if (!tiles) fNote(file, "no \"tiles\" element");

  int marked = 0;
  for (pugi::xml_node node : tiles.children()) {
    if (node.type() != pugi::node_element) continue;
    if (file.tiles.size() == LEVEL_MAX_TILES) {
      fNote(file, "more than " + std::to_string(LEVEL_MAX_TILES) + " tiles");
      break;
    }
    LEVEL_TILE tile;
    tile.posx = fDecimalAttribute(node, "posx", LEVEL_MAX_POSITION, file);
    tile.posy = fDecimalAttribute(node, "posy", LEVEL_MAX_POSITION, file);
    tile.level = fIntAttribute(node, "level");
    if (tile.level < 0 || tile.level > LEVEL_MAX_LAYER) fNote(file, "\"level\" out of range"), tile.level = 0;
    if (!node.attribute("type")) fNote(file, "a tile without a type");
    tile.type = fIntAttribute(node, "type");
    tile.fixed = static_cast<bool>(node.attribute("fixed"));
    tile.bonus = static_cast<bool>(node.attribute("isbonus"));
    tile.special = static_cast<bool>(node.attribute("isspecial"));
    // A tile that is not fixed gets its face from the deal; the editor marks it with its empty-tile type.
    const int highest = tile.fixed ? CHIP_TYPE_COUNT - 1 : CHIP_EMPTY;
    if (tile.type < CHIP_NO_TYPE || tile.type > highest || (tile.fixed && tile.type < 0))
      fNote(file, "\"type\" out of range"), tile.type = CHIP_NO_TYPE;
    marked += tile.special;
    file.tiles.push_back(tile);
  }
  std::string unfinished;
  if (file.tiles.size() % 2) unfinished = "an odd number of tiles (" + std::to_string(file.tiles.size()) + ")";

  // Presence counts, whatever the value; without the element every group is on.
  pugi::xml_node suits = document.child("suits");
  for (int g = 0; g < SUIT_COUNT; ++g) file.suits[g] = !suits || suits.attribute(kSuitNames[g]);

  file.specsTotal = fIntAttribute(tiles, "specsTotal");
  file.tilesDistance = fIntAttribute(tiles, "tilesDistance");
  if (file.specsTotal < 0) fNote(file, "\"specsTotal\" out of range");
  else if (file.specsTotal > marked && unfinished.empty())
    unfinished = "\"specsTotal\" asks for " + std::to_string(file.specsTotal) + " special tiles but " +
                 std::to_string(marked) + " are marked";
  if (file.tilesDistance < 0 || file.tilesDistance > LEVEL_MAX_DISTANCE) fNote(file, "\"tilesDistance\" out of range");

  file.tasks[0] = fReadTask(document.child("extratask1"), file);
  file.tasks[1] = fReadTask(document.child("extratask2"), file);
  file.unfinished = file.error.empty() && !unfinished.empty();
  fNote(file, unfinished);
  return file;
}

LEVEL_FILE fReadLevelFile(const char* data, size_t size) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(data, size);
  if (!parsed) {
    LEVEL_FILE file;
    file.error = std::string("not readable as XML: ") + parsed.description();
    return file;
  }
  return fReadLevelFile(document);
}

namespace {

// Why the resource loader gave no document for a level: no such resource, bytes that cannot be read, or
// bytes that are no XML. The bytes are read again on a record of their own; the loader's stays as it is.
std::string fWhyNoDocument(const std::string& name) {
  const QS_RESOURCE* record = qcRESOUCES ? qcRESOUCES->fGetResource(name.c_str()) : nullptr;
  QC_FILESYS* files = QC_FILESYS::_context;
  if (!record || !files) return "missing";
  QS_RESOURCE bytes;
  bytes.name = record->name;
  bytes.container = record->container;
  bytes.password = record->password;
  if (files->fGetResourceContent(&bytes) != 1) return "cannot be read";
  std::string error = fReadLevelFile(static_cast<const char*>(bytes.value), bytes.size).error;
  files->fReleseResourceContetn(&bytes);
  return error.empty() ? "not loaded as a document" : error;
}

}  // namespace

bool MAHJONG_LAYOUT::LoadFromXML(const std::string& name) {
  // SetUpEffects (board presentation) and the HUD's abilities and bonuses are read by their own parts.
  pugi::xml_document* document = QC_GAME::_context ? QC_GAME::_context->fResGetXmlDocument(name) : nullptr;
  if (!document) {
    m_loadError = fWhyNoDocument(name);
    std::fprintf(stderr, "Level %s: %s\n", name.c_str(), m_loadError.c_str());
    return false;
  }
  bool loaded = LoadFromDocument(*document, name);
  QC_GAME::_context->fResFreeXmlDocument(document);
  return loaded;
}

bool MAHJONG_LAYOUT::LoadFromDocument(const pugi::xml_document& document, const std::string& name,
                                      bool unfinishedToo) {
  LEVEL_FILE file = fReadLevelFile(document);
  m_loadError = file.error;
  if (!file.error.empty() && !(unfinishedToo && file.unfinished)) {
    // One line, and the board stays as it was: the caller refuses the level.
    std::fprintf(stderr, "Level %s: %s\n", name.c_str(), file.error.c_str());
    return false;
  }
  SetUpEffects();
  if (m_hud) m_hud->SetupAbilitiesAndBonuses(m_profile);
  m_pack = fPackNumberFromName(name);

  DeleteTiles();
  const int hw = _layout_chip_width / 2, hh = _layout_chip_height / 2;
  for (const LEVEL_TILE& t : file.tiles) {
    // The origin goes into half-tile units and back, as the editor wrote the places.
    QS_VECTOR2 position(static_cast<float>((t.posx + m_origin.x / hw) * hw),
                        static_cast<float>((t.posy + m_origin.y / hh) * hh));
    auto* tile = new MAHJONG_CHIP(m_face, position, t.level, t.bonus, t.special);
    tile->SetType(t.type);
    tile->SetFixed(t.fixed);
    m_tiles.push_back(tile);
    // The editor stays on its layer when the file is lower; a file without tiles leaves both layers.
    m_editorLayer = std::max(m_editorLayer, t.level);
    m_highestLayer = m_editorLayer;
  }
  fSortChips(1, true);
  fCheckIsFreeForAll();

  m_suits = file.suits;
  m_specialCount = file.specsTotal;
  build_path_tiles_distance = file.tilesDistance;
  for (int n = 0; n < 2; ++n)
    if (file.tasks[n].present && file.tasks[n].type != TASK_NONE)
      m_taskType[n] = file.tasks[n].type, m_taskValue[n] = file.tasks[n].value;
  return true;
}

namespace {

// The shortest text that reads back as the same number, so that saved places load exactly.
std::string fNumberText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

void MAHJONG_LAYOUT::sWriteTiles(pugi::xml_node& tiles) const {
  const double hw = _layout_chip_width / 2, hh = _layout_chip_height / 2;
  for (const MAHJONG_CHIP* chip : m_tiles) {
    pugi::xml_node tile = tiles.append_child("tile");
    // The difference first: places on the half-tile lattice are written as the short fractions they are.
    const QS_VECTOR2 place = chip->GetPos();
    tile.append_attribute("posx") = fNumberText((double(place.x) - double(m_origin.x)) / hw).c_str();
    tile.append_attribute("posy") = fNumberText((double(place.y) - double(m_origin.y)) / hh).c_str();
    tile.append_attribute("level") = chip->GetLevel();
    if (chip->GetIsFixed()) tile.append_attribute("fixed") = "true";
    tile.append_attribute("type") = chip->GetType();
    if (chip->GetIsBonus()) tile.append_attribute("isbonus") = "true";
    if (chip->GetIsSpecial()) tile.append_attribute("isspecial") = "true";
  }
}

bool MAHJONG_LAYOUT::sSaveDocument(const pugi::xml_document& document, const std::string& path) {
  std::ostringstream bytes;
  document.save(bytes, "\t", pugi::format_indent, pugi::encoding_utf8);
  return SAFE_FILE::fWrite(path, bytes.str());
}

bool MAHJONG_LAYOUT::SaveToXML(const std::string& path) const {
  // The editor panel's boxes (special count, background, task texts) belong to the level editor; until it
  // exists the board writes its own values.
  pugi::xml_document document;
  pugi::xml_node tiles = document.append_child("tiles");
  tiles.append_attribute("targetmoves") = m_targetMoves;
  tiles.append_attribute("specsTotal") = m_specialCount;
  tiles.append_attribute("background") = "data/surfaces/bgnd/ Lotus_room.jpg";
  pugi::xml_node suits = document.append_child("suits");
  for (int g = 0; g < SUIT_COUNT; ++g)
    if (m_suits[g]) suits.append_attribute(kSuitNames[g]) = "true";
  sWriteTiles(tiles);
  const char* const taskNames[] = {"", "time", "moves", "money"};
  for (int n = 0; n < 2; ++n) {
    if (m_taskType[n] == TASK_NONE) continue;
    pugi::xml_node task = document.append_child(n == 0 ? "extratask1" : "extratask2");
    // A time task is written back as minutes.seconds.
    double value = m_taskType[n] == TASK_TIME ? m_taskValue[n] / 60 + (m_taskValue[n] % 60) / 100.0 : m_taskValue[n];
    task.append_attribute("val") = value;
    task.append_attribute("type") = taskNames[m_taskType[n]];
  }
  return sSaveDocument(document, path);
}
