/*
 * Turns a spreadsheet's XML rows into id/key/value entries and answers lookups by key or by row
 * id. Both fInit forms fix the columns and hand a first row to sInit, which reads that row and
 * every sibling after it; lookups scan the entries in order and stop at the first match.
 */
#include "framework/SERVICE/QLOCALIZATION.h"

#include <pugixml.hpp>

#include <cstring>

#include "_src/QSTRINGS.h"

namespace QEL {

namespace {

constexpr int DEFAULT_KEY_COLUMN = 1;
constexpr int DEFAULT_VALUE_COLUMN = 2;

// A cell's text is its first child element's (the "Data" element).
const char* cellText(pugi::xml_node cell) {
  // A cell with no child element yields the empty text pugixml gives for a null node, so
  // comparisons and copies still work on it.
  return cell.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; }).text().get();
}

// The cell at a 1-based position among the row's child elements; index attributes are not honoured.
pugi::xml_node cellAt(pugi::xml_node row, int column) {
  int at = 0;
  // Only element children are counted; a column of 0, a negative one or one past the last cell
  // finds no cell.
  for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling())
    if (cell.type() == pugi::node_element && ++at == column) return cell;
  return {};
}

}  // namespace

QC_LOCALIZATION_MANAGER::~QC_LOCALIZATION_MANAGER() { fRelease(); }

pugi::xml_node QC_LOCALIZATION_MANAGER::sGetRowFromDoc(const pugi::xml_document* document) {
  if (!document) return {};
  // A missing level anywhere in the chain yields an empty node, and then no rows are read.
  return document->child("Workbook").child("Worksheet").child("Table").child("Row");
}

int QC_LOCALIZATION_MANAGER::fInit(const pugi::xml_document* document, int keyColumn, int valueColumn) {
  pugi::xml_node first = sGetRowFromDoc(document);
  m_keyColumn = keyColumn ? keyColumn : DEFAULT_KEY_COLUMN;
  m_valueColumn = valueColumn ? valueColumn : DEFAULT_VALUE_COLUMN;
  return sInit(first);
}

int QC_LOCALIZATION_MANAGER::fInit(const pugi::xml_document* document, int keyColumn, const char* language,
                                   const char* fallback) {
  pugi::xml_node header = sGetRowFromDoc(document);
  m_keyColumn = keyColumn ? keyColumn : DEFAULT_KEY_COLUMN;
  // Each sInitLocCol call first resets the value column to 2, so after both fail it reads 2; for
  // header cells "localization_key", "en", "de" and language "de" it becomes 3.
  if (!sInitLocCol(header, m_keyColumn, language) && !sInitLocCol(header, m_keyColumn, fallback)) return 0;
  // The header row itself is not stored; the first row after it gets id 1.
  return sInit(header.next_sibling());
}

bool QC_LOCALIZATION_MANAGER::sInitLocCol(pugi::xml_node headerRow, int keyColumn, const char* header) {
  m_valueColumn = DEFAULT_VALUE_COLUMN;
  if (std::strcmp(cellText(cellAt(headerRow, keyColumn)), LOCALIZATION_KEY) != 0 || !header) return false;
  int column = 0;
  for (pugi::xml_node cell = headerRow.first_child(); cell; cell = cell.next_sibling()) {
    if (cell.type() != pugi::node_element) continue;
    ++column;
    if (std::strcmp(cellText(cell), header) == 0) {
      m_valueColumn = column;
      return true;
    }
  }
  return false;
}

int QC_LOCALIZATION_MANAGER::sInit(pugi::xml_node firstRow) {
  int rowNumber = 1;
  // Ids restart from 1 on every read, so after a second fInit two entries can share an id, and
  // lookup by id finds the earlier one.
  for (pugi::xml_node row = firstRow; row; row = row.next_sibling(), ++rowNumber) {
    auto entry = std::make_unique<QS_LOCALED>();
    entry->id = rowNumber;
    // A row that lacks either cell keeps that field's default text.
    if (pugi::xml_node cell = cellAt(row, m_keyColumn)) entry->key = cellText(cell);
    if (pugi::xml_node cell = cellAt(row, m_valueColumn)) entry->value = cellText(cell);
    m_entries.push_back(std::move(entry));
  }
  // The count covers entries from earlier reads too: reading 3 rows after 5 gives 8.
  m_count = static_cast<int32_t>(m_entries.size());
  return m_count;
}

const char* QC_LOCALIZATION_MANAGER::fGetValue(const char* key) const {
  if (key)
    for (const auto& entry : m_entries)
      if (entry->key == key) return entry->value.c_str();
  return unfound_text;
}

const char* QC_LOCALIZATION_MANAGER::fGetValue(int id) const {
  for (const auto& entry : m_entries)
    if (entry->id == id) return entry->value.c_str();
  return unfound_text;
}

std::wstring QC_LOCALIZATION_MANAGER::fGetValueW(const char* key) const {
  return TOOLS::STRINGS::fUtf8ToWString(fGetValue(key));
}

int QC_LOCALIZATION_MANAGER::fRelease() {
  m_entries.clear();
  return 0;
}

}  // namespace QEL
