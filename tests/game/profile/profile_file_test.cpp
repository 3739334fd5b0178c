// The profile file's layout and every field's way into and out of it.
#include <cfloat>
#include <climits>

#include "profile_fixture.h"

namespace {

using profile_test::kTemplate;
using profile_test::kTwoPlayers;
using Profile = PLAYER_PROFILE;

// Each loadPlayer call overwrites player.xml before loading, so the loops below test every case on
// a fresh one-player file and no case sees an earlier case's values.
class ProfileFile : public profile_test::ProfileFolder {
 protected:
  // Loads the first player of a file that holds one "player" element with these attributes and
  // children.
  Profile loadPlayer(const std::string& attributes, const std::string& children = "") {
    // The player is loaded by its name "P", so the lastplayer element never decides which player
    // comes back.
    write("<lastplayer lpname=\"\"/><player name=\"P\" " + attributes + ">" + children + "</player>");
    return Profile(file(), L"P");
  }
};

TEST_F(ProfileFile, NewPlayerIsWrittenInTheFileLayout) {
  Profile profile(file(), L"");
  ASSERT_TRUE(profile.InitNewPlayer(L"Ann"));
  // No file exists yet and no template is set, so the save writes a document that holds the player
  // element alone, with no lastplayer element.
  ASSERT_EQ(profile.SaveToXML(nullptr), Profile::SAVE_DONE);
  // The comparison is byte for byte, so it fixes the writer's attribute order, its tab indentation
  // and its " />" closing; reordering any attribute in the writer fails here.
  EXPECT_EQ(read(file()),
            "<?xml version=\"1.0\"?>\n"
            "<player name=\"Ann\" totalscore=\"0\" tileset=\"2\" money=\"0\" XP=\"0\" rank=\"0\" ability_slots=\"1\""
            " bonus_slots=\"1\" totaltilesremoved=\"0\" totalbonusused=\"0\" custom_cursor=\"true\""
            " full_screen=\"true\" sound_volume=\"0.5\" music_volume=\"0.5\" seen_start_comics=\"false\""
            " DoTilesShadowing=\"false\" seen_end_comics=\"false\" tutorial_show=\"true\" show_shop_msg=\"true\""
            " lastlevel=\"1\" lastpack=\"1\" sessionscount=\"0\">\n"
            "\t<bonuses slot1=\"0\" slot2=\"0\" slot3=\"0\">\n"
            "\t\t<bonus name=\"allclickable\" id=\"1\" recover=\"15\" impr=\"0\" set=\"0\" />\n"
            "\t\t<bonus name=\"tosschips\" id=\"2\" recover=\"10\" impr=\"1\" set=\"0\" />\n"
            "\t\t<bonus name=\"deleteany\" id=\"3\" recover=\"4\" impr=\"0\" set=\"0\" />\n"
            "\t\t<bonus name=\"showspec\" id=\"4\" recover=\"8\" impr=\"0\" set=\"0\" />\n"
            "\t</bonuses>\n"
            "\t<abilities slot1=\"0\" slot2=\"0\" slot3=\"0\">\n"
            "\t\t<ability name=\"startmult\" id=\"1\" impr=\"0\" set=\"0\" />\n"
            "\t\t<ability name=\"xpmult\" id=\"2\" impr=\"0\" set=\"0\" />\n"
            "\t\t<ability name=\"fadeunable\" id=\"3\" impr=\"1\" set=\"0\" />\n"
            "\t\t<ability name=\"tip\" id=\"4\" impr=\"0\" set=\"0\" />\n"
            "\t</abilities>\n"
            "\t<trophies />\n"
            "\t<packs />\n"
            "\t<levels />\n"
            "\t<levels_info />\n"
            "</player>\n");
  // Reloaded, the first slots hold the shuffle and the darkening, the others what was written.
  Profile again(file(), L"Ann");
  // The file says slot1="0" in both tables, yet slot 0 comes back as bonus 2 and ability 3: the
  // loader sets the first slot whatever the file holds.
  EXPECT_EQ(again.bonus_in_slot[0], 2);
  EXPECT_EQ(again.ability_in_slot[0], 3);
  EXPECT_EQ(again.bonus_in_slot[1], 0);
  EXPECT_EQ(again.ability_in_slot[2], 0);
}

TEST_F(ProfileFile, EveryFieldReadsBackBesidePlayersAndTablesThatStay) {
  std::string original = write(kTwoPlayers);
  Profile bea(file(), L"Bea");
  bea.name = L"Bea";
  bea.totalscore = 16777217;  // beyond what a float holds exactly
  bea.money = 2147483647;
  bea.XP = 1234567.0f;
  bea.rank = 4;
  bea.totaltilesremoved = 99001;
  bea.totalbonusused = 77;
  bea.ability_slots = 3;
  bea.bonus_slots = 2;
  bea.lastpack = 5;
  bea.lastlevel = 20;
  bea.sound_volume = 0.1f;
  bea.music_volume = 0.9f;
  bea.custom_cursor = false;
  bea.full_screen = true;
  bea.seen_start_comics = true;
  bea.seen_end_comics = true;
  bea.tutorial_show = false;
  bea.show_shop_msg = false;
  bea.DoTilesShadowing = true;
  bea.tileset = "4";
  // The recover values set next are kept on reload rather than recomputed: Bonus(1, 4) would get
  // 10 from CalculateRecoveryRates, yet 20 comes back.
  bea.bonuses = {Profile::Bonus(1, 4), Profile::Bonus(2, 3), Profile::Bonus(3, 2), Profile::Bonus(4, 0)};
  for (int i = 0; i < 4; ++i) {
    bea.bonuses[i].recover = 20 + i;
    // set alternates 0, 1, 0, 1, so both values of the flag make the trip.
    bea.bonuses[i].set = i % 2;
  }
  bea.abilities = {Profile::Ability(1, 2, 1), Profile::Ability(2, 3, 0), Profile::Ability(3, 4, 1),
                   Profile::Ability(4, 1, 1)};
  bea.bonus_in_slot[1] = 4;
  bea.bonus_in_slot[2] = 3;
  bea.ability_in_slot[1] = 1;
  bea.ability_in_slot[2] = 2;
  int packs[6] = {1, 1, 0, 1, 0, 1};
  std::copy(std::begin(packs), std::end(packs), bea.packs);
  // Stored out of order on purpose; the writer keeps the stored order (WritersKeepTheFileRules
  // expects id7 before id3), so the ascending order on reload comes from reading.
  bea.trophies = {26, 4, 13};
  bea.levels[0][0] = 3;
  bea.levels[0][19] = 0;
  bea.levels[3][9] = 2;
  bea.levels[5][19] = 1;
  // Each record is pack, level, MaxScore; 4294967295 is 2^32 - 1, the largest score that survives
  // the writer, which keeps only the low 32 bits.
  bea.levels_info = {{1, 1, 3000}, {6, 20, 4294967295LL}, {4, 10, 7}};
  bea.sessionscount = 31;
  ASSERT_EQ(bea.SaveToXML(nullptr), Profile::SAVE_DONE);

  Profile back(file(), L"Bea");
  EXPECT_EQ(back.name, L"Bea");
  EXPECT_EQ(back.xml_path, file());
  // 16777217 is 2^24 + 1, the first integer a float cannot hold, so this passes only if totalscore
  // never goes through a float on either side.
  EXPECT_EQ(back.totalscore, 16777217);
  EXPECT_EQ(back.money, 2147483647);
  EXPECT_EQ(back.XP, 1234567.0f);
  EXPECT_EQ(back.rank, 4);
  EXPECT_EQ(back.totaltilesremoved, 99001);
  EXPECT_EQ(back.totalbonusused, 77);
  EXPECT_EQ(back.ability_slots, 3);
  EXPECT_EQ(back.bonus_slots, 2);
  EXPECT_EQ(back.lastpack, 5);
  EXPECT_EQ(back.lastlevel, 20);
  EXPECT_EQ(back.sound_volume, 0.1f);
  EXPECT_EQ(back.music_volume, 0.9f);
  EXPECT_FALSE(back.custom_cursor);
  EXPECT_TRUE(back.full_screen);
  EXPECT_TRUE(back.seen_start_comics);
  EXPECT_TRUE(back.seen_end_comics);
  EXPECT_FALSE(back.tutorial_show);
  EXPECT_FALSE(back.show_shop_msg);
  EXPECT_TRUE(back.DoTilesShadowing);
  EXPECT_EQ(back.tileset, "4");
  ASSERT_EQ(back.bonuses.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.bonuses[i].id, i + 1);
    EXPECT_EQ(back.bonuses[i].impr, bea.bonuses[i].impr);
    EXPECT_EQ(back.bonuses[i].recover, 20 + i);
    EXPECT_EQ(back.bonuses[i].progress, 20 + i);  // loaded bonuses are charged
    EXPECT_EQ(back.bonuses[i].set, i % 2);
  }
  ASSERT_EQ(back.abilities.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.abilities[i].id, i + 1);
    EXPECT_EQ(back.abilities[i].impr, bea.abilities[i].impr);
    EXPECT_EQ(back.abilities[i].set, bea.abilities[i].set);
  }
  // Slot 0 was never assigned, yet reads as 2 and 3; slots 1 and 2 keep 4, 3 and 1, 2 as saved.
  EXPECT_EQ(std::vector<int>(back.bonus_in_slot, back.bonus_in_slot + 3), (std::vector<int>{2, 4, 3}));
  EXPECT_EQ(std::vector<int>(back.ability_in_slot, back.ability_in_slot + 3), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(std::vector<int>(back.packs, back.packs + 6), std::vector<int>(packs, packs + 6));
  EXPECT_EQ(back.trophies, (std::vector<int>{4, 13, 26}));  // read back in ascending order
  for (int p = 0; p < 6; ++p) {
    for (int l = 0; l < 20; ++l) EXPECT_EQ(back.levels[p][l], bea.levels[p][l]) << p << " " << l;
  }
  ASSERT_EQ(back.levels_info.size(), 3u);
  EXPECT_EQ(back.fGetMaxScore(6, 20), 4294967295LL);
  EXPECT_EQ(back.fGetMaxScore(4, 10), 7);
  EXPECT_EQ(back.levels_info[0].MaxScore, 3000);
  EXPECT_EQ(back.sessionscount, 31);

  // Cid, the tables and the order of everything but Bea are as they were; Bea moved to the end and
  // became the last player.
  std::string saved = read(file());
  // playerText reprints the element through fDocumentText, so Cid must match the original in
  // content and in the writer's formatting.
  EXPECT_EQ(playerText(saved, "Cid"), playerText(kTwoPlayers, "Cid"));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(saved.c_str()));
  std::vector<std::string> order;
  for (pugi::xml_node node : doc.children()) order.push_back(node.name() + std::string(node.attribute("name").value()));
  // Element name plus name attribute tells the two players apart: Bea's element left its place
  // before Cid and was appended after it, while lastplayer stays first.
  EXPECT_EQ(order, (std::vector<std::string>{"lastplayer", "packs", "ranks", "playerCid", "playerBea"}));
  EXPECT_STREQ(doc.child("lastplayer").attribute("lpname").value(), "Bea");
  pugi::xml_document before;
  before.load_string(kTwoPlayers);
  // Each table is copied alone into a new document and printed, so the check covers the table and
  // all its children wherever it sits in the file.
  for (const char* table : {"packs", "ranks"}) {
    pugi::xml_document a, b;
    a.append_copy(before.child(table));
    b.append_copy(doc.child(table));
    EXPECT_EQ(Profile::fDocumentText(a), Profile::fDocumentText(b)) << table;
  }
}

TEST_F(ProfileFile, SavingWhatWasLoadedChangesNoByte) {
  write(kTwoPlayers);
  // Cid is the last element and the last player, as the file's writer leaves them.
  Profile cid(file(), L"Cid");
  // Nothing has to move and lastplayer already names Cid, so saving an unchanged Cid must
  // reproduce the original bytes exactly.
  ASSERT_EQ(cid.SaveToXML(nullptr), Profile::SAVE_DONE);
  EXPECT_EQ(read(file()), kTwoPlayers);

  Profile bea(file(), L"Bea");
  // Bea's first save moves her to the end and names her the last player, so the bytes change once;
  // the second load-and-save must then change nothing.
  ASSERT_EQ(bea.SaveToXML(nullptr), Profile::SAVE_DONE);
  std::string once = read(file());
  Profile beaAgain(file(), L"Bea");
  ASSERT_EQ(beaAgain.SaveToXML(nullptr), Profile::SAVE_DONE);
  EXPECT_EQ(read(file()), once);
  EXPECT_EQ(playerText(once, "Bea"), playerText(kTwoPlayers, "Bea"));
}

TEST_F(ProfileFile, NamesOutsideAsciiKeepTheirPlayers) {
  write(kTemplate);
  Profile first(file(), L"");
  ASSERT_TRUE(first.InitNewPlayer(L"Zo\u00eb \u674e"));
  first.money = 12;
  ASSERT_EQ(first.SaveToXML(nullptr), Profile::SAVE_DONE);
  // The bytes searched for are the UTF-8 form of the same name, so the lastplayer attribute is
  // written in UTF-8.
  EXPECT_NE(read(file()).find("lpname=\"Zo\xc3\xab \xe6\x9d\x8e\""), std::string::npos);
  Profile back(file(), L"");  // the last player
  // The empty name above takes the player's name from lpname, so this also checks that the UTF-8
  // text is read back into the same wide string.
  EXPECT_EQ(back.name, L"Zo\u00eb \u674e");
  EXPECT_EQ(back.money, 12);
}

// ---- reading rules ----

struct NumberCase {
  const char* attribute;
  const char* text;
  double expected;
};

// Widens each field to double so one table can check int and float fields alike; an attribute
// missing from this list fails the test and yields 0.
double FieldOf(const Profile& p, const std::string& attribute) {
  if (attribute == "totalscore") return p.totalscore;
  if (attribute == "money") return p.money;
  if (attribute == "XP") return p.XP;
  if (attribute == "rank") return p.rank;
  if (attribute == "ability_slots") return p.ability_slots;
  if (attribute == "bonus_slots") return p.bonus_slots;
  if (attribute == "totaltilesremoved") return p.totaltilesremoved;
  if (attribute == "sound_volume") return p.sound_volume;
  if (attribute == "music_volume") return p.music_volume;
  if (attribute == "lastpack") return p.lastpack;
  if (attribute == "lastlevel") return p.lastlevel;
  if (attribute == "sessionscount") return p.sessionscount;
  ADD_FAILURE() << attribute;
  return 0;
}

TEST_F(ProfileFile, NumbersFollowTheFileRulesAndStayInTheirRanges) {
  // Traced rules: leading spaces are skipped and reading stops at the first bad character,
  // exponents count, fractions are cut toward zero, and out-of-range values clamp to the type's
  // limits. Some fields clamp further: money and rank stop at 0, ability_slots caps at 3, the
  // volumes stay in 0 to 1, lastpack in 1 to 6 and lastlevel in 1 to 20. XP overflow gives
  // FLT_MAX, while inf and nan read as 0.
  const NumberCase cases[] = {
      {"totalscore", "16777217", 16777217},  // exact, not through a float
      {"totalscore", "  -12abc", -12},
      {"totalscore", "1e3", 1000},
      {"totalscore", "77.9", 77},
      {"totalscore", "-77.9", -77},
      {"totalscore", "99999999999", INT_MAX},
      {"totalscore", "-1e300", INT_MIN},
      {"money", "0x10", 0},  // base 10 only
      {"money", "", 0},
      {"money", "-12", 0},  // a player's money is never negative
      {"money", "-99999999999", 0},
      {"money", "99999999999", INT_MAX},
      {"XP", "1234567", 1234567},
      {"XP", "2.5e1x", 25},
      {"XP", "1e999", FLT_MAX},
      {"XP", "inf", 0},
      {"XP", "nan", 0},
      {"XP", ".5", 0.5},
      {"rank", "-5", 0},
      {"totaltilesremoved", "+42", 42},
      {"totaltilesremoved", "3000000000", INT_MAX},
      {"sessionscount", "-3000000000", INT_MIN},
      {"ability_slots", "7", 3},
      {"bonus_slots", "-1", 0},
      {"sound_volume", "1.5", 1},
      {"music_volume", "-0.2", 0},
      {"sound_volume", "0.3", 0.3f},
      {"lastpack", "0", 1},
      {"lastpack", "9", 6},
      {"lastlevel", "99", 20},
      {"lastlevel", "13", 13},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=\"" + c.text + "\"");
    Profile p = loadPlayer(std::string(c.attribute) + "=\"" + c.text + "\"");
    // 0.3f is a float literal, so it equals sound_volume after both are widened to double, where
    // 0.3 would not.
    EXPECT_EQ(FieldOf(p, c.attribute), c.expected);
  }
}

TEST_F(ProfileFile, FlagsReadTheirOwnWay) {
  struct Case {
    const char* text;
    bool exact;  // custom_cursor and the others
    bool loose;  // full_screen
  } cases[] = {{"true", true, true}, {"yes", false, true}, {"1", false, true}, {"True", false, true},
               {"false", false, false}, {"", false, false}, {" true", false, false}, {"no", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string v = std::string("=\"") + c.text + "\"";
    // All seven flags get the same text in one file: the six exact ones are true only for the
    // exact text "true", while full_screen also takes "yes", "1" and "True"; a leading space makes
    // both kinds false.
    Profile p = loadPlayer("custom_cursor" + v + " full_screen" + v + " seen_start_comics" + v + " DoTilesShadowing" +
                           v + " seen_end_comics" + v + " tutorial_show" + v + " show_shop_msg" + v);
    EXPECT_EQ(p.custom_cursor, c.exact);
    EXPECT_EQ(p.seen_start_comics, c.exact);
    EXPECT_EQ(p.DoTilesShadowing, c.exact);
    EXPECT_EQ(p.seen_end_comics, c.exact);
    EXPECT_EQ(p.tutorial_show, c.exact);
    EXPECT_EQ(p.show_shop_msg, c.exact);
    EXPECT_EQ(p.full_screen, c.loose);
  }
}

TEST_F(ProfileFile, AnEmptyPlayerElementLoadsAsNothingButTheShuffle) {
  Profile p = loadPlayer("");
  EXPECT_EQ(p.name, L"P");
  // The element has no name attribute and the file no lastplayer element; it is the only player,
  // so loading with an empty name returns it.
  Profile bare = [&] {
    write("<player/>");
    return Profile(file(), L"");
  }();
  EXPECT_EQ(bare.name, L"");
  // Missing attributes read as zero or false, not as a new player's defaults: sound_volume is 0
  // although a new player gets 0.5, and tutorial_show is false although a new player's is true.
  EXPECT_EQ(bare.totalscore, 0);
  EXPECT_EQ(bare.money, 0);
  EXPECT_EQ(bare.XP, 0.0f);
  EXPECT_EQ(bare.sound_volume, 0.0f);
  EXPECT_EQ(bare.tileset, "2");
  EXPECT_FALSE(bare.custom_cursor);
  EXPECT_FALSE(bare.full_screen);
  EXPECT_FALSE(bare.tutorial_show);
  // Pack and level numbers are never outside the game's packs and levels.
  EXPECT_EQ(bare.lastpack, 1);
  EXPECT_EQ(bare.lastlevel, 1);
  // No pack is open and every level reads -1, which tells an unplayed level apart from a result of
  // 0.
  for (int pack : bare.packs) EXPECT_EQ(pack, 0);
  for (auto& pack : bare.levels) {
    for (int result : pack) EXPECT_EQ(result, -1);
  }
  EXPECT_TRUE(bare.trophies.empty());
  EXPECT_TRUE(bare.abilities.empty());
  // The board needs the shuffle: it is there, charged, with a new player's improvement.
  ASSERT_EQ(bare.bonuses.size(), 1u);
  // The added record has id 2 and impr 1; recover 10 is what CalculateRecoveryRates gives for that
  // pair, and progress equals it, so the bonus starts charged.
  EXPECT_EQ(bare.bonuses[0].id, 2);
  EXPECT_EQ(bare.bonuses[0].impr, 1);
  EXPECT_EQ(bare.bonuses[0].recover, 10);
  EXPECT_EQ(bare.bonuses[0].progress, 10);
  EXPECT_EQ(bare.bonus_in_slot[0], 2);
  EXPECT_EQ(bare.ability_in_slot[0], 3);
}

TEST_F(ProfileFile, ChildrenReadAsTheirRulesSayAndStayInRange) {
  Profile p = loadPlayer(
      "", "<bonuses slot1=\"4\" slot2=\"9\" slot3=\"-1\">"
          "<bonus id=\"1\" recover=\"12\" impr=\"3\" set=\"1\"/><x id=\"3\" recover=\"-4\"/>"
          "<bonus id=\"9\" recover=\"5\"/><bonus id=\"4\"/><bonus id=\"1\" recover=\"1\"/></bonuses>"
          "<abilities slot1=\"1\" slot2=\"3\" slot3=\"7\"><ability id=\"2\" impr=\"1\" set=\"1\"/>"
          "<ability id=\"0\"/></abilities>"
          "<trophies id3=\"\" id1=\"x\" id0=\"\" id100=\"\" id99=\"\"/>"
          "<packs id2=\"\" id6=\"no\" id7=\"\"/>"
          "<levels lvl35=\"2\" lvl05=\"3\" lvl11=\"9\" lvl12=\"-7\" lvl120=\"1\" lvl620=\"\"/>"
          "<levels_info><x/><level_info pack=\"1\" level=\"2\" MaxScore=\"4294967295\"/>"
          "<other pack=\"2\" level=\"1\" MaxScore=\"-5\"/><level_info pack=\"7\" level=\"1\" MaxScore=\"1\"/>"
          "<level_info pack=\"3\" level=\"21\"/><level_info pack=\"6\" level=\"20\" MaxScore=\"99999999999\"/>"
          "</levels_info>");
  // Every child of "bonuses" is a record whatever its name; ids outside 1 to 4 name no bonus; the
  // shuffle, missing, is added charged.
  ASSERT_EQ(p.bonuses.size(), 6u);
  EXPECT_EQ(p.bonuses[0].recover, 12);
  EXPECT_EQ(p.bonuses[0].impr, 3);
  EXPECT_EQ(p.bonuses[0].progress, 12);
  EXPECT_EQ(p.bonuses[1].id, 3);
  // The child named "x" still counts as a record; its recover of -4 is clamped to 0.
  EXPECT_EQ(p.bonuses[1].recover, 0);
  // Id 9 lies outside 1 to 4 and reads as 0, but the record stays in the list.
  EXPECT_EQ(p.bonuses[2].id, 0);
  // Five records came from the file, including a second id 1, so the added shuffle lands at index
  // 5.
  EXPECT_EQ(p.bonuses[5].id, 2);
  EXPECT_EQ(p.fGetBonus(2), &p.bonuses[5]);
  // slot1="4" is replaced by 2, while "9" and "-1" name no bonus and read as 0.
  EXPECT_EQ(std::vector<int>(p.bonus_in_slot, p.bonus_in_slot + 3), (std::vector<int>{2, 0, 0}));
  ASSERT_EQ(p.abilities.size(), 2u);
  EXPECT_EQ(p.abilities[0].impr, 1);
  EXPECT_EQ(p.abilities[1].id, 0);
  // Slots may repeat: slot2="3" keeps ability 3 beside the 3 placed in slot 0, and slot3="7" reads
  // as 0; unlike bonuses, no ability record is added.
  EXPECT_EQ(std::vector<int>(p.ability_in_slot, p.ability_in_slot + 3), (std::vector<int>{3, 3, 0}));
  // Only ids 1 to 99 count: id0 and id100 are dropped, the value "x" is ignored, and the result is
  // sorted.
  EXPECT_EQ(p.trophies, (std::vector<int>{1, 3, 99}));
  // Packs 2 and 6 count whatever their values; id7 lies beyond the six packs and is dropped.
  EXPECT_EQ(std::vector<int>(p.packs, p.packs + 6), (std::vector<int>{0, 1, 0, 0, 0, 1}));
  // Keys are "lvl", then the pack digit, then the level number: lvl35 is pack 3, level 5, cell
  // [2][4].
  EXPECT_EQ(p.levels[2][4], 2);
  // lvl11="9" lands in [0][0], clamped to 3, the highest result.
  EXPECT_EQ(p.levels[0][0], 3);
  EXPECT_EQ(p.levels[0][1], -1);
  // lvl120 reads as pack 1, level 20, not as pack 12, level 0; lvl12="-7" was clamped up to -1.
  EXPECT_EQ(p.levels[0][19], 1);
  // lvl620="" reads as 0, a played level, not -1.
  EXPECT_EQ(p.levels[5][19], 0);
  // lvl05 names pack 0 and is dropped, so pack 1, level 5 stays unplayed.
  EXPECT_EQ(p.levels[0][4], -1);
  // Records from the first "level_info" on, whatever their names; levels that do not exist are left out.
  ASSERT_EQ(p.levels_info.size(), 3u);
  EXPECT_EQ(p.fGetMaxScore(1, 2), 4294967295LL);
  // The "other" element counts because it follows the first level_info, and its MaxScore of -5 is
  // clamped to 0; pack 7 and level 21 are dropped.
  EXPECT_EQ(p.fGetMaxScore(2, 1), 0);
  EXPECT_EQ(p.levels_info[1].pack, 2);
  // 99999999999 is clamped to 4294967295.
  EXPECT_EQ(p.fGetMaxScore(6, 20), 4294967295LL);

  // Five records save as the four ids, each with its first record's values.
  ASSERT_EQ(p.SaveToXML(nullptr), Profile::SAVE_DONE);
  pugi::xml_document doc;
  doc.load_string(read(file()).c_str());
  pugi::xml_node bonuses = doc.child("player").child("bonuses");
  EXPECT_EQ(std::distance(bonuses.children().begin(), bonuses.children().end()), 4);
  // Id 1 keeps the first record's 12, not the later duplicate's 1.
  EXPECT_STREQ(bonuses.find_child_by_attribute("id", "1").attribute("recover").value(), "12");
  // Id 2 comes from the shuffle record added on load; id 3 comes from the "x" record, clamped to
  // 0, and the id-0 record is not written.
  EXPECT_STREQ(bonuses.find_child_by_attribute("id", "2").attribute("recover").value(), "10");
  EXPECT_STREQ(bonuses.find_child_by_attribute("id", "3").attribute("recover").value(), "0");
}

TEST_F(ProfileFile, WritersKeepTheFileRules) {
  Profile p(file(), L"");
  ASSERT_TRUE(p.InitNewPlayer(L"W"));
  p.packs[0] = 2;  // only state 1 is open
  p.packs[2] = 1;
  p.trophies = {7, 3};
  // With no bonus records at all, the writer still emits a bare tosschips element with id 2 and no
  // other attributes.
  p.bonuses.clear();
  p.abilities = {Profile::Ability(3, 2, 1)};
  p.levels_info = {{2, 5, 4294967296LL}, {2, 6, 4294967297LL}};
  ASSERT_EQ(p.SaveToXML(nullptr), Profile::SAVE_DONE);
  std::string text = read(file());
  EXPECT_NE(text.find("<trophies id7=\"\" id3=\"\" />"), std::string::npos);
  EXPECT_NE(text.find("<packs id3=\"\" />"), std::string::npos);
  EXPECT_NE(text.find("<bonus name=\"tosschips\" id=\"2\" />"), std::string::npos);
  // The single ability record is written as the first ability, id 1, with its impr 2 and set 1.
  EXPECT_NE(text.find("<ability name=\"startmult\" id=\"1\" impr=\"2\" set=\"1\" />"), std::string::npos);
  // The best score keeps its low 32 bits.
  EXPECT_NE(text.find("<level_info pack=\"2\" level=\"5\" MaxScore=\"0\" />"), std::string::npos);
  // 4294967296 is 2^32 and 4294967297 is 2^32 + 1, so their low 32 bits are 0 and 1.
  EXPECT_NE(text.find("<level_info pack=\"2\" level=\"6\" MaxScore=\"1\" />"), std::string::npos);
}

TEST_F(ProfileFile, WhichPlayerLoads) {
  write(kTwoPlayers);
  // An empty name takes lpname, which names Cid.
  EXPECT_EQ(Profile(file(), L"").name, L"Cid");  // the last player
  EXPECT_EQ(Profile(file(), L"Bea").money, 250);
  Profile stranger(file(), L"Nobody");  // the first player, under that player's own name
  EXPECT_EQ(stranger.name, L"Bea");
  EXPECT_EQ(stranger.money, 250);

  write("<ranks/>");
  Profile none(file(), L"Bea");  // no player at all: a new player without a name
  EXPECT_EQ(none.name, L"");
  EXPECT_EQ(none.xml_path, file());
  // Unlike a nameless player element, which gets bonus 2 in slot 0, a file with no player leaves
  // slot 0 at 0 and holds four bonus records.
  EXPECT_EQ(none.bonus_in_slot[0], 0);
  EXPECT_EQ(none.bonuses.size(), 4u);
}

TEST_F(ProfileFile, SavingWithoutALastPlayerElementCreatesNone) {
  write("<ranks><rank title=\"Candidate\" xp=\"0\"/></ranks><player name=\"A\" money=\"1\"/>");
  Profile a(file(), L"A");
  a.money = 2;
  ASSERT_EQ(a.SaveToXML(nullptr), Profile::SAVE_DONE);
  std::string text = read(file());
  // The save replaces A's element but adds no lastplayer element; the reload by name shows the new
  // money was written.
  EXPECT_EQ(text.find("lastplayer"), std::string::npos);
  EXPECT_EQ(Profile(file(), L"A").money, 2);
}

// ---- bonuses and best scores ----

TEST(ProfileBonuses, RecoveryRatesFollowIdAndImprovement) {
  qel_test::TempDir dir;
  Profile p((dir.path() / "none.xml").string(), L"");
  // Rows are ids 1 to 4 and columns follow imprs; impr 0 and 9 give the impr-1 rate. Id 2 with
  // impr 1 gives 10, the recover a new player's tosschips has.
  const int rates[4][6] = {
      // impr: 4, 3, 2, 1, 0, 9
      {10, 12, 13, 15, 15, 15}, {4, 6, 8, 10, 10, 10}, {1, 2, 3, 4, 4, 4}, {2, 4, 6, 8, 8, 8}};
  const int imprs[6] = {4, 3, 2, 1, 0, 9};
  for (int id = 1; id <= 4; ++id) {
    for (int k = 0; k < 6; ++k) {
      p.bonuses = {Profile::Bonus(id, imprs[k])};
      p.CalculateRecoveryRates();
      EXPECT_EQ(p.bonuses[0].recover, rates[id - 1][k]) << "id " << id << " impr " << imprs[k];
    }
  }
  // Id 0 is none of the four bonuses, so its recover is left as set.
  p.bonuses = {Profile::Bonus(0, 4)};
  p.bonuses[0].recover = 33;
  p.CalculateRecoveryRates();
  EXPECT_EQ(p.bonuses[0].recover, 33);
}

TEST(ProfileBonuses, ChargingCountsPairsAndNeverDividesByZero) {
  qel_test::TempDir dir;
  Profile p((dir.path() / "none.xml").string(), L"");
  p.bonuses = {Profile::Bonus(1, 0), Profile::Bonus(2, 1), Profile::Bonus(3, 0)};
  p.bonuses[0].recover = 4;
  p.bonuses[0].progress = 3;
  p.bonuses[1].recover = 10;
  p.bonuses[1].set = 1;
  p.bonuses[2].recover = 0;
  // Adds 3 to the progress of each bonus whether set or not: 3 + 3 = 6 and 0 + 3 = 3, while the
  // third, whose recover is 0, stays at 0.
  p.IncrPair(3);
  EXPECT_EQ(p.bonuses[0].progress, 6);  // may end above its charge
  EXPECT_EQ(p.bonuses[1].progress, 3);
  EXPECT_EQ(p.bonuses[2].progress, 0);
  // fCharge is progress over recover, capped at 1: 6/4 gives 1, 3/10 gives 0.3, and a recover of 0
  // reads as fully charged instead of dividing by zero.
  EXPECT_FLOAT_EQ(p.bonuses[0].fCharge(), 1.0f);
  EXPECT_FLOAT_EQ(p.bonuses[1].fCharge(), 0.3f);
  EXPECT_FLOAT_EQ(p.bonuses[2].fCharge(), 1.0f);
  p.RechargeBonus();
  EXPECT_EQ(p.bonuses[0].progress, 6);  // not set: unchanged
  // RechargeBonus raises progress to recover only for bonuses whose set is 1.
  EXPECT_EQ(p.bonuses[1].progress, 10);
  // fGetAbility returns a pointer into abilities, the third record for id 3, and nullptr for an id
  // with no record.
  EXPECT_EQ(p.fGetAbility(3), &p.abilities[2]);
  EXPECT_EQ(p.fGetAbility(5), nullptr);
}

TEST(ProfileScores, BestScoresKeepTheHighestPerLevel) {
  qel_test::TempDir dir;
  Profile p((dir.path() / "none.xml").string(), L"");
  EXPECT_EQ(p.fGetMaxScore(1, 1), 0);
  p.fSetMaxScore(1, 1, 500);
  p.fSetMaxScore(1, 2, 300);
  p.fSetMaxScore(1, 1, 400);  // lower: unchanged
  // A new pair is appended to levels_info; 5000000000 needs more than 32 bits and is kept whole in
  // memory, though the writer keeps only its low 32 bits.
  p.fSetMaxScore(2, 1, 5000000000LL);
  p.fSetMaxScore(1, 2, 301);
  EXPECT_EQ(p.fGetMaxScore(1, 1), 500);
  EXPECT_EQ(p.fGetMaxScore(1, 2), 301);
  // fGetSummPack adds one pack's best scores: 500 + 301 = 801; a pack with no records sums to 0.
  EXPECT_EQ(p.fGetSummPack(1), 801);
  EXPECT_EQ(p.fGetSummPack(2), 5000000000LL);
  EXPECT_EQ(p.fGetSummPack(3), 0);
  // Three pairs give three records: raising (1, 2) from 300 to 301 updated its record in place,
  // and the order is the order in which pairs were first set.
  ASSERT_EQ(p.levels_info.size(), 3u);
  EXPECT_EQ(p.levels_info[2].pack, 2);
}

}  // namespace
