#pragma once
// Enumerations shared across the engine.

namespace QEL::QETEC {

// Anchor points of a rectangle, row by row from the top left.
enum HOT_SPOT : int {
  TOP_LEFT = 0,
  TOP_CENTER = 1,
  TOP_RIGHT = 2,
  MIDDLE_LEFT = 3,
  CENTER = 4,
  MIDDLE_RIGHT = 5,
  BOTTOM_LEFT = 6,
  BOTTOM_CENTER = 7,
  BOTTOM_RIGHT = 8,
};

// Texture filter of a draw state.
enum FILTER_TYPE : int {
  FILTER_NONE = 0,  // point sampling, as 1
  FILTER_POINT = 1,
  FILTER_LINEAR = 2,
  FILTER_ANISOTROPIC = 3,
};

// State of a five-frame button or check box; also the frame it shows.
enum BTNSTATE : int {
  BTNSTATE_NORMAL = 0,
  BTNSTATE_OVER = 1,
  BTNSTATE_PRESSED = 2,
  BTNSTATE_SELECTED = 3,  // a check box: checked
  BTNSTATE_INACTIVE = 4,
};

}  // namespace QEL::QETEC
