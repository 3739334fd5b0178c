#pragma once
// A key press as the platform brings it to the input state: the key goes down, then the character a
// US keyboard types with it arrives as typed text.
#include "platform/QINPUT.h"

namespace qel_test {

void pressKey(QEL::QC_INPUT& input, int code);

}  // namespace qel_test
