// The localisation table over spreadsheets written in the test.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "framework/SERVICE/QLOCALIZATION.h"

using namespace QEL;

namespace {

// A spreadsheet whose rows are given as lists of cell texts.
std::string sheet(const std::vector<std::vector<std::string>>& rows) {
  // Cell texts are pasted into the XML unescaped, so a cell holding < or & makes parse() fail.
  // Each row becomes one Row, and each cell one Cell with String data, in the sheet's only Table.
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
      " <Worksheet ss:Name=\"texts\">\n  <Table>\n";
  for (const auto& row : rows) {
    xml += "   <Row>";
    for (const auto& cell : row) xml += "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
    xml += "</Row>\n";
  }
  return xml + "  </Table>\n </Worksheet>\n</Workbook>\n";
}

class LocalizationTest : public testing::Test {
 protected:
  // Every call reloads the one fixture document, so a pointer returned earlier now shows the new
  // XML. A failed parse is reported, but the pointer is still returned.
  const pugi::xml_document* parse(const std::string& xml) {
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return &doc;
  }

  pugi::xml_document doc;
  QC_LOCALIZATION_MANAGER table;
};

// Before any read, both column indices are 0, and every lookup by key or by id gives the fallback
// text etwas.
TEST_F(LocalizationTest, StartsEmpty) {
  EXPECT_EQ(table.fGetCount(), 0);
  EXPECT_EQ(table.fGetKeyColumn(), 0);
  EXPECT_EQ(table.fGetValueColumn(), 0);
  EXPECT_STREQ(table.fGetValue("anything"), "etwas");
  EXPECT_STREQ(table.fGetValue(1), "etwas");
}

// Columns 0 and 0 read as the first and second column, which are reported 1-based as 1 and 2. All
// five rows become entries, and the result counts them.
TEST_F(LocalizationTest, ReadsEveryRowByColumnsIncludingAHeaderRow) {
  ASSERT_EQ(table.fInit(parse(sheet({{"localization_key", "en"},
                                     {"play", "Play"},
                                     {"quit", "Quit"},
                                     {"play", "Play again"},
                                     {"greeting", "Gr\xC3\xBC\xC3\x9F" "e"}})),
                        0, 0),
            5);
  EXPECT_EQ(table.fGetKeyColumn(), 1);
  EXPECT_EQ(table.fGetValueColumn(), 2);
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"localization_key", "en"},  // the header row is an entry too
      {"play", "Play"},            // the earlier of two rows wins
      {"quit", "Quit"},
      {"Quit", "etwas"},  // letter case counts
      {"quit ", "etwas"},
      {"", "etwas"},
      {"greeting", "Gr\xC3\xBC\xC3\x9F" "e"},
  };
  for (const auto& c : cases) EXPECT_STREQ(table.fGetValue(c.key), c.value) << "key '" << c.key << "'";
  EXPECT_STREQ(table.fGetValue(nullptr), "etwas");

  // Ids follow row order from 1. Id 1 is the header row, and id 4 is the duplicate play row, which
  // key lookup never reaches. Id 0 and id 6, one past the five rows, both miss.
  EXPECT_STREQ(table.fGetValue(1), "en");
  EXPECT_STREQ(table.fGetValue(4), "Play again");
  EXPECT_STREQ(table.fGetValue(6), "etwas");
  EXPECT_STREQ(table.fGetValue(0), "etwas");
  // The wide lookup decodes the UTF-8 pairs for u with umlaut and sharp s into single wide
  // characters, and a miss gives the fallback text widened.
  EXPECT_EQ(table.fGetValueW("greeting"), L"Gr\u00fc\u00dfe");
  EXPECT_EQ(table.fGetValueW("missing"), L"etwas");
}

TEST_F(LocalizationTest, ChosenColumnsMayBeTheSameCell) {
  // With key column 3 and value column 1, the row a b c files key c with value a.
  ASSERT_EQ(table.fInit(parse(sheet({{"a", "b", "c"}, {"d", "e", "f"}})), 3, 1), 2);
  EXPECT_STREQ(table.fGetValue("c"), "a");
  EXPECT_STREQ(table.fGetValue("f"), "d");
  table.fRelease();
  // Unlike fGetCount, which a release leaves at its old total, this result is just the one entry
  // read after fRelease.
  ASSERT_EQ(table.fInit(parse(sheet({{"a", "b", "c"}})), 2, 2), 1);  // counts the entries held now
  EXPECT_STREQ(table.fGetValue("b"), "b");
}

TEST_F(LocalizationTest, MissingCellsKeepTheDefaultText) {
  // With key column 1 and value column 2, a one-cell row keeps the default value, and an empty row
  // keeps both the default key and the default value. All three rows are still counted.
  ASSERT_EQ(table.fInit(parse(sheet({{"only_key"}, {}, {"full", "Text"}})), 1, 2), 3);
  const auto& entries = table.fGetEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]->id, 1);
  EXPECT_EQ(entries[0]->key, "only_key");
  EXPECT_EQ(entries[0]->value, "Value not loaded");
  EXPECT_EQ(entries[1]->id, 2);
  EXPECT_EQ(entries[1]->key, "Value not loaded");
  EXPECT_EQ(entries[1]->value, "Value not loaded");
  // An entry that is present but has no value read gives Value not loaded, whereas an absent key
  // gives etwas.
  EXPECT_STREQ(table.fGetValue("only_key"), "Value not loaded");
  EXPECT_STREQ(table.fGetValue("full"), "Text");
}

// Cells are taken by position, so ss:Index is ignored and the second Cell element is column 2. The
// unbound ss prefix still parses because pugixml does not check namespaces.
TEST_F(LocalizationTest, CellsCountByPositionAndTextComesFromTheFirstChildElement) {
  const char* xml =
      "<Workbook><Worksheet><Table>"
      "<Row><Cell><Data>k1</Data></Cell><Cell ss:Index=\"5\"><Data>skipped ahead</Data></Cell></Row>"
      "<Row><Cell><Data>k2</Data></Cell><Cell/></Row>"
      "<Row><Cell><Data>k3</Data></Cell><Cell><Data>first</Data><Data>second</Data></Cell></Row>"
      "<Row><Cell><Data>k4</Data></Cell><Cell>bare text<Data>in data</Data></Cell></Row>"
      "<Other><Cell><Data>k5</Data></Cell><Cell><Data>any element is a row</Data></Cell></Other>"
      "</Table></Worksheet></Workbook>";
  ASSERT_EQ(table.fInit(parse(xml), 0, 0), 5);
  EXPECT_STREQ(table.fGetValue("k1"), "skipped ahead");
  EXPECT_STREQ(table.fGetValue("k2"), "");  // a cell without data is present but empty
  EXPECT_STREQ(table.fGetValue("k3"), "first");
  // Bare text before the first child element is skipped, and the value is read from that element.
  EXPECT_STREQ(table.fGetValue("k4"), "in data");
  EXPECT_STREQ(table.fGetValue("k5"), "any element is a row");
}

// Element names are matched exactly as written. A misspelt Tabel, an ss: prefix on each name or a
// missing level all find no table.
TEST_F(LocalizationTest, DocumentsWithoutTheExpectedElementsGiveAnEmptyTable) {
  const char* shapes[] = {
      "<Other/>",
      "<Workbook/>",
      "<Workbook><Worksheet/></Workbook>",
      "<Workbook><Worksheet><Table/></Worksheet></Workbook>",
      "<Workbook><Worksheet><Tabel><Row><Cell><Data>k</Data></Cell></Row></Tabel></Worksheet></Workbook>",
      "<ss:Workbook><ss:Worksheet><ss:Table><ss:Row/></ss:Table></ss:Worksheet></ss:Workbook>",
  };
  for (const char* xml : shapes) {
    // A fresh manager for each shape keeps one count from adding to the next.
    QC_LOCALIZATION_MANAGER fresh;
    EXPECT_EQ(fresh.fInit(parse(xml), 0, 0), 0) << xml;
    EXPECT_STREQ(fresh.fGetValue("k"), "etwas");
  }
  // A null document gives 0 through both the column form and the header form of fInit.
  EXPECT_EQ(table.fInit(nullptr, 0, 0), 0);
  EXPECT_EQ(table.fInit(nullptr, 0, "en", "de"), 0);
}

TEST_F(LocalizationTest, OnlyTheFirstWorksheetAndTableAreRead) {
  const char* xml =
      "<Workbook><Worksheet><Table><Row><Cell><Data>a</Data></Cell><Cell><Data>A</Data></Cell></Row></Table>"
      "<Table><Row><Cell><Data>b</Data></Cell><Cell><Data>B</Data></Cell></Row></Table></Worksheet>"
      "<Worksheet><Table><Row><Cell><Data>c</Data></Cell><Cell><Data>C</Data></Cell></Row></Table></Worksheet>"
      "</Workbook>";
  // Only the first Table of the first Worksheet is read, so the other two rows never become
  // entries and the count is 1.
  ASSERT_EQ(table.fInit(parse(xml), 0, 0), 1);
  EXPECT_STREQ(table.fGetValue("a"), "A");
  EXPECT_STREQ(table.fGetValue("b"), "etwas");
  EXPECT_STREQ(table.fGetValue("c"), "etwas");
}

TEST_F(LocalizationTest, InitAgainAppendsAndReleaseEmptiesButKeepsTheCount) {
  pugi::xml_document second;
  ASSERT_TRUE(second.load_string(sheet({{"k", "second"}, {"x", "X"}}).c_str()));
  ASSERT_EQ(table.fInit(parse(sheet({{"k", "first"}})), 0, 0), 1);
  // The second read appends its two rows after the first read's row, and the result is the total
  // of 3.
  ASSERT_EQ(table.fInit(&second, 0, 0), 3);
  // With two k entries, the lookup returns the one read first.
  EXPECT_STREQ(table.fGetValue("k"), "first");
  EXPECT_STREQ(table.fGetValue("x"), "X");
  EXPECT_STREQ(table.fGetValue(1), "first");  // ids restart at 1 for each read
  // Id 1 names both reads' k rows, and lookup finds the earlier of them; id 2 exists only as the
  // second read's x row.
  EXPECT_STREQ(table.fGetValue(2), "X");

  // Release returns 0 and empties the entries but leaves fGetCount at 3, so the count no longer
  // matches what is held.
  EXPECT_EQ(table.fRelease(), 0);
  EXPECT_EQ(table.fGetCount(), 3);
  EXPECT_TRUE(table.fGetEntries().empty());
  EXPECT_STREQ(table.fGetValue("k"), "etwas");
}

TEST_F(LocalizationTest, HeaderVariantPicksTheLanguageColumn) {
  // The header row names the key column localization_key and one language for each further column.
  // The quit row has no fourth cell, so French has no text for it.
  const std::string xml = sheet({{"localization_key", "de", "en", "fr"}, {"play", "Spielen", "Play", "Jouer"},
                                 {"quit", "Beenden", "Quit"}});
  const struct {
    int keyColumn;
    const char* language;
    const char* fallback;
    int count;
    int valueColumn;
    const char* play;
    const char* quit;
  } cases[] = {
      {0, "en", "de", 2, 3, "Play", "Quit"},
      {1, "fr", nullptr, 2, 4, "Jouer", "Value not loaded"},
      {0, "es", "de", 2, 2, "Spielen", "Beenden"},       // the fallback header
      {0, "es", "it", 0, 2, "etwas", "etwas"},           // neither header
      {0, "EN", nullptr, 0, 2, "etwas", "etwas"},        // headers compare exactly
      {2, "en", "de", 0, 2, "etwas", "etwas"},           // the key column must read localization_key
      {0, "localization_key", nullptr, 2, 1, "play", "quit"},
  };
  // The last case asks for localization_key as the language. The key column's own header matches,
  // the value column is 1, and each key maps to itself.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("language ") + c.language + ", key column " + std::to_string(c.keyColumn));
    QC_LOCALIZATION_MANAGER fresh;
    // The language header picks the value column, and the fallback header is used when that
    // language is missing. If neither header is found, or the key column's header is not
    // localization_key, no entries are read.
    EXPECT_EQ(fresh.fInit(parse(xml), c.keyColumn, c.language, c.fallback), c.count);
    // A key column of 0 is reported as 1, the first column.
    EXPECT_EQ(fresh.fGetKeyColumn(), c.keyColumn ? c.keyColumn : 1);
    // Wherever no header matched, the value column is reported as 2.
    EXPECT_EQ(fresh.fGetValueColumn(), c.valueColumn);
    EXPECT_STREQ(fresh.fGetValue("play"), c.play);
    EXPECT_STREQ(fresh.fGetValue("quit"), c.quit);
    EXPECT_STREQ(fresh.fGetValue("localization_key"), "etwas");  // the header row is never an entry
    if (c.count) {
      EXPECT_STREQ(fresh.fGetValue(1), c.play);  // ids count from the row after the header
    }
  }
}

}  // namespace
