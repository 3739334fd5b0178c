#include "framework/PRIMITIVES/QPARTICLES_XML.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "_src/QCOLOR.h"
#include "_src/QSTRINGS.h"

namespace QEL {

namespace {

// Start of the number in `text`: white space and a plus sign skipped (from_chars takes neither).
const char* NumberStart(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  if (*text == '+' && text[1] != '-') ++text;
  return text;
}

bool ReadBool(const char* text) { return text[0] != '\0' && std::strchr("1tTyY", text[0]); }

// A decimal whole number from the start of the text; none gives 0, one beyond 32 bits the nearest end.
int ReadInt(const char* text) {
  const char* start = NumberStart(text);
  int value = 0;
  auto [end, error] = std::from_chars(start, start + std::strlen(start), value, 10);
  if (error == std::errc::result_out_of_range) return *start == '-' ? INT_MIN : INT_MAX;
  return error == std::errc() ? value : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number from the start of the text, exponent allowed; no hexadecimal, infinity or NaN
// forms. None gives 0; beyond the float range the largest float of that sign, below it 0.
float ReadFloat(const char* text) {
  const char* start = NumberStart(text);
  const char* digits = *start == '-' ? start + 1 : start;
  if (!IsDigit(digits[0]) && !(digits[0] == '.' && IsDigit(digits[1]))) return 0;
  double value = 0;
  auto [end, error] = std::from_chars(start, start + std::strlen(start), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    const std::string number(start, end);
    const size_t e = number.find_first_of("eE");
    if (e != std::string::npos && number[e + 1] == '-') return 0;
    return *start == '-' ? -FLT_MAX : FLT_MAX;
  }
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

// Two numbers split at single blanks; fewer than two give (0, 0).
QS_VECTOR2 ReadTwo(const char* text) {
  const auto pieces = TOOLS::STRINGS::fParseString(text, ' ', true);
  if (pieces.size() < 2) return {};
  return {ReadFloat(pieces[0].c_str()), ReadFloat(pieces[1].c_str())};
}

// An area wider than any screen many times over: emission turns the area's edges into whole numbers.
constexpr float MAX_AREA = 65536;

float ReadArea(const std::string& text) { return std::clamp(ReadFloat(text.c_str()), -MAX_AREA, MAX_AREA); }

QS_COLORf ReadColor(const char* text) { return QS_COLORf(TOOLS::STRINGS::fStringToHex(text)); }

}  // namespace

void fLoadParticleSystem(QC_PARTICLE_SYSTEM_EX* emitter, const pugi::xml_node& description,
                         const PARTICLE_IMAGE_SOURCE& image, QS_POINT resolution) {
  const pugi::xml_attribute texture = description.attribute("texture");
  if (!texture) return;
  emitter->fSetTexture(image(texture.value()));

  if (auto a = description.attribute("multiply")) emitter->fSetMultiply(ReadBool(a.value()));
  if (auto a = description.attribute("maxCount")) emitter->fMaxCountSet(ReadInt(a.value()));
  if (auto a = description.attribute("spreadAngle")) emitter->fSpeadAngleSet(ReadFloat(a.value()));
  if (auto a = description.attribute("frequency")) emitter->fSetEmissionPerSecond(ReadFloat(a.value()));
  if (auto a = description.attribute("gravity")) {
    const QS_VECTOR2 g = ReadTwo(a.value());
    emitter->fGravitiSet(g.x, g.y);
  }
  if (auto a = description.attribute("area")) {
    const auto pieces = TOOLS::STRINGS::fParseString(a.value(), ' ', true);
    const auto cx = static_cast<float>(resolution.x / 2), cy = static_cast<float>(resolution.y / 2);
    // An empty text holds no area and leaves the emitter's as it is.
    if (pieces.size() == 1) {
      emitter->fSetArea(cx, cy, ReadArea(pieces[0]));
    } else if (pieces.size() >= 2) {
      emitter->fSetArea(cx, cy, ReadArea(pieces[0]), ReadArea(pieces[1]));
    }
  }

  // A child counts when it exists, even without text.
  auto child = [&](const char* name, auto apply) {
    if (pugi::xml_node node = description.child(name)) apply(node.text().get());
  };
  child("lifetime", [&](const char* t) { emitter->fGetPatternParticle()->fLifeTimeSet(ReadFloat(t)); });
  child("velocity", [&](const char* t) {
    const QS_VECTOR2 v = ReadTwo(t);
    emitter->fSpreadSet(v.x, v.y);
  });
  child("tangent", [&](const char* t) { emitter->fSetTangentAccel(ReadFloat(t)); });
  child("radial", [&](const char* t) { emitter->fSetRadialAccel(ReadFloat(t)); });
  child("startSize", [&](const char* t) { emitter->fSetStartSize(ReadFloat(t)); });
  child("endSize", [&](const char* t) { emitter->fSetEndSize(ReadFloat(t)); });
  child("startColor", [&](const char* t) { emitter->fSetStartColor(ReadColor(t)); });
  child("averColor", [&](const char* t) { emitter->fSetAverageColor(ReadColor(t)); });
  child("endColor", [&](const char* t) { emitter->fSetEndColor(ReadColor(t)); });
}

}  // namespace QEL
