/*
 * Sends a scripted key press: first the key goes down, then, for a key that is not a system key
 * and that gives exactly one character, that character arrives as typed text.
 */
#include "scripted_keys.h"

#include "platform/QAPP.h"

namespace qel_test {

void pressKey(QEL::QC_INPUT& input, int code) {
  input.fEventKeyDown(code);
  wchar_t typed[QEL::QC_INPUT::TYPED_LENGTH] = {};
  if (!QEL::QC_INPUT::fIsSystemKey(code) &&
      QEL::QC_APP::fGetKeyUnicode(code, input.fGetKeyStates(), typed, QEL::QC_INPUT::TYPED_LENGTH) == 1)
    input.fEventText(typed[0]);
}

}  // namespace qel_test
