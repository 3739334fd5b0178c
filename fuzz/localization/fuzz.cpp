// The localisation table: a spreadsheet saved as XML, read by column numbers and by header texts, then
// looked up by key and by row number.
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

#include "framework/SERVICE/QLOCALIZATION.h"

using QEL::QC_LOCALIZATION_MANAGER;

namespace {

void lookUpEverything(const QC_LOCALIZATION_MANAGER& table) {
  for (const auto& entry : table.fGetEntries()) {
    table.fGetValue(entry->key.c_str());
    table.fGetValueW(entry->value.c_str());
    table.fGetValue(entry->id);
  }
  table.fGetValue("missing key");
  table.fGetValue(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The resource loader parses the bytes this way and hands over nothing that does not parse.
  pugi::xml_document document;
  if (!document.load_buffer(data, size)) return 0;

  QC_LOCALIZATION_MANAGER byNumber;
  byNumber.fInit(&document, 0, 0);
  byNumber.fInit(&document, 3, 1);  // appends to the rows read before
  lookUpEverything(byNumber);

  QC_LOCALIZATION_MANAGER byHeader;
  byHeader.fInit(&document, 0, "en", "de");
  lookUpEverything(byHeader);
  return 0;
}
