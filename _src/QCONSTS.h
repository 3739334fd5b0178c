/*
 * Named float limits, tolerances, pi with its multiples and fractions, 32-bit integer limits and
 * simple fractions, all inline constexpr so that every including file shares one definition.
 */
#pragma once
// The engine's named numeric constants.
#include <cstdint>

namespace QEL {

inline constexpr float sfMAX = 3.4e38f;  // robots' default priority; deliberately not FLT_MAX
inline constexpr float sfMIN = 1.2e-38f;
inline constexpr float sfFAULT_LARGE = 0.001f;
inline constexpr float sfFAULT_FAIR = 1.1920929e-7f;  // 2^-23
inline constexpr float sfPI = 3.14159265358979f;
inline constexpr float sfPI2 = sfPI / 2;
inline constexpr float sfPI4 = sfPI / 4;
inline constexpr float sfPI8 = sfPI / 8;
// The multiples and fractions of pi are computed in float from sfPI, so they carry its rounding.
inline constexpr float sf2PI = sfPI * 2;
inline constexpr float sf4PI = sfPI * 4;
inline constexpr int32_t siMAX = 2147483647;
// siMAX is 2^31 - 1 and uiMAX is 2^32 - 1, the largest signed and unsigned 32-bit values.
inline constexpr uint32_t uiMAX = 4294967295u;
inline constexpr float sfHalf = 0.5f;
inline constexpr float sf2th = 0.5f;
inline constexpr float sf3th = 1.0f / 3.0f;
inline constexpr float sf4th = 0.25f;
inline constexpr float sf5th = 0.2f;

}  // namespace QEL
