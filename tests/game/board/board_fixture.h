#pragma once
// Tiles and boards for the board tests: geometry set to the default 48 x 64 tile, no layer offset.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_TILESET.h"

// Sets the process-wide geometry for one test and puts it back afterwards.
class GeometryScope {
 public:
  GeometryScope(int w = 48, int h = 64, int ox = 0, int oy = 0, int rows = 0, int cols = 0)
      : m_saved{_layout_chip_width, _layout_chip_height, _chip_offset_x, _chip_offset_y, _layout_rows, _layout_cols} {
    _layout_chip_width = w, _layout_chip_height = h, _chip_offset_x = ox, _chip_offset_y = oy;
    _layout_rows = rows, _layout_cols = cols;
  }
  ~GeometryScope() {
    _layout_chip_width = m_saved[0], _layout_chip_height = m_saved[1], _chip_offset_x = m_saved[2];
    _chip_offset_y = m_saved[3], _layout_rows = m_saved[4], _layout_cols = m_saved[5];
  }

 private:
  int m_saved[6];
};

// Owns loose tiles made at pixel positions.
struct Tiles {
  std::vector<std::unique_ptr<MAHJONG_CHIP>> owned;
  std::vector<MAHJONG_CHIP*> list;
  MAHJONG_CHIP* add(float x, float y, int layer = 0, int type = 0) {
    owned.push_back(std::make_unique<MAHJONG_CHIP>(nullptr, QEL::QS_VECTOR2(x, y), layer, false, false));
    owned.back()->SetType(type);
    list.push_back(owned.back().get());
    return list.back();
  }
};
