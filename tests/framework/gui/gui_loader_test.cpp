/*
 * Builds widget trees from XML screen descriptions through the loader and checks every widget
 * kind, its settings, its scripts and how damaged input is handled. The fixture serves textures
 * and the one font description from in-memory tables, records each resource name it is asked for
 * and captures each log line, so a test can check both what was built and what was reported. load
 * parses into a single document that each call reuses and hands its first element to fInitGUI,
 * which replaces the controls built before. Later tests call fCreate and fInitObject directly to
 * check single elements outside any screen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "_src/VORTAN.h"
#include "framework/gui/QBUTTONS.h"
#include "framework/gui/QGUI_IMAGE.h"
#include "framework/gui/QGUI_LOADER.h"
#include "framework/gui/QLINEBOX.h"
#include "framework/gui/QLISTBOX.h"
#include "framework/gui/QPANEL.h"
#include "framework/gui/QPROGRESS.h"
#include "framework/gui/QSLIDER.h"
#include "framework/gui/QWLABEL.h"
#include "gui_fixture.h"

using namespace QEL;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Two letters on a 20-pixel line: 'a' (id 97) is 10 wide and 'b' (id 98) is 12 wide, so "ab"
// measures 22 across.
constexpr const char* kLoaderFont = R"(<font>
  <common lineHeight="20"/>
  <chars>
    <char id="97" x="0" y="0" width="10" height="16" xoffset="0" yoffset="0"/>
    <char id="98" x="10" y="0" width="12" height="16" xoffset="0" yoffset="0"/>
  </chars>
</font>)";

// Every widget kind the loader knows, with the common settings and scripts.
constexpr const char* kScreens = R"(<gui>
  <screen NAME="other"><image ID="99" TEXTURE="strip5.png"/></screen>
  <screen NAME="Main">
    <LABEL ID="1" TEXTURE="page.png" FONT="font.xml" TEXT="a%sb" FONT_COLOR="255 1 2 258" VISIBLE="no">
      <POSITION>10 20</POSITION>
    </LABEL>
    <WLABEL ID="2" FONT_TEXTURE="page.png" FONT="font.xml" TEXT="ab" TEXT_ID="77"/>
    <IMAGE ID="3" TEXTURE="image.png">
      <TRANSFORM>1 2 5 5 5 0 0 0 0.5 2 2 1</TRANSFORM>
      <POSITION>300 200</POSITION>
      <SIZE>80 30</SIZE>
    </IMAGE>
    <button5 ID="4" TEXTURE="strip5.png" ENABLE="false">
      <SCRIPTS><a EVENT="down">first</a><b EVENT="DOWN">pressed</b><c EVENT="Up">released</c><d>no event</d>
        <e EVENT="GRAB">not a button's</e></SCRIPTS>
    </button5>
    <BUTTON2 ID="5" TEXTURE="strip2.png" ENABLE="0"/>
    <PANEL ID="6" TEXTURE="panel.png" MOVABLE="n">
      <SIZE>120</SIZE>
      <SCRIPTS><x EVENT="GRAB">dragged</x><y EVENT="ENTER"></y></SCRIPTS>
      <CONTEXT>
        <CHECKBOX ID="7" TEXTURE="strip5.png"><SCRIPTS><s EVENT="LEAVE">left</s></SCRIPTS></CHECKBOX>
        <unknown ID="8"/>
        text is skipped
        <IMAGE ID="9"/>
        <IMAGE ID="10" TEXTURE="image.png"><CONTEXT><IMAGE ID="11" TEXTURE="image.png"/></CONTEXT></IMAGE>
      </CONTEXT>
    </PANEL>
    <LINEBOX ID="12" TEXTURE="panel.png" FONT="font.xml" FONT_TEXTURE="page.png" MAXLEN="5" TEXT="ab"
             CARRY_BLINK_TIME="0.25" ALIGNMENT="right" FONT_COLOR="255 0 0 255">
      <INPUT_AREA>10 2 4 2</INPUT_AREA>
    </LINEBOX>
    <LISTBOX ID="13" LIST_TEXTURE="bar.png" PANEL_TEXTURE="panel.png" SLIDER12_TEXTURE="strip13.png"
             FONT="font.xml" FONT_TEXTURE="page.png" VISIBLE_COUNT="2" LEFT_MARGIN="3" UPPER_MARGIN="-4"
             FONT_COLOR="255 255 0 0" SLIDER_DISTANCE="6">
      <ITEMS><i>a</i><i>b</i><other>ab</other></ITEMS>
    </LISTBOX>
    <PROGRESS_BAR ID="14" TEXTURE="strip2.png"><SCRIPTS><f EVENT="filled">full</f></SCRIPTS></PROGRESS_BAR>
    <ANIMATION_BAR ID="15" TEXTURE="sheet.png" COLUMNS="4" ROWS="2" FRAMES="8"/>
    <SLIDER12 ID="16" TEXTURE="strip12.png" START="100 300" END="700 300"/>
    <SLIDER13 ID="17" TEXTURE="strip13.png" START="100 300" END="700 300" RADIUS="30" BTN_DISTANCE="1"
              MIN="10" MAX="20" STEP="2" VALUE="15"/>
  </screen>
</gui>)";

// The resource callbacks and the log sink all capture this, so they must not outlive the fixture.
class GuiLoader : public qel_test::GuiTest {
 protected:
  // The texture sizes feed the expected numbers, e.g. sheet.png at 400 x 200 cut into 4 columns
  // and 2 rows gives 100 x 100 frames.
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_TRUE(fontDocument.load_string(kLoaderFont));
    for (auto [name, w, h] : std::vector<std::tuple<const char*, int, int>>{
             {"page.png", 64, 32},     {"image.png", 100, 40},   {"strip5.png", 500, 60}, {"strip2.png", 200, 50},
             {"panel.png", 300, 100},  {"bar.png", 300, 20},     {"sheet.png", 400, 200}, {"strip12.png", 1200, 40},
             {"strip13.png", 1300, 40}})
      textures[name] = texture(w, h);
    // Each name is recorded before the lookup, found or not; an unknown name yields nullptr.
    resources.image = [this](const std::string& name) -> QS_TEXTURE* {
      asked.push_back(name);
      auto at = textures.find(name);
      return at == textures.end() ? nullptr : at->second;
    };
    // Only "font.xml" resolves, so any other FONT reads as missing.
    resources.document = [this](const std::string& name) -> pugi::xml_document* {
      asked.push_back(name);
      return name == "font.xml" ? &fontDocument : nullptr;
    };
    // Collects loader log lines in the order they are written.
    fSetGuiLog([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    // The sink is cleared first so no later log line reaches a destroyed fixture, and the controls
    // go before the base class tears down.
    fSetGuiLog(nullptr);
    gui.fRemoveControls();
    GuiTest::TearDown();
  }
  // Loading into the same document drops the nodes of the previous text; the first element is the
  // <gui> root or a lone <screen>.
  void load(const char* text, const char* screen) {
    ASSERT_TRUE(document.load_string(text));
    const pugi::xml_node root = document.first_child();
    fInitGUI(&gui, &root, screen, resources);
  }
  template <typename T>
  T* widget(int id) {
    // A missing control and one of another kind both fail the expectation and return nullptr, so a
    // later dereference stops the test.
    T* w = dynamic_cast<T*>(gui.fGetControl(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
  }
  static std::string name(const QS_EVENT* e) { return e ? e->fGetName() : "(none)"; }

  pugi::xml_document fontDocument, document;
  std::map<std::string, QS_TEXTURE*> textures;
  QS_GUI_RESOURCES resources;
  std::vector<std::string> asked, log;
  QC_GUI gui;
};

TEST_F(GuiLoader, BuildsEveryKindWithItsSettings) {
  // "MAIN" still selects the screen named "Main"; control 99 of screen "other" is absent.
  load(kScreens, "MAIN");
  std::vector<int> top;
  // The label's parent holds the top level in document order; 7 to 11 appear only beneath the
  // panel.
  for (const QC_GUI_OBJECT* w : gui.fGetControl(1)->fGetParent()->fGetControls()) top.push_back(w->fGetID());
  EXPECT_THAT(top, ElementsAre(1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16, 17));
  EXPECT_EQ(gui.fGetControl(99), nullptr) << "the other screen";

  auto* label = widget<QC_GUI_LABEL>(1);
  EXPECT_STREQ(label->fGetText(), "a%sb");
  // "255 1 2 258" becomes 0xFF010202: the first number is the top byte and 258 keeps only its low
  // 8 bits, 2.
  EXPECT_EQ(label->fGetFont()->fGetColor(), 0xFF010202u) << "each part cut to 8 bits";
  EXPECT_FALSE(label->fIsVisible());
  EXPECT_EQ(label->fGetPos(), QS_VECTOR2(10, 20));

  auto* wide = widget<QC_GUI_WLABEL>(2);
  EXPECT_EQ(wide->fGetText(), L"ab");
  EXPECT_EQ(wide->fGetTextId(), 77);
  EXPECT_EQ(wide->fontName, "font.xml");
  // Width 10 for 'a' plus 12 for 'b' from the loader font.
  EXPECT_EQ(wide->fGetWidth(), 22);

  // TRANSFORM's twelve numbers are read as position, hot offset, turn and scale, three each, so
  // 0.5 is the turn about z and the first 2 the x scale.
  auto* image = widget<QC_GUI_IMAGE>(3);
  const QS_TRANSFORM3* t = image->fGetTransform();
  // Position from POSITION (z 0 again), the hot point moved by (5, 5, 0) from the sprite's centre.
  EXPECT_EQ(t->position.x, 300);
  EXPECT_EQ(t->position.z, 0);
  EXPECT_EQ(t->rotation.z, 0.5f);
  EXPECT_EQ(t->scale.x, 2);
  EXPECT_EQ(image->fGetWidth(), 80) << "SIZE after TRANSFORM: the sprite re-centred";

  auto* button5 = widget<QC_GUI_BUTTON5>(4);
  EXPECT_FALSE(button5->fGetEnabled());
  EXPECT_EQ(button5->fGetState(), QETEC::BTNSTATE_INACTIVE);
  // "down" and "DOWN" reach the same hook, so event names match without regard to case; <d>
  // without EVENT and the GRAB entry, which a button has no hook for, are passed over without a
  // log line.
  EXPECT_EQ(name(button5->eventDown), "pressed") << "the later entry for a hook wins";
  // A button's events carry the button itself as default value, while the progress bar's event
  // carries 0.
  EXPECT_EQ(button5->eventDown->fGetDefault(), reinterpret_cast<EVENT_VALUE>(button5));
  EXPECT_EQ(name(button5->eventUp), "released");
  EXPECT_EQ(button5->eventEnter, nullptr);
  EXPECT_EQ(QS_EVENT::fRun(button5->eventDown, 0), 0u) << "no callback";

  auto* button2 = widget<QC_GUI_BUTTON2>(5);
  EXPECT_FALSE(button2->fGetEnabled());
  // ENABLE="0" disables as "false" does, yet the state stays 0 instead of BTNSTATE_INACTIVE.
  EXPECT_EQ(button2->fGetState(), 0) << "only disabled";

  auto* panel = widget<QC_GUI_PANEL>(6);
  // MOVABLE="n" reads as false.
  EXPECT_FALSE(panel->fIsMovable());
  EXPECT_EQ(panel->fGetWidth(), 0) << "SIZE with one number gives (0, 0)";
  EXPECT_EQ(name(panel->eventDrag), "dragged");
  EXPECT_EQ(panel->eventEnter, nullptr) << "a panel binds no entry without text";
  std::vector<int> nested;
  for (const QC_GUI_OBJECT* w : panel->fGetControls()) nested.push_back(w->fGetID());
  // Of the panel's CONTEXT, the unknown tag and the IMAGE without TEXTURE are left out and the
  // bare text is skipped, which leaves 7 and 10.
  EXPECT_THAT(nested, ElementsAre(7, 10));
  EXPECT_EQ(panel->fGetControls()[0]->fGetTransform()->parent, panel->fGetTransform());
  EXPECT_EQ(name(widget<QC_GUI_CHECKBOX5>(7)->eventLeave), "left");
  // 11 nests under 10 through 10's own CONTEXT.
  EXPECT_EQ(widget<QC_GUI_IMAGE>(11)->fGetParent(), gui.fGetControl(10));

  auto* line = widget<QC_GUI_LINEBOX>(12);
  EXPECT_EQ(line->fontName, "font.xml");
  EXPECT_EQ(line->fGetMaxLen(), 5);
  EXPECT_EQ(line->fGetText(), L"ab");
  EXPECT_EQ(line->fGetCarryBlinkTime(), 0.25f);
  EXPECT_EQ(line->fGetAlignment(), QETEC::MIDDLE_LEFT) << "\"right\" is not \"RIGHT\"";
  EXPECT_EQ(line->fGetFont()->fGetColor(), 0xFF0000FFu);
  // 286 is panel.png's width 300 less the INPUT_AREA numbers 10 and 4.
  EXPECT_EQ(line->fGetInputArea()->fGetWidth(), 286);

  auto* list = widget<QC_GUI_LISTBOX>(13);
  EXPECT_EQ(list->fontName, "font.xml");
  // Every child of ITEMS becomes an item whatever its tag, so <other> gives the third.
  EXPECT_EQ(list->fGetItemCount(), 3);
  EXPECT_STREQ(list->fGetItem(2), L"ab");
  EXPECT_EQ(list->fGetCount(), 2);
  // Three items with VISIBLE_COUNT 2 leave one step to scroll.
  EXPECT_EQ(list->fGetScroller()->fGetMax(), 1);
  EXPECT_EQ(list->fGetFont()->fGetColor(), 0xFFFF0000u);
  EXPECT_EQ(list->fGetSliderDistance(), 6);
  // The default button distance 1.5: the scroller's travel starts 150 inside its track start.
  EXPECT_EQ(list->fGetScroller()->fGetRollerTransform()->position.y,
            list->fGetScroller()->fGetDecTransform()->position.y + 150);

  auto* progress = widget<QC_GUI_PROGRESS_BAR>(14);
  EXPECT_EQ(name(progress->eventFilled), "full");
  EXPECT_EQ(progress->eventFilled->fGetDefault(), 0u);
  auto* animation = widget<QC_GUI_ANIMATION_BAR>(15);
  // sheet.png's 400 x 200 over 4 columns and 2 rows.
  EXPECT_EQ(animation->fGetWidth(), 100);
  EXPECT_EQ(animation->fGetHeight(), 100);

  auto* slider12 = widget<QC_GUI_SLIDER12>(16);
  // Without RADIUS, MIN, MAX or VALUE the slider takes radius 20, a maximum of 100 and value 0.
  EXPECT_EQ(slider12->fGetRadius(), 20);
  EXPECT_EQ(slider12->fGetMax(), 100);
  EXPECT_EQ(slider12->fGetValue(), 0);
  EXPECT_EQ(slider12->fGetStartCapSprite()->transform->position.x, -150) << "button distance 1.5";
  auto* slider13 = widget<QC_GUI_SLIDER13>(17);
  EXPECT_EQ(slider13->fGetRadius(), 30);
  EXPECT_EQ(slider13->fGetMin(), 10);
  EXPECT_EQ(slider13->fGetValue(), 15);
  // 15 is the middle of 10 to 20, so the roller sits at the slider's centre, which lies midway
  // between START and END at (400, 300).
  EXPECT_EQ(slider13->fGetRollerTransform()->position.x, 0);
  EXPECT_EQ(slider13->fGetTransform()->fGetPosPoint(), QS_VECTOR2(400, 300));

  // Only these two problems are logged; the mixed-case script names, the text node and the empty
  // ENTER script pass silently.
  EXPECT_THAT(log, ElementsAre(HasSubstr("<unknown> is no widget kind"), HasSubstr("<IMAGE> without its \"TEXTURE\"")));
  gui.fRender();
  EXPECT_FALSE(draws().empty());
}

TEST_F(GuiLoader, ScreenChoiceAndReplacement) {
  // A name matching no screen falls back to the document's first screen, "other".
  load(kScreens, "nothing");
  ASSERT_NE(gui.fGetControl(99), nullptr) << "no such screen: the first child";
  const char* unknownOnly = "<gui><screen><thing/><other ID=\"3\"/></screen></gui>";
  // A second load replaces the earlier controls, and a screen of unknown tags builds nothing, not
  // even the ID 3 carried by an unknown element.
  load(unknownOnly, nullptr);
  EXPECT_EQ(gui.fGetControl(99), nullptr);
  EXPECT_TRUE(gui.fGetControl(3) == nullptr);
  log.clear();
  // Without a name the description itself is the screen.
  ASSERT_TRUE(document.load_string("<screen><IMAGE ID=\"4\" TEXTURE=\"image.png\"/></screen>"));
  const pugi::xml_node root = document.first_child();
  fInitGUI(&gui, &root, nullptr, resources);
  EXPECT_NE(gui.fGetControl(4), nullptr);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(GuiLoader, TransformNeedsTwelveNumbersAndAddsTheHotPoint) {
  struct Case {
    const char* transform;
    float hotX, positionZ;
  } cases[] = {{"1 2 5 5 5 0 0 0 0 1 1 1", 15, 5}, {"1 2 5 5 5 0 0 0 0 1 1", 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transform);
    const std::string text = std::string("<IMAGE ID=\"1\" TEXTURE=\"image.png\"><TRANSFORM>") + c.transform +
                             "</TRANSFORM></IMAGE>";
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(text.c_str()));
    const pugi::xml_node e = d.first_child();
    std::unique_ptr<QC_GUI_IMAGE> image(fCreate<QC_GUI_IMAGE>(&e, resources));
    image->fGetTransform()->hot.fSet(10, 10, 0);
    // fInitObject reads the element again after fCreate, which is why the hot point is preset
    // between the two calls.
    fInitObject(image.get(), &e, resources);
    EXPECT_EQ(image->fGetTransform()->hot.x, c.hotX);
    EXPECT_EQ(image->fGetTransform()->position.z, c.positionZ);
  }
  // Both lines come from the eleven-number case, one for each read of the element; the full case
  // logs nothing.
  EXPECT_THAT(log, ElementsAre(HasSubstr("11 of 12 numbers"), HasSubstr("11 of 12 numbers")));
}

TEST_F(GuiLoader, EachKindBuildsByItselfWhateverItsNameAndSubscribesOnlyWhenComplete) {
  pugi::xml_document d;
  ASSERT_TRUE(d.load_string("<anything ID=\"5\" TEXTURE=\"strip12.png\" START=\"0 0\" END=\"500 0\"/>"));
  const pugi::xml_node e = d.first_child();
  // fCreate of a concrete kind ignores the element's tag, "anything" here.
  std::unique_ptr<QC_GUI_SLIDER12> slider(fCreate<QC_GUI_SLIDER12>(&e, resources));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->fGetKind(), 12);
  EXPECT_EQ(slider->fGetRadius(), 20);
  EXPECT_EQ(slider->fGetMax(), 100);
  // fCreate<QC_GUI_OBJECT> picks the kind by tag, so an unknown tag yields nullptr.
  std::unique_ptr<QC_GUI_OBJECT> none(fCreate<QC_GUI_OBJECT>(&e, resources));
  EXPECT_EQ(none, nullptr) << "by name: no kind";

  asked.clear();
  ASSERT_TRUE(d.load_string("<LISTBOX ID=\"5\" LIST_TEXTURE=\"bar.png\" PANEL_TEXTURE=\"panel.png\" FONT=\"font.xml\" "
                            "FONT_TEXTURE=\"page.png\"/>"));
  const pugi::xml_node list = d.first_child();
  // The LISTBOX lacks SLIDER12_TEXTURE and is rejected before any texture or font is requested, so
  // asked stays empty.
  EXPECT_EQ(fCreate<QC_GUI_OBJECT>(&list, resources), nullptr);
  EXPECT_THAT(asked, IsEmpty()) << "nothing subscribed for an element left out";
}

TEST_F(GuiLoader, DamagedDescriptionsAreLoggedAndLeftOut) {
  std::string deep = "<gui>";
  // Forty images nested through CONTEXT, their IDs counting up with the depth.
  for (int i = 0; i < 40; ++i) deep += "<IMAGE ID=\"" + std::to_string(i) + "\" TEXTURE=\"image.png\"><CONTEXT>";
  for (int i = 0; i < 40; ++i) deep += "</CONTEXT></IMAGE>";
  deep += "</gui>";
  load(deep.c_str(), nullptr);
  // The image whose ID equals the depth limit is still built; the next one and everything below it
  // are dropped, and the whole cut yields a single log line.
  EXPECT_NE(gui.fGetControl(QI_GUI_MAX_DEPTH), nullptr);
  EXPECT_EQ(gui.fGetControl(QI_GUI_MAX_DEPTH + 1), nullptr);
  EXPECT_THAT(log, ElementsAre(HasSubstr("nested deeper than 32 levels")));

  log.clear();
  load(R"(<gui>
    <LABEL ID="1" TEXTURE="page.png" FONT="missing.xml"/>
    <WLABEL ID="2" FONT_TEXTURE="page.png" FONT="font.xml" FONT_COLOR="1 2"/>
    <ANIMATION_BAR ID="3" TEXTURE="sheet.png" COLUMNS="0" ROWS="2" FRAMES="8"/>
    <SLIDER13 ID="4x" TEXTURE="strip13.png" START="1e999 nan" END="5" RADIUS="abc" MAX="0" MIN="0"/>
    <IMAGE ID="5" TEXTURE="nowhere.png"><SIZE>12px 3</SIZE></IMAGE>
  </gui>)",
       nullptr);
  // A font name the document callback does not know drops the whole label.
  EXPECT_EQ(gui.fGetControl(1), nullptr);
  // A FONT_COLOR with two numbers is logged, yet the widget is kept.
  EXPECT_NE(gui.fGetControl(2), nullptr);
  // COLUMNS="0" drops the animation bar.
  EXPECT_EQ(gui.fGetControl(3), nullptr);
  // "4x" is logged and read as 4, so the slider is still found under ID 4.
  auto* slider = widget<QC_GUI_SLIDER13>(4);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->fGetStartPoint(), QS_VECTOR2(QI_GUI_MAX_NUMBER, 0)) << "held within the range; nan reads 0";
  // RADIUS "abc" reads as 0.
  EXPECT_EQ(slider->fGetRadius(), 0);
  // With MIN and MAX both 0 the roller position still comes out finite.
  EXPECT_TRUE(std::isfinite(slider->fGetRollerTransform()->position.x));
  auto* image = widget<QC_GUI_IMAGE>(5);
  // An unknown texture falls back to the renderer's default texture, with no log line for it.
  EXPECT_EQ(image->fGetSprite()->texture, render.fGetDefaultTexture());
  // "12px" is logged but still read as 12.
  EXPECT_EQ(image->fGetWidth(), 12);
  // The lines follow the order of the elements in the document.
  EXPECT_THAT(log, ElementsAre(HasSubstr("no font description with letters under \"missing.xml\""),
                               HasSubstr("\"FONT_COLOR\" of <WLABEL> needs four numbers"),
                               HasSubstr("<ANIMATION_BAR> needs at least one column"),
                               HasSubstr("bad number \"4x\" in \"ID\" of <SLIDER13>, read as 4"),
                               HasSubstr("bad number \"1e999\""), HasSubstr("bad number \"nan\""),
                               HasSubstr("\"END\" of <SLIDER13> holds 1 of 2 numbers"),
                               HasSubstr("bad number \"abc\" in \"RADIUS\""), HasSubstr("bad number \"12px\"")));
  // Several frames of update, input and rendering must run over the partly built tree without
  // failing.
  for (int frame = 0; frame < 3; ++frame) {
    gui.fUpdate();
    gui.fKeyDown();
    gui.fKeyUp();
    gui.fMouseMove();
    gui.fRender();
  }
}

}  // namespace
