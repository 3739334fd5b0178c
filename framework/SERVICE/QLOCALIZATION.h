#pragma once
// Key-to-text table read from a spreadsheet saved as XML (Workbook / Worksheet / Table / Row / cells).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace QEL {

// What every lookup of a key or id that the table lacks gives.
inline constexpr const char* unfound_text = "etwas";

struct QS_LOCALED {
  int32_t id = 0;  // the row's number among the rows read, from 1
  std::string key = "Value not loaded";
  std::string value = "Value not loaded";

  void fShow() const {}
};

class QC_LOCALIZATION_MANAGER {
 public:
  // Header text of the key column in the header-row variant of fInit.
  static constexpr const char* LOCALIZATION_KEY = "localization_key";

  QC_LOCALIZATION_MANAGER() = default;
  ~QC_LOCALIZATION_MANAGER();
  QC_LOCALIZATION_MANAGER(const QC_LOCALIZATION_MANAGER&) = delete;
  QC_LOCALIZATION_MANAGER& operator=(const QC_LOCALIZATION_MANAGER&) = delete;

  // Reads every row of the first table; columns count from 1, and 0 means 1 for the key and 2 for the
  // value. Rows are appended to those read before. Returns the number of entries.
  int fInit(const pugi::xml_document* document, int keyColumn, int valueColumn);
  // Picks the value column by its header text (`language`, else `fallback`) in a first row whose key cell
  // reads LOCALIZATION_KEY, and reads the rows after it. 0 when neither header is found.
  int fInit(const pugi::xml_document* document, int keyColumn, const char* language, const char* fallback);

  // The first entry's value for an exactly equal key, else unfound_text. Valid until fRelease.
  const char* fGetValue(const char* key) const;
  const char* fGetValue(int id) const;
  std::wstring fGetValueW(const char* key) const;

  // Deletes every entry; the count stays as it was. Returns 0.
  int fRelease();

  int32_t fGetCount() const { return m_count; }
  int32_t fGetKeyColumn() const { return m_keyColumn; }
  int32_t fGetValueColumn() const { return m_valueColumn; }
  const std::vector<std::unique_ptr<QS_LOCALED>>& fGetEntries() const { return m_entries; }

 private:
  static pugi::xml_node sGetRowFromDoc(const pugi::xml_document* document);
  int sInit(pugi::xml_node firstRow);
  bool sInitLocCol(pugi::xml_node headerRow, int keyColumn, const char* header);

  std::vector<std::unique_ptr<QS_LOCALED>> m_entries;
  int32_t m_count = 0;
  int32_t m_keyColumn = 0;
  int32_t m_valueColumn = 0;
};

}  // namespace QEL
