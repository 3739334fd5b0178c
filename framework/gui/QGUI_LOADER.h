#pragma once
// Builds widget trees from a GUI description: one element per widget, named after its kind, with its
// settings as attributes and child elements and nested widgets under "CONTEXT". Textures and font
// descriptions named in it come from the resource loader.
//
// The description is outside data: an element that cannot be built (unknown name, missing required
// attribute, a font description that cannot be had, nesting deeper than QI_GUI_MAX_DEPTH) is left out
// with one log line; numbers that do not read cleanly are logged and read as far as their digits go,
// held within +-QI_GUI_MAX_NUMBER.
#include <functional>
#include <string>

#include "framework/gui/QGUI_OBJECT.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace QEL {

struct QS_TEXTURE;
class QC_GUI_LABEL;
class QC_GUI_WLABEL;
class QC_GUI_IMAGE;
class QC_GUI_BUTTON5;
class QC_GUI_BUTTON2;
class QC_GUI_PANEL;
class QC_GUI_CHECKBOX5;
class QC_GUI_LINEBOX;
class QC_GUI_LISTBOX;
class QC_GUI_PROGRESS_BAR;
class QC_GUI_ANIMATION_BAR;
class QC_GUI_SLIDER12;
class QC_GUI_SLIDER13;

// Widgets nested deeper than this under "CONTEXT" are left out.
constexpr int QI_GUI_MAX_DEPTH = 32;
// Every number of a description is held within this, in pixels, values and counts alike.
constexpr float QI_GUI_MAX_NUMBER = 1000000.0f;

// Where the loader gets what a description names. Each call counts one more subscription; an image that
// cannot be had may come back as the renderer's default texture, a document as null.
struct QS_GUI_RESOURCES {
  std::function<QS_TEXTURE*(const std::string& name)> image;
  std::function<pugi::xml_document*(const std::string& name)> document;
};

// The game shell's resource loader (qcGAME).
QS_GUI_RESOURCES fGameGuiResources();
// Receives the loader's log lines; by default they go to standard error. Null restores that.
void fSetGuiLog(std::function<void(const std::string& line)> sink);

// Replaces the widgets of `gui` by those of the screen element: the first child of `description` whose
// "NAME" equals `screenName` without regard to letter case, else its first child; with no name, the
// description itself.
void fInitGUI(QC_GUI* gui, const pugi::xml_node* description, const char* screenName);
void fInitGUI(QC_GUI* gui, const pugi::xml_node* description, const char* screenName,
              const QS_GUI_RESOURCES& resources);

// One widget from its element, chosen by the element's name (or, for a kind, built as that kind
// whatever the name); null when it cannot be built. The caller owns the widget.
template <typename T>
T* fCreate(const pugi::xml_node* element, const QS_GUI_RESOURCES& resources);
template <typename T>
T* fCreate(const pugi::xml_node* element) {
  return fCreate<T>(element, fGameGuiResources());
}

// The settings every kind takes: "ENABLE", "VISIBLE", "TRANSFORM", "SIZE", "POSITION", "CONTEXT".
void fInitObject(QC_GUI_OBJECT* widget, const pugi::xml_node* element, const QS_GUI_RESOURCES& resources);
void fInitObject(QC_GUI_OBJECT* widget, const pugi::xml_node* element);

}  // namespace QEL
