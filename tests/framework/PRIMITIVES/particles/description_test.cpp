/*
 * Checks how fLoadParticleSystem applies one XML particle description to an extended emitter. The
 * fixture parses a string with pugixml and passes its first element to the loader. With it go an
 * image source, which records each requested name and always returns one 8 x 8 texture, and a
 * screen resolution that defaults to 1024 x 768. The tests fix what a description without a
 * texture changes, what each attribute or child sets, and how whole numbers, floats, booleans,
 * hexadecimal colours and the screen-centred area are read, edge cases included.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "framework/PRIMITIVES/QPARTICLES_XML.h"
#include "particle_fixture.h"

using namespace QEL;
using qel_test::ParticleTest;

namespace {

// gtest builds a new fixture for each test, so the emitter, the image and the record of requested
// names start fresh every time.
class DescriptionTest : public ParticleTest {
 protected:
  // Applies `xml` (one element) to the emitter at 1024 x 768.
  void load(const std::string& xml, QS_POINT resolution = QS_POINT(1024, 768)) {
    // ASSERT_TRUE in a void helper returns only from this helper, so a parse failure is reported
    // but the calling test keeps running.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    // The loader reads the attributes and children of the single element against the given
    // resolution.
    fLoadParticleSystem(&m_emitter, doc.first_child(), m_source, resolution);
  }
  // The same for one attribute or child of an otherwise minimal description.
  void loadAttribute(const std::string& name, const std::string& value) {
    // Every load made through here names a texture, so the loader always reaches the part that
    // applies settings.
    load("<particles texture='star' " + name + "='" + value + "'/>");
  }
  void loadChild(const std::string& name, const std::string& text) {
    load("<particles texture='star'><" + name + ">" + text + "</" + name + "></particles>");
  }

  QS_TEXTURE m_image{0, QS_POINT(8, 8)};
  std::vector<std::string> m_asked;
  // The same image comes back for any name, so a test tells from m_asked which name was requested
  // and from the emitter's texture whether the result was applied.
  PARTICLE_IMAGE_SOURCE m_source = [this](const char* name) {
    m_asked.emplace_back(name);
    return &m_image;
  };
  // Built with the fixture's texture and no pattern particle, so every value a test does not load
  // keeps the emitter's default.
  QC_PARTICLE_SYSTEM_EX m_emitter{&m_texture, nullptr};
};

// Every setting the description can reach, for comparing two emitters.
struct Settings {
  QS_TEXTURE* texture;
  bool additive;
  int maxCount;
  float spread, rate;
  QS_VECTOR3 gravity, velocity;
  QS_EMISSION_AREA area;
  float lifetime, tangent, radial, startSize, endSize;
  uint32_t start, average, end;

  // Reads each value through the emitter's getters; colours are held as uint32_t, so two snapshots
  // compare their packed colour values.
  explicit Settings(QC_PARTICLE_SYSTEM_EX& e)
      : texture(e.fGetTexture()),
        additive(e.fGetDrawSet().additive),
        maxCount(e.fGetMaxCount()),
        spread(e.fGetSpreadAngle()),
        rate(e.fGetEmissionPerSecond()),
        gravity(e.fGetGravity()),
        velocity(e.fGetBaseVelocity()),
        area(e.fGetArea()),
        lifetime(e.fGetPatternParticle()->fGetLifeTime()),
        tangent(e.fGetTangentAccel()),
        radial(e.fGetRadialAccel()),
        startSize(e.fGetStartSize()),
        endSize(e.fGetEndSize()),
        start(e.fGetStartColor()),
        average(e.fGetAverageColor()),
        end(e.fGetEndColor()) {}

  // The defaulted equality compares member by member, so one call shows whether any reachable
  // setting changed.
  bool operator==(const Settings&) const = default;
};

// At 1024 x 768 the area '100 50' is centred on (512, 384): left 512 - 50 = 462, right 562, top
// 384 - 25 = 359, bottom 409.
const char* kFull =
    "<particles texture='pack sparkle' multiply='no' maxCount='300' spreadAngle='0.5' frequency='40'"
    " gravity='3 -7' area='100 50'>"
    "<lifetime>1.5</lifetime><velocity>10 -20</velocity><tangent>6</tangent><radial>-4</radial>"
    "<startSize>2</startSize><endSize>30</endSize><startColor>FF102030</startColor>"
    "<averColor>80FFFFFF</averColor><endColor>00000000</endColor></particles>";

TEST_F(DescriptionTest, WithoutTextureNothingIsApplied) {
  const Settings before(m_emitter);
  std::string body(kFull);
  // 23 is the length of "texture='pack sparkle' " with its trailing blank, so only that attribute
  // is cut out.
  body.replace(body.find("texture='pack sparkle' "), 23, "");
  load(body);
  EXPECT_TRUE(Settings(m_emitter) == before);
  EXPECT_TRUE(m_asked.empty());
}

TEST_F(DescriptionTest, EverySettingIsApplied) {
  load(kFull);
  EXPECT_EQ(m_asked, std::vector<std::string>{"pack sparkle"});
  EXPECT_EQ(m_emitter.fGetTexture(), &m_image);
  // multiply='no' clears the additive flag.
  EXPECT_EQ(m_emitter.fGetDrawSet().additive, 0);
  EXPECT_EQ(m_emitter.fGetMaxCount(), 300);
  EXPECT_EQ(m_emitter.fGetSpreadAngle(), 0.5f);
  EXPECT_EQ(m_emitter.fGetEmissionPerSecond(), 40.0f);
  EXPECT_EQ(m_emitter.fGetGravity(), QS_VECTOR3(3, -7, 0));
  EXPECT_TRUE(m_emitter.fGetArea() == (QS_EMISSION_AREA{462, 359, 562, 409, 0}));
  EXPECT_EQ(m_emitter.fGetPatternParticle()->fGetLifeTime(), 1.5f);
  EXPECT_EQ(m_emitter.fGetBaseVelocity(), QS_VECTOR3(10, -20, 0));
  EXPECT_EQ(m_emitter.fGetTangentAccel(), 6.0f);
  EXPECT_EQ(m_emitter.fGetRadialAccel(), -4.0f);
  EXPECT_EQ(m_emitter.fGetStartSize(), 2.0f);
  EXPECT_EQ(m_emitter.fGetEndSize(), 30.0f);
  EXPECT_EQ(m_emitter.fGetStartColor(), QS_COLORf(0xFF102030u));
  EXPECT_EQ(m_emitter.fGetAverageColor(), QS_COLORf(0x80FFFFFFu));
  EXPECT_EQ(m_emitter.fGetEndColor(), QS_COLORf(0u));
  // Loading sets values but does not start emission.
  EXPECT_FALSE(m_emitter.fIsEmitting());
}

TEST_F(DescriptionTest, TextureAloneChangesOnlyTheTexture) {
  Settings want(m_emitter);
  want.texture = &m_image;
  // The element's name is not checked, and an empty texture name is still passed to the source.
  load("<anything texture=''/>");
  EXPECT_EQ(m_asked, std::vector<std::string>{""});
  EXPECT_TRUE(Settings(m_emitter) == want);
}

TEST_F(DescriptionTest, TwoNumberFormsNeedBothNumbers) {
  // A single number, an empty child and an empty element all leave the vector at zero, while a
  // third number is ignored.
  loadAttribute("gravity", "5");
  EXPECT_EQ(m_emitter.fGetGravity(), QS_VECTOR3(0, 0, 0));
  loadChild("velocity", "");
  EXPECT_EQ(m_emitter.fGetBaseVelocity(), QS_VECTOR3(0, 0, 0));
  load("<particles texture='star'><velocity/></particles>");
  EXPECT_EQ(m_emitter.fGetBaseVelocity(), QS_VECTOR3(0, 0, 0));
  loadAttribute("gravity", "1.5 2e1 9");
  EXPECT_EQ(m_emitter.fGetGravity(), QS_VECTOR3(1.5f, 20, 0));
}

TEST_F(DescriptionTest, AreaIsCentredOnTheScreen) {
  const struct {
    const char* text;
    QS_EMISSION_AREA want;
  } cases[] = {
      {"40", {512, 384, 0, 0, 40}},
      {"200 100", {412, 334, 612, 434, 0}},
      {"200 100 7", {412, 334, 612, 434, 0}},
      {"200  100", {412, 384, 612, 384, 0}},  // two blanks give an empty piece, read as 0
      {"", {412, 384, 612, 384, 0}},          // no piece: the area stays as it was
      // Sizes beyond any screen are clamped to 65536: emission makes whole numbers of the edges.
      {"1e30 1", {-32256, 383.5f, 33280, 384.5f, 0}},
      {"5 -1e30", {509.5f, 33152, 514.5f, -32384, 0}},
      {"3e38", {512, 384, 0, 0, 65536}},
  };
  // Cases load into the same emitter in order, so the empty text shows the previous area kept. For
  // "1e30 1" the width is clamped to 65536, giving 512 - 32768 = -32256 and 512 + 32768 = 33280. A
  // negative height keeps its sign through the clamp, so top and bottom swap.
  for (const auto& c : cases) {
    loadAttribute("area", c.text);
    EXPECT_TRUE(m_emitter.fGetArea() == c.want) << '"' << c.text << '"';
  }
  // An emission inside the clamped area draws whole numbers between its edges.
  loadAttribute("area", "1e30 1");
  m_emitter.fStartEmission();
  m_emitter.fShoot(20);
  for (const QS_PARTICLE* p : live(m_emitter)) {
    EXPECT_GE(p->vertex.pos.x, -32256);
    EXPECT_LT(p->vertex.pos.x, 33280);
  }
  // Whole-number halves of an odd resolution.
  load("<particles texture='star' area='10'/>", QS_POINT(1023, 767));
  // 1023 / 2 and 767 / 2 truncate to 511 and 383.
  EXPECT_TRUE(m_emitter.fGetArea() == (QS_EMISSION_AREA{511, 383, 0, 0, 10}));
}

TEST_F(DescriptionTest, BooleanIsTrueByItsFirstCharacter) {
  const struct {
    const char* text;
    bool want;
  } cases[] = {{"false", false}, {"0", false}, {"no", false}, {"", false},   {" yes", false},
               {"yes", true},    {"True", true}, {"1", true},  {"t", true}, {"Y", true}};
  // " yes" is false, so only the first character counts, and "True" and "Y" show that case does
  // not matter.
  for (const auto& c : cases) {
    // Setting the opposite value first makes each load prove it changed the flag.
    m_emitter.fSetMultiply(!c.want);
    loadAttribute("multiply", c.text);
    EXPECT_EQ(m_emitter.fGetDrawSet().additive, c.want ? 1 : 0) << '"' << c.text << '"';
  }
}

TEST_F(DescriptionTest, WholeNumbersAreDecimalPrefixes) {
  const struct {
    const char* text;
    int want;
  } cases[] = {{"12abc", 12}, {"0x10", 0},  {"010", 10},         {"  -5", -5},        {"+7", 7},
               {"abc", 0},    {"", 0},      {"3.9", 3},          {"99999999999", INT_MAX},
               {"-99999999999", INT_MIN},   {"+-3", 0}};
  // Leading blanks and one sign are accepted and reading stops at the first non-digit. "0x10" and
  // "+-3" therefore give 0, and values beyond int saturate at INT_MAX or INT_MIN.
  for (const auto& c : cases) {
    loadAttribute("maxCount", c.text);
    EXPECT_EQ(m_emitter.fGetMaxCount(), c.want) << '"' << c.text << '"';
  }
}

TEST_F(DescriptionTest, NumbersAreDecimalPrefixesWithExponent) {
  const struct {
    const char* text;
    float want;
  } cases[] = {{"0x10", 0},       {"1.5e1", 15},      {" .5", 0.5f},       {"-2.25", -2.25f}, {"+3", 3},
               {"2.5rad", 2.5f},  {"1e", 1},          {"inf", 0},          {"nan", 0},        {"", 0},
               {".", 0},          {"-1e999", -FLT_MAX}, {"1e50", FLT_MAX}, {"1e-999", 0}};
  // Infinity and NaN texts give 0, overflow clamps to plus or minus FLT_MAX, underflow gives 0,
  // and a bare exponent mark leaves the mantissa.
  for (const auto& c : cases) {
    loadAttribute("spreadAngle", c.text);
    EXPECT_EQ(m_emitter.fGetSpreadAngle(), c.want) << '"' << c.text << '"';
  }
  // Child elements and other attributes go through the same float reading.
  loadChild("endSize", "0x10");
  EXPECT_EQ(m_emitter.fGetEndSize(), 0.0f);
  loadAttribute("frequency", "0x10");
  EXPECT_EQ(m_emitter.fGetEmissionPerSecond(), 0.0f);
}

TEST_F(DescriptionTest, ColoursAreHexadecimal) {
  // Non-hexadecimal text gives 0, a "0x" prefix is accepted, and "ff" fills only the lowest byte.
  loadChild("startColor", "zz");
  EXPECT_EQ(static_cast<uint32_t>(m_emitter.fGetStartColor()), 0u);
  loadChild("averColor", "0x80FF0000");
  EXPECT_EQ(m_emitter.fGetAverageColor(), QS_COLORf(0x80FF0000u));
  loadChild("endColor", "ff");
  EXPECT_EQ(static_cast<uint32_t>(m_emitter.fGetEndColor()), 0x000000FFu);
}

TEST_F(DescriptionTest, LifetimeAppliesToParticlesEmittedAfterwards) {
  m_emitter.fStartEmission();
  // The start particle was born with the default lifetime 2 before this load.
  loadChild("lifetime", "4");
  // New particles go to the head of the live list, so index 0 is the shot particle with lifetime
  // 4.
  m_emitter.fShoot(1);
  auto list = live(m_emitter);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->fGetLifeTime(), 4.0f);
  EXPECT_EQ(list[1]->fGetLifeTime(), 2.0f);
}

}  // namespace
