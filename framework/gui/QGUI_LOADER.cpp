/*
 * Builds widget trees from XML descriptions. CreateAny matches an element name, ignoring ASCII
 * case, against the KINDS table and calls that kind's builder. Each builder checks its required
 * attributes, fetches textures and font descriptions through the QS_GUI_RESOURCES callbacks,
 * constructs the widget and runs InitObject, which applies the shared attributes and builds
 * CONTEXT children recursively up to QI_GUI_MAX_DEPTH. Bad numbers and missing parts are logged
 * through the fSetGuiLog sink, or stderr when none is set; a widget missing a required part is
 * left out as null. fInitGUI empties a QC_GUI and fills it from one screen of a description.
 */
#include "framework/gui/QGUI_LOADER.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "_src/QCOLOR.h"
#include "_src/QSTRINGS.h"
#include "_src/VORTAN.h"
#include "framework/SERVICE/QGAME.h"
#include "framework/gui/QBUTTONS.h"
#include "framework/gui/QGUI_IMAGE.h"
#include "framework/gui/QGUI_PARTS.h"
#include "framework/gui/QLINEBOX.h"
#include "framework/gui/QLISTBOX.h"
#include "framework/gui/QPANEL.h"
#include "framework/gui/QPROGRESS.h"
#include "framework/gui/QSLIDER.h"
#include "framework/gui/QWLABEL.h"

namespace QEL {

namespace {

// A function-local static, so the sink exists before any log call; an empty function means stderr.
std::function<void(const std::string&)>& LogSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

void Log(const std::string& line) {
  const std::string text = "GUI description: " + line;
  if (LogSink())
    LogSink()(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::string Where(const pugi::xml_node& element) { return "<" + std::string(element.name()) + ">"; }

// ASCII-only case folding with equal lengths: "button5" equals "BUTTON5", while non-ASCII letters
// must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// ---- numbers: as strtol, strtoul and strtod read them, held within the description's range; text that
// does not read wholly as one number is logged.

struct NUMBER_TEXT {
  std::string text;
  std::string context;  // for the log line
};

void LogBad(const NUMBER_TEXT& n, const char* end, const std::string& read, bool odd = false) {
  // An end short of the text's end means trailing text went unread: "12px" reads 12 and is logged.
  // Each reader zeroes errno just before its strto* call, so an ERANGE here is from that call.
  const bool partial = end != n.text.c_str() + n.text.size();
  if (partial || odd || errno == ERANGE) Log("bad number \"" + n.text + "\" in " + n.context + ", read as " + read);
}

float Clamp(double v) {
  // Infinities become the signed limit and not-a-number 0; finite values are held within plus or
  // minus QI_GUI_MAX_NUMBER.
  if (!std::isfinite(v)) return v > 0 ? QI_GUI_MAX_NUMBER : (v < 0 ? -QI_GUI_MAX_NUMBER : 0.0f);
  return static_cast<float>(std::clamp(v, -static_cast<double>(QI_GUI_MAX_NUMBER),
                                       static_cast<double>(QI_GUI_MAX_NUMBER)));
}

float ReadFloat(const NUMBER_TEXT& n) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(n.text.c_str(), &end);
  // Not-a-number and infinities are no pixel positions.
  const float read = std::isnan(v) ? 0.0f : Clamp(v);
  // Passing !isfinite as odd logs "inf" and "nan" even though strtod read them wholly.
  LogBad(n, end, std::to_string(read), !std::isfinite(v));
  return read;
}

// Whole numbers of settings; ids keep the full int range.
int ReadInt(const NUMBER_TEXT& n, bool fullRange = false) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(n.text.c_str(), &end, 10);
  // Settings are held within plus or minus QI_GUI_MAX_NUMBER; ids take the full 32-bit range,
  // -2147483648 to 2147483647.
  const long limit = fullRange ? 2147483647L : static_cast<long>(QI_GUI_MAX_NUMBER);
  const int read = static_cast<int>(std::clamp(v, -limit - (fullRange ? 1 : 0), limit));
  LogBad(n, end, std::to_string(read));
  return read;
}

int ReadUnsigned(const NUMBER_TEXT& n) {
  char* end = nullptr;
  errno = 0;
  const unsigned long v = std::strtoul(n.text.c_str(), &end, 10);
  // No clamp: the value is cut to its low 32 bits and read as int, so "4294967295" reads -1, and
  // so does "-1", which strtoul negates into its largest value.
  const int read = static_cast<int>(static_cast<uint32_t>(v));
  LogBad(n, end, std::to_string(read));
  return read;
}

// Only the first character counts: "1", "true" and "Yes" are true; "0", "false", "no" and empty
// text are false.
bool ReadFlag(const char* text) { return text[0] && std::string_view("1tTyY").find(text[0]) != std::string_view::npos; }

NUMBER_TEXT Attr(const pugi::xml_node& e, const char* name) {
  // The context reads like "ID" of <BUTTON5> in log lines.
  return {e.attribute(name).value(), "\"" + std::string(name) + "\" of " + Where(e)};
}

// Pieces split at every single blank; an empty piece reads 0.
std::vector<std::string> Pieces(const char* text) {
  return TOOLS::STRINGS::fParseString(text, ' ', true);
}

std::vector<float> FloatList(const char* text, const std::string& context) {
  std::vector<float> out;
  // Each piece is read on its own, so "1 2x 3" gives 1, 2, 3 with the middle piece logged.
  for (const std::string& piece : Pieces(text)) out.push_back(piece.empty() ? 0.0f : ReadFloat({piece, context}));
  return out;
}

std::vector<int> IntList(const char* text, const std::string& context) {
  std::vector<int> out;
  for (const std::string& piece : Pieces(text)) out.push_back(piece.empty() ? 0 : ReadInt({piece, context}));
  return out;
}

// A list short of `count` numbers is filled up with 0 and logged.
template <typename T>
std::vector<T> Padded(std::vector<T> list, size_t count, const std::string& context) {
  if (list.size() < count) {
    Log(context + " holds " + std::to_string(list.size()) + " of " + std::to_string(count) +
        " numbers; the missing ones read 0");
    // START="10" thus gives the point 10, 0.
    list.resize(count, T(0));
  }
  return list;
}

// "alpha red green blue", each cut to its low 8 bits; null when the list is short.
bool ReadColour(const pugi::xml_node& e, uint32_t* argb) {
  const pugi::xml_attribute a = e.attribute("FONT_COLOR");
  if (!a) return false;
  const std::string context = "\"FONT_COLOR\" of " + Where(e);
  const std::vector<int> v = IntList(a.value(), context);
  // Fewer than four numbers leave *argb unwritten and return false, so callers keep the font's
  // colour; extra numbers are ignored.
  if (v.size() < 4) {
    Log(context + " needs four numbers; the colour is left as it was");
    return false;
  }
  // Each number keeps its low 8 bits: 256 becomes 0 and -1 becomes 255.
  auto byte = [](int c) { return static_cast<uint8_t>(static_cast<unsigned>(c) & 0xFFu); };
  *argb = static_cast<uint32_t>(QS_COLOR(byte(v[0]), byte(v[1]), byte(v[2]), byte(v[3])));
  return true;
}

bool HasAll(const pugi::xml_node& e, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // Stops at the first missing name, so the log line names only that attribute.
    if (!e.attribute(name)) {
      Log(Where(e) + " without its \"" + name + "\" attribute is left out");
      return false;
    }
  }
  return true;
}

// ---- what a description names

struct CONTEXT {
  // Borrowed, so the resources must outlive the whole build; depth is the nesting level of the
  // widget being built, 0 at the top.
  const QS_GUI_RESOURCES& resources;
  int depth;
};

QS_TEXTURE* Texture(const CONTEXT& c, const pugi::xml_node& e, const char* attribute) {
  // A missing callback or a failed load falls back to the default texture, so builders go on
  // rather than stop.
  QS_TEXTURE* texture = c.resources.image ? c.resources.image(e.attribute(attribute).value()) : nullptr;
  return texture ? texture : fGuiDefaultTexture();
}

// The "font" element of the description "FONT" names; empty when it cannot be had or holds no letter.
pugi::xml_node FontElement(const CONTEXT& c, const pugi::xml_node& e) {
  const std::string name = e.attribute("FONT").value();
  pugi::xml_document* document = c.resources.document ? c.resources.document(name) : nullptr;
  const pugi::xml_node font = document ? document->child("font") : pugi::xml_node();
  // Needs at least one char element under font/chars; an empty node fails this test, so a missing
  // document lands here too.
  if (!font.child("chars").child("char")) {
    Log(Where(e) + ": no font description with letters under \"" + name + "\"; the widget is left out");
    return {};
  }
  return font;
}

int Id(const pugi::xml_node& e) { return ReadInt(Attr(e, "ID"), true); }

// ---- scripts

enum class HOOK { DOWN, UP, ENTER, LEAVE, GRAB, FILLED };

struct HOOK_SLOT {
  const char* name;
  // The widget's hook member that receives the created event.
  QS_EVENT** slot;
  bool withWidget;  // the event's default value is the widget
};

void Scripts(QC_GUI_OBJECT* widget, const pugi::xml_node& e, std::initializer_list<HOOK_SLOT> slots,
             bool skipEmpty = false) {
  // Only children of SCRIPTS that carry EVENT count; the child's text is the script.
  for (const pugi::xml_node& entry : e.child("SCRIPTS").children()) {
    const pugi::xml_attribute event = entry.attribute("EVENT");
    if (!event) continue;
    const char* text = entry.text().get();
    if (skipEmpty && !text[0]) continue;
    for (const HOOK_SLOT& s : slots) {
      // Names match in any case; each matching entry creates an event that fOwnEvent hands to the
      // widget, and the last entry for a hook is the one left in its slot.
      if (!SameText(event.value(), s.name)) continue;
      const EVENT_VALUE value = s.withWidget ? reinterpret_cast<EVENT_VALUE>(widget) : 0;
      *s.slot = widget->fOwnEvent(QS_EVENT::fCreateEvent(nullptr, text, value));
    }
  }
}

void TreeScripts(QC_GUI_OBJECT* w, const pugi::xml_node& e) {
  // The four hooks shared by buttons and check boxes, each fired with the widget as its value.
  Scripts(w, e, {{"DOWN", &w->eventDown, true}, {"UP", &w->eventUp, true}, {"ENTER", &w->eventEnter, true},
                 {"LEAVE", &w->eventLeave, true}});
}

QC_GUI_OBJECT* CreateAny(const pugi::xml_node& e, const CONTEXT& c);
void InitObject(QC_GUI_OBJECT* widget, const pugi::xml_node& e, const CONTEXT& c);

// ---- one builder per kind

template <typename T>
T* Build(const pugi::xml_node& e, const CONTEXT& c);

template <>
QC_GUI_LABEL* Build<QC_GUI_LABEL>(const pugi::xml_node& e, const CONTEXT& c) {
  if (!HasAll(e, {"ID", "TEXTURE", "FONT"})) return nullptr;
  const int id = Id(e);
  const pugi::xml_node font = FontElement(c, e);
  if (!font) return nullptr;
  // The label keeps only a pointer to its text: the copy lives as long as the label, in the label.
  struct OWNED_LABEL : QC_GUI_LABEL {
    std::string text;
    OWNED_LABEL(int id, const pugi::xml_node& f, QS_TEXTURE* t, std::string s)
        : QC_GUI_LABEL(id, f, t, nullptr), text(std::move(s)) {
      fSetText(text.c_str());
    }
  };
  auto* label = new OWNED_LABEL(id, font, Texture(c, e, "TEXTURE"), e.attribute("TEXT").value());
  uint32_t colour = 0;
  if (ReadColour(e, &colour)) label->fGetFont()->fSetColor(colour);
  InitObject(label, e, c);
  return label;
}

template <>
QC_GUI_WLABEL* Build<QC_GUI_WLABEL>(const pugi::xml_node& e, const CONTEXT& c) {
  if (!HasAll(e, {"ID", "FONT_TEXTURE", "FONT"})) return nullptr;
  const int id = Id(e);
  const pugi::xml_node font = FontElement(c, e);
  if (!font) return nullptr;
  auto* label = new QC_GUI_WLABEL(id, font, Texture(c, e, "FONT_TEXTURE"),
                                  TOOLS::STRINGS::fUtf8ToWString(e.attribute("TEXT").value()));
  if (e.attribute("TEXT_ID")) label->fSetTextId(ReadInt(Attr(e, "TEXT_ID"), true));
  label->fontName = e.attribute("FONT").value();
  uint32_t colour = 0;
  if (ReadColour(e, &colour)) label->fGetFont()->fSetColor(colour);
  InitObject(label, e, c);
  return label;
}

template <typename T>
T* BuildPlain(const pugi::xml_node& e, const CONTEXT& c) {
  if (!HasAll(e, {"ID", "TEXTURE"})) return nullptr;
  const int id = Id(e);
  // For kinds whose constructor takes only an id and a texture; InitObject runs after
  // construction, so the description's size and position replace the constructor's.
  T* widget = new T(id, Texture(c, e, "TEXTURE"));
  InitObject(widget, e, c);
  return widget;
}

template <>
QC_GUI_IMAGE* Build<QC_GUI_IMAGE>(const pugi::xml_node& e, const CONTEXT& c) {
  return BuildPlain<QC_GUI_IMAGE>(e, c);
}

template <>
QC_GUI_BUTTON2* Build<QC_GUI_BUTTON2>(const pugi::xml_node& e, const CONTEXT& c) {
  return BuildPlain<QC_GUI_BUTTON2>(e, c);
}

template <>
QC_GUI_BUTTON5* Build<QC_GUI_BUTTON5>(const pugi::xml_node& e, const CONTEXT& c) {
  QC_GUI_BUTTON5* button = BuildPlain<QC_GUI_BUTTON5>(e, c);
  if (!button) return nullptr;
  // InitObject has already applied ENABLE through fSetEnabled; a false ENABLE also makes the
  // button inactive, a state that only fUnSelect leaves.
  if (e.attribute("ENABLE") && !ReadFlag(e.attribute("ENABLE").value())) button->fSetNotActive();
  TreeScripts(button, e);
  return button;
}

template <>
QC_GUI_CHECKBOX5* Build<QC_GUI_CHECKBOX5>(const pugi::xml_node& e, const CONTEXT& c) {
  QC_GUI_CHECKBOX5* box = BuildPlain<QC_GUI_CHECKBOX5>(e, c);
  if (box) TreeScripts(box, e);
  return box;
}

template <>
QC_GUI_PANEL* Build<QC_GUI_PANEL>(const pugi::xml_node& e, const CONTEXT& c) {
  if (!HasAll(e, {"ID", "TEXTURE"})) return nullptr;
  const int id = Id(e);
  auto* panel = new QC_GUI_PANEL(id, Texture(c, e, "TEXTURE"));
  if (e.attribute("MOVABLE")) panel->fSetMovable(ReadFlag(e.attribute("MOVABLE").value()));
  InitObject(panel, e, c);
  // With skipEmpty, entries with empty script text leave the panel's hooks untouched; GRAB fills
  // eventDrag.
  Scripts(panel, e,
          {{"GRAB", &panel->eventDrag, true}, {"DOWN", &panel->eventDown, true}, {"UP", &panel->eventUp, true},
           {"ENTER", &panel->eventEnter, true}, {"LEAVE", &panel->eventLeave, true}},
          true);
  return panel;
}

template <>
QC_GUI_LINEBOX* Build<QC_GUI_LINEBOX>(const pugi::xml_node& e, const CONTEXT& c) {
  if (!HasAll(e, {"ID", "TEXTURE", "FONT", "FONT_TEXTURE"})) return nullptr;
  const int id = Id(e);
  const pugi::xml_node font = FontElement(c, e);
  if (!font) return nullptr;
  QS_TEXTURE* background = Texture(c, e, "TEXTURE");
  auto* box = new QC_GUI_LINEBOX(id, background, font, Texture(c, e, "FONT_TEXTURE"));
  box->fontName = e.attribute("FONT").value();
  InitObject(box, e, c);
  if (e.attribute("MAXLEN")) box->fSetMaxLen(ReadUnsigned(Attr(e, "MAXLEN")));
  if (e.attribute("TEXT")) box->fSetText(TOOLS::STRINGS::fStringToWString(e.attribute("TEXT").value()));
  if (e.attribute("CARRY_BLINK_TIME")) box->fSetCarryBlinkTime(ReadFloat(Attr(e, "CARRY_BLINK_TIME")));
  uint32_t colour = 0;
  if (ReadColour(e, &colour)) box->fGetFont()->fSetColor(colour);
  if (e.attribute("ALIGNMENT")) {
    const std::string_view a = e.attribute("ALIGNMENT").value();
    // Compared exactly and case-sensitively, unlike element names: "RIGHT" and "CENTER" pick those
    // spots, and anything else, "right" included, gives MIDDLE_LEFT.
    box->fSetAlignment(a == "RIGHT" ? QETEC::MIDDLE_RIGHT : a == "CENTER" ? QETEC::CENTER : QETEC::MIDDLE_LEFT);
  }
  if (const pugi::xml_node area = e.child("INPUT_AREA")) {
    const std::string context = "<INPUT_AREA> of " + Where(e);
    const std::vector<float> m = FloatList(area.text().get(), context);
    // The first four numbers are taken in order and extras ignored.
    if (m.size() >= 4)
      box->fSetInputArea(m[0], m[1], m[2], m[3]);
    else
      Log(context + " needs four numbers; the margins are left as they were");
  }
  return box;
}

template <>
QC_GUI_LISTBOX* Build<QC_GUI_LISTBOX>(const pugi::xml_node& e, const CONTEXT& c) {
  if (!HasAll(e, {"ID", "LIST_TEXTURE", "PANEL_TEXTURE", "SLIDER12_TEXTURE", "FONT", "FONT_TEXTURE"})) return nullptr;
  const int id = Id(e);
  // 1.5 when the attribute is absent.
  const float distance = e.attribute("SLIDER_BTN_DIST") ? ReadFloat(Attr(e, "SLIDER_BTN_DIST")) : 1.5f;
  pugi::xml_node font = FontElement(c, e);
  if (!font) return nullptr;
  QS_TEXTURE* list = Texture(c, e, "LIST_TEXTURE");
  QS_TEXTURE* panel = Texture(c, e, "PANEL_TEXTURE");
  QS_TEXTURE* slider = Texture(c, e, "SLIDER12_TEXTURE");
  auto* box = new QC_GUI_LISTBOX(id, list, panel, slider, &font, Texture(c, e, "FONT_TEXTURE"), distance);
  box->fontName = e.attribute("FONT").value();
  InitObject(box, e, c);
  // Each child of ITEMS adds its text as one item, in document order.
  for (const pugi::xml_node& item : e.child("ITEMS").children()) box->fAddItem(item.text().get());
  if (e.attribute("VISIBLE_COUNT")) box->fSetCount(ReadUnsigned(Attr(e, "VISIBLE_COUNT")));
  if (e.attribute("LEFT_MARGIN")) box->fSetLeftMargin(ReadInt(Attr(e, "LEFT_MARGIN")));
  if (e.attribute("UPPER_MARGIN")) box->fSetUpperMargin(ReadInt(Attr(e, "UPPER_MARGIN")));
  uint32_t colour = 0;
  if (ReadColour(e, &colour)) box->fSetFontColor(static_cast<int>(colour));
  if (e.attribute("SLIDER_DISTANCE")) box->fSetSliderDistance(ReadInt(Attr(e, "SLIDER_DISTANCE")));
  return box;
}

template <>
QC_GUI_PROGRESS_BAR* Build<QC_GUI_PROGRESS_BAR>(const pugi::xml_node& e, const CONTEXT& c) {
  QC_GUI_PROGRESS_BAR* bar = BuildPlain<QC_GUI_PROGRESS_BAR>(e, c);
  // The FILLED hook's value is 0, not the widget.
  if (bar) Scripts(bar, e, {{"FILLED", &bar->eventFilled, false}});
  return bar;
}

template <>
QC_GUI_ANIMATION_BAR* Build<QC_GUI_ANIMATION_BAR>(const pugi::xml_node& e, const CONTEXT& c) {
  if (!HasAll(e, {"ID", "TEXTURE", "COLUMNS", "ROWS", "FRAMES"})) return nullptr;
  const int id = Id(e);
  const int columns = ReadInt(Attr(e, "COLUMNS")), rows = ReadInt(Attr(e, "ROWS")), frames = ReadInt(Attr(e, "FRAMES"));
  // Columns and rows divide the texture; a sheet of no frames has none to show.
  if (columns < 1 || rows < 1 || frames < 1) {
    Log(Where(e) + " needs at least one column, row and frame; it is left out");
    return nullptr;
  }
  auto* bar = new QC_GUI_ANIMATION_BAR(id, Texture(c, e, "TEXTURE"), columns, rows, frames);
  InitObject(bar, e, c);
  Scripts(bar, e, {{"FILLED", &bar->eventFilled, false}});
  return bar;
}

template <typename T>
T* BuildSlider(const pugi::xml_node& e, const CONTEXT& c) {
  if (!HasAll(e, {"ID", "TEXTURE", "START", "END"})) return nullptr;
  const int id = Id(e);
  auto point = [&](const char* name) {
    const std::string context = "\"" + std::string(name) + "\" of " + Where(e);
    // Two numbers are needed; "10" gives the point 10, 0 and logs the shortfall.
    const std::vector<float> v = Padded(FloatList(e.attribute(name).value(), context), 2, context);
    return QS_VECTOR2(v[0], v[1]);
  };
  auto number = [&](const char* name, float fallback) {
    return e.attribute(name) ? ReadFloat(Attr(e, name)) : fallback;
  };
  const QS_VECTOR2 start = point("START"), end = point("END");
  QS_TEXTURE* texture = Texture(c, e, "TEXTURE");
  // Defaults when absent: radius 20, button distance 1.5, range 0 to 100, step 5, value 0.
  T* slider = new T(id, texture, start, end, number("RADIUS", 20), number("BTN_DISTANCE", 1.5f), number("MIN", 0),
                    number("MAX", 100), number("STEP", 5), number("VALUE", 0));
  InitObject(slider, e, c);
  return slider;
}

template <>
QC_GUI_SLIDER12* Build<QC_GUI_SLIDER12>(const pugi::xml_node& e, const CONTEXT& c) {
  return BuildSlider<QC_GUI_SLIDER12>(e, c);
}

template <>
QC_GUI_SLIDER13* Build<QC_GUI_SLIDER13>(const pugi::xml_node& e, const CONTEXT& c) {
  return BuildSlider<QC_GUI_SLIDER13>(e, c);
}

using BUILDER = QC_GUI_OBJECT* (*)(const pugi::xml_node&, const CONTEXT&);

template <typename T>
QC_GUI_OBJECT* BuildAny(const pugi::xml_node& e, const CONTEXT& c) {
  // Turns each builder into the common pointer type so one table holds them all.
  return Build<T>(e, c);
}

struct KIND {
  const char* name;
  BUILDER build;
};

// The first name to match wins.
constexpr KIND KINDS[] = {
    {"LABEL", &BuildAny<QC_GUI_LABEL>},
    {"WLABEL", &BuildAny<QC_GUI_WLABEL>},
    {"IMAGE", &BuildAny<QC_GUI_IMAGE>},
    {"BUTTON5", &BuildAny<QC_GUI_BUTTON5>},
    {"BUTTON2", &BuildAny<QC_GUI_BUTTON2>},
    {"PANEL", &BuildAny<QC_GUI_PANEL>},
    {"CHECKBOX", &BuildAny<QC_GUI_CHECKBOX5>},
    {"LINEBOX", &BuildAny<QC_GUI_LINEBOX>},
    {"LISTBOX", &BuildAny<QC_GUI_LISTBOX>},
    {"PROGRESS_BAR", &BuildAny<QC_GUI_PROGRESS_BAR>},
    {"ANIMATION_BAR", &BuildAny<QC_GUI_ANIMATION_BAR>},
    {"SLIDER12", &BuildAny<QC_GUI_SLIDER12>},
    {"SLIDER13", &BuildAny<QC_GUI_SLIDER13>},
};

QC_GUI_OBJECT* CreateAny(const pugi::xml_node& e, const CONTEXT& c) {
  // Text, comment and other non-element nodes are skipped without a log.
  if (e.type() != pugi::node_element) return nullptr;
  for (const KIND& kind : KINDS)
    if (SameText(e.name(), kind.name)) return kind.build(e, c);
  Log(Where(e) + " is no widget kind; it is left out");
  return nullptr;
}

void InitObject(QC_GUI_OBJECT* widget, const pugi::xml_node& e, const CONTEXT& c) {
  if (e.attribute("ENABLE")) widget->fSetEnabled(ReadFlag(e.attribute("ENABLE").value()));
  if (e.attribute("VISIBLE")) widget->fSetVisible(ReadFlag(e.attribute("VISIBLE").value()));
  if (const pugi::xml_node t = e.child("TRANSFORM")) {
    const std::string context = "<TRANSFORM> of " + Where(e);
    const std::vector<float> v = FloatList(t.text().get(), context);
    // Twelve numbers in four triples: position, hot-spot offset, rotation, scale. Extras are
    // ignored; fewer leave the whole transform as it was.
    if (v.size() >= 12) {
      QS_TRANSFORM3* own = widget->fGetTransform();
      own->position.fSet(v[0], v[1], v[2]);
      // The offsets add to the current hot spot rather than replace it, so 0 0 0 keeps it where it
      // is.
      own->hot.fSet(own->hot.x + v[3], own->hot.y + v[4], own->hot.z + v[5]);
      own->rotation.fSet(v[6], v[7], v[8]);
      own->scale.fSet(v[9], v[10], v[11]);
    } else {
      Log(context + " holds " + std::to_string(v.size()) + " of 12 numbers; the transform is left as it was");
    }
  }
  if (const pugi::xml_node s = e.child("SIZE")) {
    const std::vector<int> v = IntList(s.text().get(), "<SIZE> of " + Where(e));
    // Fewer than two numbers set 0 by 0 instead of leaving the size, so "64" alone gives 0 by 0.
    v.size() >= 2 ? widget->fSetSize(v[0], v[1]) : widget->fSetSize(0, 0);
  }
  if (const pugi::xml_node p = e.child("POSITION")) {
    const std::vector<int> v = IntList(p.text().get(), "<POSITION> of " + Where(e));
    // The same rule as SIZE, with z set to 0.
    v.size() >= 2 ? widget->fSetPos(static_cast<float>(v[0]), static_cast<float>(v[1]), 0)
                  : widget->fSetPos(0, 0, 0);
  }
  const pugi::xml_node context = e.child("CONTEXT");
  if (!context) return;
  // Top-level widgets have depth 0 and each CONTEXT level adds 1, so widgets at depth
  // QI_GUI_MAX_DEPTH are built but not their own children; the log appears only when there are
  // children to drop.
  if (c.depth >= QI_GUI_MAX_DEPTH) {
    if (context.first_child())
      Log("widgets nested deeper than " + std::to_string(QI_GUI_MAX_DEPTH) + " levels under " + Where(e) +
          " are left out");
    return;
  }
  const CONTEXT inner{c.resources, c.depth + 1};
  // Children that fail to build are skipped; the rest are added in document order.
  for (const pugi::xml_node& child : context.children())
    if (QC_GUI_OBJECT* w = CreateAny(child, inner)) widget->fAddControl(w);
}

}  // namespace

QS_GUI_RESOURCES fGameGuiResources() {
  QS_GUI_RESOURCES r;
  // Capture-less lambdas that return null while the game or its resources do not exist, which
  // Texture and FontElement turn into the default texture or a left-out widget.
  r.image = [](const std::string& name) -> QS_TEXTURE* {
    return qcGAME && qcRESOUCES ? qcGAME->fResGetImage(name) : nullptr;
  };
  r.document = [](const std::string& name) -> pugi::xml_document* {
    return qcGAME && qcRESOUCES ? qcGAME->fResGetXmlDocument(name) : nullptr;
  };
  return r;
}

// An empty function sends log lines back to stderr.
void fSetGuiLog(std::function<void(const std::string&)> sink) { LogSink() = std::move(sink); }

template <typename T>
T* fCreate(const pugi::xml_node* element, const QS_GUI_RESOURCES& resources) {
  // A null element gives null; the build starts at depth 0.
  if (!element) return nullptr;
  return Build<T>(*element, CONTEXT{resources, 0});
}

template <>
QC_GUI_OBJECT* fCreate<QC_GUI_OBJECT>(const pugi::xml_node* element, const QS_GUI_RESOURCES& resources) {
  // Unlike the typed versions, picks the builder from the element's name.
  return element ? CreateAny(*element, CONTEXT{resources, 0}) : nullptr;
}

// The template is defined only in this file, so other files can call fCreate just for these
// instantiated types.
template QC_GUI_LABEL* fCreate<QC_GUI_LABEL>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_WLABEL* fCreate<QC_GUI_WLABEL>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_IMAGE* fCreate<QC_GUI_IMAGE>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_BUTTON5* fCreate<QC_GUI_BUTTON5>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_BUTTON2* fCreate<QC_GUI_BUTTON2>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_PANEL* fCreate<QC_GUI_PANEL>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_CHECKBOX5* fCreate<QC_GUI_CHECKBOX5>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_LINEBOX* fCreate<QC_GUI_LINEBOX>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_LISTBOX* fCreate<QC_GUI_LISTBOX>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_PROGRESS_BAR* fCreate<QC_GUI_PROGRESS_BAR>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_ANIMATION_BAR* fCreate<QC_GUI_ANIMATION_BAR>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_SLIDER12* fCreate<QC_GUI_SLIDER12>(const pugi::xml_node*, const QS_GUI_RESOURCES&);
template QC_GUI_SLIDER13* fCreate<QC_GUI_SLIDER13>(const pugi::xml_node*, const QS_GUI_RESOURCES&);

void fInitObject(QC_GUI_OBJECT* widget, const pugi::xml_node* element, const QS_GUI_RESOURCES& resources) {
  // Nothing happens when either pointer is null.
  if (widget && element) InitObject(widget, *element, CONTEXT{resources, 0});
}

void fInitObject(QC_GUI_OBJECT* widget, const pugi::xml_node* element) {
  fInitObject(widget, element, fGameGuiResources());
}

void fInitGUI(QC_GUI* gui, const pugi::xml_node* description, const char* screenName,
              const QS_GUI_RESOURCES& resources) {
  if (!gui) return;
  // Controls are removed before the null check, so a null description leaves the gui empty.
  gui->fRemoveControls();
  if (!description) return;
  pugi::xml_node screen = *description;
  if (screenName) {
    // A named screen is the first child whose NAME matches ignoring case, or the first child when
    // none matches; without a name the description itself is the screen.
    screen = description->first_child();
    for (const pugi::xml_node& child : description->children()) {
      const pugi::xml_attribute name = child.attribute("NAME");
      if (name && SameText(name.value(), screenName)) {
        screen = child;
        break;
      }
    }
  }
  // Top-level widgets start at depth 0, and those that fail to build are skipped.
  for (const pugi::xml_node& child : screen.children())
    if (QC_GUI_OBJECT* w = CreateAny(child, CONTEXT{resources, 0})) gui->fAddControl(w);
}

void fInitGUI(QC_GUI* gui, const pugi::xml_node* description, const char* screenName) {
  fInitGUI(gui, description, screenName, fGameGuiResources());
}

}  // namespace QEL
