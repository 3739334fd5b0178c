// The board's drawing and effects: layers, bodies, shades, the selection frame, tiles in flight with
// their rising points, the pause overlay, the special-tile reveal, and the board part of "fx_params.xml".
#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>

#include "_src/QTIMER.h"
#include "framework/PRIMITIVES/QFONT.h"
#include "framework/PRIMITIVES/QSPRITE.h"
#include "framework/SERVICE/QGAME.h"
#include "game/GAME_MENU.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_LAYOUT.h"
#include "game/MAHJONG_NUMBERS.h"
#include "game/MAHJONG_TILESET.h"

using namespace QEL;

// Reads the board's timings, distances and counts from the "effects" node, each clamped by the
// MAHJONG_NUMBERS helpers; a missing element or attribute reads as 0, so its effect takes no time
// or no distance. When the file is missing, every member keeps its value.
void MAHJONG_LAYOUT::SetUpEffects() {
  pugi::xml_document* document = QC_GAME::_context ? QC_GAME::_context->fResGetXmlDocument("fx_params.xml") : nullptr;
  if (!document) {
    if (QC_GAME::_context) std::fprintf(stderr, "fx_params.xml is missing: the board keeps its effect timings\n");
    return;
  }
  const pugi::xml_node fx = document->child("effects");
  auto value = [&fx](const char* element, const char* attribute = "val") {
    return fx.child(element).attribute(attribute).as_float();
  };
  auto seconds = [&value](const char* element, const char* attribute = "val") {
    return fEffectSeconds(value(element, attribute));
  };
  auto at = [&value](const char* element) {
    return QS_VECTOR2(fScreenPixels(value(element, "val_x")), fScreenPixels(value(element, "val_y")));
  };
  m_hideStep = seconds("showspecial", "hide_speed");
  m_hidePause = seconds("showspecial", "hide_layer_delay");
  m_showStep = seconds("showspecial", "show_speed");
  m_showPause = seconds("showspecial", "show_delay");
  m_showSpeedUp = seconds("show_level_speed_up");
  _additive_transparency = std::clamp(fx.child("alpha_additive").attribute("transparency").as_int(), 0, 255);
  m_showLayerDelay = seconds("show_layers_delay");
  m_highlightTime = seconds("highligh_tile_duration");
  m_darkenTime = seconds("darken_tiles_duration");
  m_frameFadeTime = seconds("border_alpha_duration");
  const float flight = seconds("remove_chip_bezier_durration");
  const QS_VECTOR2 end = at("remove_chip_bezier_end");
  const QS_VECTOR2 mid = at("remove_chip_bezier_mid");
  m_pointsHold = seconds("pts_delay_time");
  m_pointsFade = seconds("pts_fade_time");
  // Clamped to ±4096 before the cast, so the rise always fits an int.
  m_pointsRise = static_cast<int>(fScreenPixels(value("pts_height")));
  m_hud->SetBlur(seconds("fade_time"), seconds("delay_time"), fEffectCount(value("cicles_count")));
  // Read as an int, unlike cicles_count, and kept within 0..EFFECT_MAX_COUNT.
  const int flashes = std::clamp(fx.child("flash_count").attribute("val").as_int(), 0, EFFECT_MAX_COUNT);
  m_hud->SetGlow(fEffectScale(value("incr_to_scale")), seconds("scale_dur"), seconds("fade_durr"),
                 seconds("flash_delay"), flashes);
  m_flightPath.SetUp(mid, end, flight);
  // Freed last, because the lambdas read through fx, which lives inside this document.
  QC_GAME::_context->fResFreeXmlDocument(document);
}

// Draws in three passes: every layer from the bottom up, then the dying tiles with their points
// above all layers, then the pause overlay and the reveal prompt on top.
void MAHJONG_LAYOUT::fRender(QC_FONT* font, QC_SPRITE* pointsIcon) {
  const bool reveal = m_revealRunning || m_revealShown;
  const bool sliding = m_showSlide.isActive() || m_hideSlide.isActive();
  QC_SPRITE* overlay = nullptr;
  // Within a layer, all shadows come before any tile, so its shadows fall over the lower layers
  // but under its own tiles.
  for (int layer = 0; layer <= m_highestLayer; ++layer) {
    for (MAHJONG_CHIP* tile : m_tiles)
      if (tile->GetLevel() == layer && !(reveal && !tile->GetIsSpecial() && layer >= m_revealLayer))
        tile->fRenderShadow(m_shadow);
    for (MAHJONG_CHIP* tile : m_tiles) {
      if (tile->GetLevel() != layer) continue;
      // Hovered and selected tiles keep the colour they already have; every other tile is reset
      // each frame to opaque white or to the editor's colour.
      const bool highlight = (tile == m_hovered || tile == m_selected) && !reveal;
      if (!highlight) {
        if (m_editor) fColorTile(tile);
        else tile->SetSpriteColor(int(0xFFFFFFFFu));
      }
      if (reveal && !tile->GetIsSpecial()) {
        if (layer > m_revealLayer) continue;
        // The layer being revealed gets the reveal alpha on white: alpha 128 gives 0x80FFFFFF.
        if (layer == m_revealLayer) tile->SetSpriteColor(int(uint32_t(m_revealAlpha) << 24 | 0xFFFFFFu));
        // The shared bodies keep this colour for the tiles drawn after.
        for (QC_SPRITE* body : {m_body, m_bonusBody})
          if (body) body->fSetColor(tile->GetSpriteColor());
      }
      // While the board slides the shade choice is frozen: the free flags of moving tiles mean nothing.
      // The free flag, not IsFree: a tile in flight was free when it left and is not shaded.
      if (!sliding) overlay = tile->GetFreeFlag() ? nullptr : m_blockedShade;
      // Bonus wins over special when a tile is both.
      QC_SPRITE* body = tile->GetIsBonus() ? m_bonusBody : tile->GetIsSpecial() ? m_specialBody : m_body;
      tile->fRender(body, highlight, overlay);
      // Drawn right after the selected tile, so tiles on higher layers cover the frame.
      if (tile == m_selected && m_selectionFrame) m_selectionFrame->fRender(tile->GetFacePos(), 0, 1, 1);
    }
  }

  const MAHJONG_CONSTS* consts = MAHJONG_CONSTS::GetInstance();
  // Dying tiles are drawn again after every layer, with no highlight or shade, so they show above
  // the whole board.
  for (MAHJONG_CHIP* tile : m_tiles) {
    if (!tile->GetIsDying()) continue;
    QC_SPRITE* body = tile->GetIsBonus() ? m_bonusBody : tile->GetIsSpecial() ? m_specialBody : m_body;
    tile->fRender(body, false, nullptr);
    if (tile->GetPoints() == 0 || !font) continue;
    // The alpha rises from 0 to 255 over F, holds the constant's own alpha for D, then falls over
    // another F. With F 0.5 and D 1, both t 0.25 and t 1.75 give 127. With F 0, the text keeps the
    // constant's alpha until D, then vanishes.
    const float F = m_pointsFade, D = m_pointsHold, t = tile->GetPointsTimer();
    uint32_t alpha = consts->color_game_points >> 24;
    if (t < F) alpha = uint32_t(t / F * 255);
    else if (t > F + D) alpha = uint32_t(std::clamp(1 - (t - F - D) / F, 0.0f, 1.0f) * 255);
    font->fSetColor(alpha << 24 | (consts->color_game_points & 0xFFFFFFu));
    const float life = 2 * F + D;
    const QS_VECTOR2 place = tile->GetBoardPlace();
    // The text rises linearly over its whole life: with a life of 2, t 1 and a rise of 40, it sits
    // 20 pixels above its board place.
    const float y = place.y - (life > 0 ? t / life : 0) * float(m_pointsRise);
    if (pointsIcon) {
      pointsIcon->fSetColor(font->fGetColor());
      pointsIcon->fRender(place.x - 40, y, 0, 1, 1);
    }
    // The text starts a third of its line length right of the place, at whole pixels.
    const int lineLength = font->GetLineLen(tile->GetPointsText().c_str()) / 3;
    font->Render(float(int(place.x + float(lineLength))), float(int(y)), tile->GetPointsText().c_str());
  }

  if (m_pauseOverlay) m_pauseOverlay->fRenderInAbsolutePos();
  // Shown only once the reveal has stopped with the special tiles shown.
  if (m_revealShown && !m_revealRunning && font) {
    font->fSetColor(consts->color_text);
    font->Render(float(int(fScreenSize().x) / 2), fScreenSize().y - 50, m_promptText.c_str());
  }
}

void MAHJONG_LAYOUT::fRenderGUI(QC_FONT* font) { m_hud->Render(font, m_movesMade, m_profile); }

// Advances both fades every frame, then steps the reveal. While hiding, layers fade out from
// m_revealLayer down to 0; while showing, they fade back in up to m_revealTop.
void MAHJONG_LAYOUT::UpdateEffects() {
  const float dt = sfDt;
  m_fade.Update(dt);
  m_frameFade.Update(dt);
  if (!m_revealRunning) return;
  const float step = m_revealShown ? m_showStep : m_hideStep;
  const float pause = m_revealShown ? m_showPause : m_hidePause;
  // Each layer runs its step timer up to the step, then its pause timer up to the pause; only then
  // are both reset and the layer changes.
  if (step > m_revealTimer) {
    m_revealTimer += dt;
  } else if (pause >= m_revealPauseTimer) {
    m_revealPauseTimer += dt;
  } else {
    m_revealTimer = m_revealPauseTimer = 0;
    if (m_revealShown) {
      // Passing the top layer ends the reveal with nothing shown. Passing below layer 0 stops it
      // in the shown state.
      if (++m_revealLayer > m_revealTop) m_revealRunning = m_revealShown = false;
    } else if (--m_revealLayer < 0) {
      m_revealShown = true;
      m_revealRunning = false;
    }
  }
  // Hiding with a 0.4 step and 0.1 elapsed gives 0.75, stored as 191. A zero step gives full alpha
  // when showing and none when hiding.
  float alpha = m_revealShown ? (m_showStep > 0 ? m_revealTimer / m_showStep : 1.0f)
                              : (m_hideStep > 0 ? 1 - m_revealTimer / m_hideStep : 0.0f);
  m_revealAlpha = uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255);
}

void MAHJONG_LAYOUT::DarkenTiles(bool on) {
  // Goes through the same fade object as the pause overlay.
  if (m_blockedShade) m_fade.Start(m_blockedShade, m_darkenTime, on);
}

void MAHJONG_LAYOUT::fStartPauseFade(bool on) {
  m_hud->fSwitchMenuButton(on);
  if (m_pauseOverlay) m_fade.Start(m_pauseOverlay, MAHJONG_CONSTS::GetInstance()->pause_fade_in_out, on);
}
