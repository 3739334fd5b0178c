// The trophy definitions "trophies.xml" as the trophies screen and the award box use them: a card for
// every id the shelf shows, owned or concealed, and for ids no shelf has, each placed, moved and drawn
// with its texts from a small table.
#include <pugixml.hpp>

#include <climits>
#include <cstddef>
#include <cstdint>

#include "framework/SERVICE/QLOCALIZATION.h"
#include "game/TROPHY.h"
#include "support/fuzz_game.h"

namespace {

constexpr const char* kTexts = R"(<Workbook><Worksheet><Table>
  <Row><Cell><Data>trophy_title_1</Data></Cell><Cell><Data>First steps
over two lines</Data></Cell></Row>
  <Row><Cell><Data>tr1</Data></Cell><Cell><Data>Win a level</Data></Cell></Row>
  <Row><Cell><Data>tr26</Data></Cell><Cell><Data>All of them</Data></Cell></Row>
</Table></Worksheet></Workbook>)";

constexpr int32_t kIds[] = {1, 2, 3, 4, 8, 9, 14, 15, 17, 18, 20, 21, 23, 24, 26, 0, 27, 99, INT32_MAX, INT32_MIN};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel_fuzz::fGameShell({"trophies.xml"});
  static pugi::xml_document textsDocument;
  static QEL::QC_LOCALIZATION_MANAGER* texts = [] {
    textsDocument.load_string(kTexts);
    auto* table = new QEL::QC_LOCALIZATION_MANAGER();
    table->fInit(&textsDocument, 1, 2);
    return table;
  }();
  TROPHY::localmngr = texts;
  pugi::xml_document trophies;
  if (!trophies.load_buffer(data, size)) return 0;
  for (const int32_t id : kIds) {
    for (const int32_t shown : {id, id == INT32_MIN ? id : -id}) {
      TROPHY card(shown, &trophies);
      card.fRender(qel_fuzz::fTestFont(), qel_fuzz::fTestFont());
      const QEL::QS_VECTOR2 at = card.fGetPos();
      card.fSetPos(at.x + 2000, at.y);
      card.fRender(nullptr, qel_fuzz::fTestFont());
    }
  }
  qel_fuzz::fSweep();
  return 0;
}
