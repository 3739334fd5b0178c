#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"
#include "platform/event_recorder.h"
#include "support/scripted_keys.h"

namespace {
using namespace QEL;
using qel_test::FiredEvent;
using qel_test::SlotRecorder;

class InputState : public ::testing::Test {
 protected:
  QC_INPUT input;

  // Pressed and released through the event operations at once: the queue (below) is what spreads such
  // bursts over updates.
  void tap(int code) {
    input.fEventKeyDown(code);
    input.fEventKeyUp(code);
  }
  void updates(int n) {
    for (int i = 0; i < n; ++i) input.fUpdate();
  }
};

TEST_F(InputState, StartsUpAndRegistersItself) {
  EXPECT_EQ(QC_INPUT::_context, &input);
  EXPECT_EQ(_ptMousePos, &input.fGetMouse().position);
  for (int code = 0; code < QC_INPUT::KEY_COUNT; ++code) ASSERT_EQ(input.fKey(code), 0) << code;
  EXPECT_EQ(input.fGetLastKey(), 0);
  EXPECT_EQ(input.fGetTypedText()[0], 0);
  EXPECT_EQ(input.fGetMouse().position, QS_POINT(0, 0));
  EXPECT_EQ(input.fGetMouse().id, -1);
}

TEST(InputLifetime, DestructionClearsTheGlobalPointers) {
  {
    QC_INPUT input;
    ASSERT_EQ(QC_INPUT::_context, &input);
  }
  EXPECT_EQ(QC_INPUT::_context, nullptr);
  EXPECT_EQ(_ptMousePos, nullptr);
}

TEST_F(InputState, PressIsSeenOnceThenHeldThenReleasedOnce) {
  input.fEventKeyDown(QVK_A);
  EXPECT_EQ(input.fKey(QVK_A), 1);
  EXPECT_TRUE(input.fKeyDown(QVK_A));
  updates(1);
  EXPECT_EQ(input.fKey(QVK_A), 2);
  EXPECT_FALSE(input.fKeyDown(QVK_A));
  updates(1);
  EXPECT_EQ(input.fKey(QVK_A), 3);
  input.fEventKeyUp(QVK_A);
  EXPECT_EQ(input.fKey(QVK_A), -1);
  EXPECT_TRUE(input.fKeyUp(QVK_A));
  updates(1);
  EXPECT_EQ(input.fKey(QVK_A), 0);
  EXPECT_FALSE(input.fKeyUp(QVK_A));
}

TEST_F(InputState, ClickAppliedAtOnceShowsOnlyTheRelease) {
  tap(QVK_LBUTTON);
  EXPECT_EQ(input.fKey(QVK_LBUTTON), -1);
  EXPECT_FALSE(input.fKeyDown(QVK_LBUTTON));
  EXPECT_TRUE(input.fKeyUp(QVK_LBUTTON));
  updates(1);
  EXPECT_EQ(input.fKey(QVK_LBUTTON), 0);
}

TEST_F(InputState, ReleaseAndNewPressAppliedAtOnceLoseThePress) {
  input.fEventKeyDown(QVK_RBUTTON);
  updates(3);
  input.fEventKeyUp(QVK_RBUTTON);
  input.fEventKeyDown(QVK_RBUTTON);
  EXPECT_EQ(input.fKey(QVK_RBUTTON), 0);
  updates(1);
  EXPECT_EQ(input.fKey(QVK_RBUTTON), 0);
  input.fEventKeyUp(QVK_RBUTTON);
  EXPECT_EQ(input.fKey(QVK_RBUTTON), -1);
}

TEST_F(InputState, HeldKeyCountsToOneHundredTwentyFiveThenWrapsToTwo) {
  input.fEventKeyDown(QVK_SPACE);
  const std::vector<std::pair<int, int>> expected = {
      {0, 1}, {1, 2}, {123, 124}, {124, 125}, {125, 2}, {126, 3}, {200, 77}, {248, 125}, {249, 2}};
  int done = 0;
  for (const auto& [after, state] : expected) {
    updates(after - done);
    done = after;
    EXPECT_EQ(input.fKey(QVK_SPACE), state) << "after " << after << " updates";
  }
}

TEST_F(InputState, AutoRepeatAddsOneAndWrapsPastOneHundredTwenty) {
  input.fEventKeyDown('B');
  input.fEventKeyDown('B');
  EXPECT_EQ(input.fKey('B'), 2);
  updates(118);
  EXPECT_EQ(input.fKey('B'), 120);
  input.fEventKeyDown('B');
  EXPECT_EQ(input.fKey('B'), 121);
  input.fEventKeyDown('B');
  EXPECT_EQ(input.fKey('B'), 2);
}

TEST_F(InputState, ShiftAlsoDrivesCapsLockWhichNeverAgesUpward) {
  input.fEventKeyDown(QVK_SHIFT);
  EXPECT_EQ(input.fKey(QVK_SHIFT), 1);
  EXPECT_EQ(input.fKey(QVK_CAPITAL), 1);
  updates(3);
  EXPECT_EQ(input.fKey(QVK_SHIFT), 4);
  EXPECT_EQ(input.fKey(QVK_CAPITAL), 1);
  input.fEventKeyDown(QVK_SHIFT);  // auto-repeat of shift starts it over
  EXPECT_EQ(input.fKey(QVK_SHIFT), 1);
  input.fEventKeyUp(QVK_SHIFT);
  EXPECT_EQ(input.fKey(QVK_SHIFT), -1);
  EXPECT_EQ(input.fKey(QVK_CAPITAL), -1);
  updates(1);
  EXPECT_EQ(input.fKey(QVK_SHIFT), 0);
  EXPECT_EQ(input.fKey(QVK_CAPITAL), 0);

  input.fEventKeyDown(QVK_CAPITAL);
  updates(5);
  EXPECT_EQ(input.fKey(QVK_CAPITAL), 1);
}

TEST_F(InputState, LastKeyIsTheLatestDownAndClearsOnUpdate) {
  input.fEventKeyDown(QVK_A);
  input.fEventKeyDown(QVK_MBUTTON);
  input.fEventKeyUp(QVK_MBUTTON);
  EXPECT_EQ(input.fGetLastKey(), QVK_MBUTTON);
  updates(1);
  EXPECT_EQ(input.fGetLastKey(), 0);
}

TEST_F(InputState, KeyEventsFireWithTheCode) {
  SlotRecorder recorder{&_eKeyDown, &_eKeyUp, &_eMove};
  input.fEventKeyDown(QVK_ESCAPE);
  input.fEventKeyDown(QVK_LBUTTON);
  input.fEventKeyUp(QVK_ESCAPE);
  input.fEventKeyUp(QVK_RBUTTON);
  const std::vector<FiredEvent> expected = {
      {&_eKeyDown, 27}, {&_eKeyDown, 1}, {&_eKeyUp, 27}, {&_eKeyUp, 2}};
  EXPECT_EQ(recorder.fired(), expected);
}

TEST_F(InputState, CodesOutsideTheTableAreIgnored) {
  SlotRecorder recorder{&_eKeyDown, &_eKeyUp};
  for (int code : {-1, 256, 100000}) {
    input.fEventKeyDown(code);
    input.fEventKeyUp(code);
    EXPECT_EQ(input.fKey(code), 0) << code;
    EXPECT_FALSE(input.fKeyDown(code));
    EXPECT_FALSE(input.fKeyUp(code));
  }
  EXPECT_TRUE(recorder.fired().empty());
  EXPECT_EQ(input.fGetLastKey(), 0);
}

TEST_F(InputState, SystemKeysAreExactlyTheListedCodes) {
  const std::vector<int> systemKeys = {8, 13, 16, 17, 27, 35, 36, 37, 38, 39, 40, 45, 46};
  for (int code = -2; code < 260; ++code) {
    const bool listed = std::find(systemKeys.begin(), systemKeys.end(), code) != systemKeys.end();
    EXPECT_EQ(QC_INPUT::fIsSystemKey(code), listed) << code;
  }
}

// The character a key types, read from the engine's own key states the classic way (top bit pressed,
// lowest bit toggled); without a keyboard from SDL the US layout applies.
struct TypedCase {
  const char* name;
  std::vector<std::pair<bool, int>> events;  // (down?, code) within one pump
  int updatesBefore;                          // updates between the first event and the rest
  wchar_t expected;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedText : public InputState, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedText, FromTheKeyStates) {
  const TypedCase& c = GetParam();
  for (size_t i = 0; i < c.events.size(); ++i) {
    if (i == 1) updates(c.updatesBefore);
    const auto& [down, code] = c.events[i];
    down ? qel_test::pressKey(input, code) : input.fEventKeyUp(code);
  }
  EXPECT_EQ(input.fGetTypedText()[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedText,
    ::testing::Values(
        TypedCase{"LetterAlone", {{true, 'A'}}, 0, L'a'},
        TypedCase{"ShiftThenLetter", {{true, 16}, {true, 'A'}}, 0, L'A'},
        TypedCase{"ShiftHeldThenLetter", {{true, 16}, {true, 'Q'}}, 4, L'Q'},
        TypedCase{"ShiftThenDigitGivesTheDigit", {{true, 16}, {true, '1'}}, 1, L'1'},
        TypedCase{"ShiftThenPunctuationIsUnshifted", {{true, 16}, {true, 186}}, 1, L';'},
        TypedCase{"CapsKeyHeldGivesCapitals", {{true, 20}, {true, 'Z'}}, 2, L'Z'},
        // Shift released in the same pump reads as pressed and Caps Lock as toggled: they cancel out.
        TypedCase{"ShiftReleasedThenLetter", {{true, 16}, {false, 16}, {true, 'A'}}, 3, L'a'},
        TypedCase{"ShiftReleasedThenDigit", {{true, 16}, {false, 16}, {true, '1'}}, 3, L'!'},
        TypedCase{"CtrlReleasedThenLetter", {{true, 17}, {false, 17}, {true, 'C'}}, 2, L'\x03'},
        TypedCase{"CtrlHeldDoesNotReadAsPressed", {{true, 17}, {true, 'V'}}, 1, L'v'},
        TypedCase{"Digit", {{true, '7'}}, 0, L'7'},
        TypedCase{"Space", {{true, 32}}, 0, L' '},
        TypedCase{"Tab", {{true, 9}}, 0, L'\t'},
        TypedCase{"KeypadDigit", {{true, 101}}, 0, L'5'},
        TypedCase{"KeypadOperator", {{true, 106}}, 0, L'*'},
        TypedCase{"OemKeys", {{true, 222}}, 0, L'\''},
        TypedCase{"Enter", {{true, 13}}, 0, 0},
        TypedCase{"Backspace", {{true, 8}}, 0, 0},
        TypedCase{"Escape", {{true, 27}}, 0, 0},
        TypedCase{"Delete", {{true, 46}}, 0, 0},
        TypedCase{"Arrow", {{true, 39}}, 0, 0},
        TypedCase{"FunctionKey", {{true, 112}}, 0, 0},
        TypedCase{"MouseButton", {{true, 1}}, 0, 0},
        // A key that types nothing leaves the earlier key's character in place.
        TypedCase{"LetterThenEscape", {{true, 'K'}, {true, 27}}, 0, L'k'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputState, TypedTextComesOnlyFromTextEventsAndUpdateEmptiesIt) {
  input.fEventKeyDown('A');
  EXPECT_EQ(input.fGetTypedText()[0], 0);
  input.fEventText(L'\u00e9');
  EXPECT_EQ(input.fGetTypedText()[0], L'\u00e9');
  EXPECT_EQ(input.fGetLastKey(), 'A');
  updates(1);
  EXPECT_EQ(input.fGetTypedText()[0], 0);
}

// Queued messages, then what each update sees: the pump delivers right after the shell's ageing.
using KIND = QC_INPUT::QS_MESSAGE::KIND;
struct Seen {
  int lastKey;
  wchar_t typed;
  int state;  // of the case's watched code
  QS_POINT mouse;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{last " << s.lastKey << ", typed " << static_cast<int>(s.typed) << ", state " << s.state << ", mouse "
      << s.mouse.x << "," << s.mouse.y << "}";
}

struct QueueCase {
  const char* name;
  std::vector<QC_INPUT::QS_MESSAGE> messages;
  int watched;
  std::vector<Seen> updates;
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

class Queue : public InputState, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(Queue, EveryPressAndReleaseIsSeenForOneUpdateInOrder) {
  const QueueCase& c = GetParam();
  for (const auto& m : c.messages) input.fQueue(m);
  std::vector<Seen> seen;
  for (size_t i = 0; i < c.updates.size(); ++i) {
    input.fUpdate();
    input.fDeliver();
    seen.push_back({input.fGetLastKey(), input.fGetTypedText()[0], input.fKey(c.watched), input.fGetMouse().position});
  }
  EXPECT_EQ(seen, c.updates);
  EXPECT_FALSE(input.fHasQueued());
}

constexpr QC_INPUT::QS_MESSAGE down(int code) { return {KIND::KEY_DOWN, code}; }
constexpr QC_INPUT::QS_MESSAGE up(int code) { return {KIND::KEY_UP, code}; }
constexpr QC_INPUT::QS_MESSAGE text(wchar_t c) { return {KIND::TEXT, static_cast<int>(c)}; }
constexpr QC_INPUT::QS_MESSAGE move(int x, int y) { return {KIND::MOVE, x, y}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, Queue,
    ::testing::Values(
        // A tap whose press and release came together: pressed in one update, released in the next.
        QueueCase{"TapBetweenTwoUpdates", {down(1), up(1)}, 1, {{1, 0, 1, {}}, {0, 0, -1, {}}, {0, 0, 0, {}}}},
        // Shift, A with its capital, n, n: each key's character comes with its own key-down.
        QueueCase{"QuickWordKeepsEveryLetter",
                  {down(16), down('A'), text(L'A'), up('A'), up(16), down('N'), text(L'n'), up('N'), down('N'),
                   text(L'n'), up('N')},
                  'N',
                  {{16, 0, 0, {}}, {'A', L'A', 0, {}}, {'N', L'n', 1, {}}, {0, 0, -1, {}}, {'N', L'n', 1, {}},
                   {0, 0, -1, {}}}},
        // Two characters from one text event (an input method) arrive one an update.
        QueueCase{"TextWithoutKeys", {text(L'\u0416'), text(L'e')}, 0, {{0, L'\u0416', 0, {}}, {0, L'e', 0, {}}}},
        // The release and the next press of a held key are both seen.
        QueueCase{"ReleaseAndPressAgain", {down('X'), up('X'), down('X')}, 'X',
                  {{'X', 0, 1, {}}, {0, 0, -1, {}}, {'X', 0, 1, {}}, {0, 0, 2, {}}}},
        // The mouse waits for the button: the press is seen where it went down, the release where it
        // went up. The press itself waits one update for the move before it, so that the controls know
        // the pointer is over them when it comes (a touchpad's tap brings both at once).
        QueueCase{"MovesWaitForTheButton", {move(10, 10), down(1), move(50, 50), up(1), move(90, 90)}, 1,
                  {{0, 0, 0, {10, 10}}, {1, 0, 1, {10, 10}}, {0, 0, -1, {50, 50}}, {0, 0, 0, {90, 90}}}},
        QueueCase{"EveryButtonWaitsForTheMove", {move(5, 6), down(4), up(4)}, 4,
                  {{0, 0, 0, {5, 6}}, {4, 0, 1, {5, 6}}, {0, 0, -1, {5, 6}}}},
        QueueCase{"TheRightButtonWaitsForTheMoveToo", {move(7, 8), down(2), up(2)}, 2,
                  {{0, 0, 0, {7, 8}}, {2, 0, 1, {7, 8}}, {0, 0, -1, {7, 8}}}},
        // Only a place no update has seen holds the press back: away and back again in one pump does not.
        QueueCase{"PressWhereTheLastUpdateSawThePointer", {move(30, 40), move(0, 0), down(2)}, 2,
                  {{2, 0, 1, {0, 0}}, {0, 0, 2, {0, 0}}}},
        // A release does not wait for a move: a press dragged off a control ends where it went up.
        QueueCase{"ReleaseComesWithTheMoveBeforeIt", {down(1), move(70, 80), up(1)}, 1,
                  {{1, 0, 1, {}}, {0, 0, -1, {70, 80}}}},
        // Moves around a key press all arrive at once.
        QueueCase{"MovesPassKeys", {move(1, 2), down('Q'), move(3, 4), up('Q'), move(5, 6)}, 'Q',
                  {{'Q', 0, 1, {3, 4}}, {0, 0, -1, {5, 6}}}},
        // Caps Lock stays at 1 while held: its release does not wait for it to age.
        QueueCase{"CapsLockReleaseNeverWaits", {down(20), up(20)}, 20, {{20, 0, -1, {}}, {0, 0, 0, {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputState, MouseMoveKeepsThePreviousPositionAndFiresWithZero) {
  SlotRecorder recorder{&_eMove};
  input.fEventMouseMove(10, 20);
  input.fEventMouseMove(-5, 700);
  EXPECT_EQ(input.fGetMouse().position, QS_POINT(-5, 700));
  EXPECT_EQ(input.fGetMouse().previous, QS_POINT(10, 20));
  EXPECT_EQ(*_ptMousePos, QS_POINT(-5, 700));
  const std::vector<FiredEvent> expected = {{&_eMove, 0}, {&_eMove, 0}};
  EXPECT_EQ(recorder.fired(), expected);

  int ix = 0, iy = 0;
  input.fGetMousePos(&ix, &iy);
  EXPECT_EQ(ix, -5);
  EXPECT_EQ(iy, 700);
  float fx = 0, fy = 0;
  input.fGetMousePos(&fx, &fy);
  EXPECT_EQ(fx, -5.0f);
  EXPECT_EQ(fy, 700.0f);
  EXPECT_EQ(input.fGetMousePosX(), -5);
}

TEST_F(InputState, MouseInFrameIncludesAllFourEdges) {
  struct Case {
    int mx, my;
    bool inside;
  };
  const Case cases[] = {{100, 50, true},  {150, 50, true},  {100, 80, true},  {150, 80, true}, {125, 65, true},
                        {99, 60, false},  {151, 60, false}, {120, 49, false}, {120, 81, false}};
  for (const Case& c : cases) {
    input.fEventMouseMove(c.mx, c.my);
    EXPECT_EQ(input.fIsMouseInFrame(100, 50, 50, 30), c.inside) << c.mx << "," << c.my;
  }
}

TEST_F(InputState, PositionGetKnowsOnlyPointerZero) {
  input.fEventMouseMove(3, 4);
  float x = -1, y = -1;
  EXPECT_EQ(input.fPositionGet(&x, &y, 1), -1);
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, -1.0f);
  EXPECT_EQ(input.fPositionGet(&x, &y, 0), 1);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, 4.0f);
}

TEST_F(InputState, TouchSlotsAreElevenAndUntouched) {
  for (int i = 0; i < QC_INPUT::TOUCH_COUNT; ++i) {
    QC_INPUT::QS_TOUCH_POINTER* slot = input.fGetFinger(i);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->id, -1);
    EXPECT_EQ(slot->secondId, -1);
    if (i > 0) {
      EXPECT_EQ(slot, input.fGetFinger(i - 1) + 1);
    }
  }
  EXPECT_EQ(input.fGetFinger(-1), nullptr);
  EXPECT_EQ(input.fGetFinger(11), nullptr);
}

}  // namespace
