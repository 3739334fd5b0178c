// A press that comes with the pointer's move in one pump (a touchpad's tap, a touch screen, a remote
// desktop): every kind of control takes it, because the input queue lets the controls see the pointer at
// its new place for one update before it hands them the press there.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/PRIMITIVES/QFONT.h"
#include "framework/gui/QAUTOBUTTON.h"
#include "framework/gui/QBUTTONS.h"
#include "framework/gui/QLINEBOX.h"
#include "framework/gui/QLISTBOX.h"
#include "framework/gui/QSLIDER.h"
#include "framework/gui/QTEXTBOX.h"
#include "gui_fixture.h"

using namespace QEL;

namespace {

// Letters 10 x 16 on lines of 20.
constexpr const char* kQuickClickFont = R"(<font>
  <common lineHeight="20"/>
  <chars><char id="97" x="0" y="0" width="10" height="16" xoffset="0" yoffset="0"/></chars>
</font>)";

// A control as the owner polls it once an update, where a click on it goes, and whether it took one.
struct TAPPED {
  std::function<void()> poll;
  QS_POINT at;
  std::function<bool()> took;
};

class QuickClick;

struct QuickClickCase {
  const char* name;
  std::function<TAPPED(QuickClick&)> make;
};

void PrintTo(const QuickClickCase& c, std::ostream* os) { *os << c.name; }

class QuickClick : public qel_test::GuiTest, public ::testing::WithParamInterface<QuickClickCase> {
 public:
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_TRUE(fontDocument.load_string(kQuickClickFont));
    fontNode = fontDocument.child("font");
    font = std::make_unique<QC_FONT>(fontNode, texture(64, 32), 600);
  }
  void TearDown() override {
    root.fRemoveControls();
    kept.clear();
    font.reset();
    GuiTest::TearDown();
  }

  // One update as the shell runs it: the states age, the queue hands over what this update may see,
  // then the control is polled.
  void update(const TAPPED& control) {
    input.fUpdate();
    input.fDeliver();
    control.poll();
  }

  // A tree widget under the root, polled as an owner polls a tree; took() may look at the codes reported.
  TAPPED tree(QC_GUI_OBJECT* widget, QS_POINT at, std::function<bool()> took) {
    root.fAddControl(widget);
    return {[this] {
              for (GUI_MESSAGE* (QC_GUI_OBJECT::*call)() :
                   {&QC_GUI_OBJECT::fUpdate, &QC_GUI_OBJECT::fKeyDown, &QC_GUI_OBJECT::fKeyUp, &QC_GUI_OBJECT::fMouseMove})
                reported.push_back(code((root.*call)()));
            },
            at, std::move(took)};
  }
  bool reportedCode(int event) const { return std::count(reported.begin(), reported.end(), event) > 0; }

  using GuiTest::texture;
  QC_GUI_OBJECT root{0};
  std::vector<int> reported;
  std::vector<std::shared_ptr<void>> kept;  // stand-alone controls
  pugi::xml_document fontDocument;
  pugi::xml_node fontNode;
  std::unique_ptr<QC_FONT> font;
};

TEST_P(QuickClick, TakesThePressThatCameWithTheMove) {
  const TAPPED control = GetParam().make(*this);
  for (int i = 0; i < 3; ++i) update(control);  // the pointer at rest at (0, 0), away from the control
  ASSERT_FALSE(control.took());
  using KIND = QC_INPUT::QS_MESSAGE::KIND;
  for (const QC_INPUT::QS_MESSAGE& m : {QC_INPUT::QS_MESSAGE{KIND::MOVE, control.at.x, control.at.y},
                                        QC_INPUT::QS_MESSAGE{KIND::KEY_DOWN, QVK_LBUTTON},
                                        QC_INPUT::QS_MESSAGE{KIND::KEY_UP, QVK_LBUTTON}})
    input.fQueue(m);
  for (int i = 0; i < 4; ++i) update(control);
  EXPECT_FALSE(input.fHasQueued());
  EXPECT_TRUE(control.took());
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, QuickClick,
    ::testing::Values(
        QuickClickCase{"AutoCheckBox",
                       [](QuickClick& t) {
                         auto box = std::make_shared<QC_AUTOCHECKBOX5>(t.texture(200, 40));
                         box->fSetPos(200, 150);
                         t.kept.push_back(box);
                         return TAPPED{[b = box.get()] { b->fUpdate(); }, {200, 150},
                                       [b = box.get()] { return b->fIsChecked(); }};
                       }},
        QuickClickCase{"AutoButton",
                       [](QuickClick& t) {
                         auto button = std::make_shared<QC_AUTOBUTTON5>(t.texture(500, 100), nullptr, UI_RECTANGLE,
                                                                        0.0f, 0.0f);
                         button->fSetPos(200, 150);
                         auto clicked = std::make_shared<bool>(false);
                         t.kept.push_back(button);
                         return TAPPED{[b = button.get(), clicked] { *clicked |= b->fUpdate() == BUTTON_CLICKED; },
                                       {200, 150}, [clicked] { return *clicked; }};
                       }},
        QuickClickCase{"TreeCheckBox",
                       [](QuickClick& t) {
                         auto* box = new QC_GUI_CHECKBOX5(1, t.texture(200, 40));
                         box->fSetPos(200, 150, 0);
                         return t.tree(box, {200, 150}, [box] { return box->fIsChecked(); });
                       }},
        QuickClickCase{"TreeButton",
                       [](QuickClick& t) {
                         auto* button = new QC_GUI_BUTTON5(1, t.texture(500, 60));
                         button->fSetPos(200, 150, 0);
                         return t.tree(button, {200, 150}, [&t] { return t.reportedCode(GUI_EVENT_UP); });
                       }},
        // The track from x 100 to 300 on y 100; a click on the button at its right end steps the value up.
        QuickClickCase{"Slider",
                       [](QuickClick& t) {
                         auto* slider = new QC_BASESLIDER(3, QS_VECTOR2(95, 100), QS_VECTOR2(305, 100), 10.0f, 15.0f,
                                                          1.5f, 0.0f, 100.0f, 1.0f, 50.0f);
                         return t.tree(slider, {300, 100}, [slider] { return slider->fGetValue() == 51; });
                       }},
        // A 300 x 100 panel at (400, 300): lines of 33 pixels from y 250; y 332 is on the third.
        QuickClickCase{"ListBox",
                       [](QuickClick& t) {
                         auto* list = new QC_GUI_LISTBOX(12, t.texture(300, 20), t.texture(300, 100),
                                                         t.texture(1300, 40), &t.fontNode, t.texture(64, 32), 1.5f);
                         list->fSetPos(400, 300, 0);
                         for (const char* item : {"a", "aa", "aaa", "aaaa"}) list->fAddItem(item);
                         return t.tree(list, {400, 332}, [list] { return list->fGetSelected() == 2; });
                       }},
        QuickClickCase{"TextBox",
                       [](QuickClick& t) {
                         auto* box = new QC_GUI_TEXTBOX(4, t.font.get(), t.texture(200, 40));
                         box->fSetPos(300, 200, 0);
                         return t.tree(box, {300, 200}, [box] { return box->fGetFocus(); });
                       }},
        QuickClickCase{"LineBox",
                       [](QuickClick& t) {
                         auto* box = new QC_GUI_LINEBOX(9, t.texture(300, 40), t.font.get());
                         box->fSetPos(512, 364, 0);
                         return t.tree(box, {512, 364}, [box] { return box->fGetFocus(); });
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
