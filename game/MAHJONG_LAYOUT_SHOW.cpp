// The animations that move the whole board: the show (layer by layer from above), the hide (down off
// the screen, with the shuffle's re-deal behind it) and the end-of-level drop.
#include <algorithm>

#include "_src/QTIMER.h"
#include "_src/VORTAN.h"
#include "framework/bots/QBASE.h"
#include "framework/bots/QBOTS.h"
#include "game/MAHJONG_CHIP.h"
#include "game/MAHJONG_CONSTS.h"
#include "game/MAHJONG_LAYOUT.h"
#include "platform/QINPUT.h"
#include "platform/QVKEYS.h"

using namespace QEL;

float MAHJONG_LAYOUT::show_speed_up_amount = 0;

void MAHJONG_LAYOUT::StartShowLevel() {
  m_layerDelayTimer = 0;
  m_hideSlide.Activate(false);
  if (m_tiles.empty()) return;  // nothing to bring in
  const float H = sScreenHeight();
  const float target = m_tiles.front()->GetPos().y;
  for (MAHJONG_CHIP* tile : m_tiles) {
    const QS_VECTOR2 p = tile->GetPos();
    tile->SetPos(p.x, p.y + (p.y <= H ? -H : -2 * H));
  }
  m_showLayer = 0;
  m_referenceTile = 0;
  m_showSlide.Start(m_tiles.front()->GetPos().y, target, _show_level_time);
}

void MAHJONG_LAYOUT::UpdateShowRobot() {
  if (!m_showSlide.isActive()) return;
  if (m_tiles.empty()) {
    // The flights emptied the board under the show.
    m_showSlide.Stop();
    show_speed_up_amount = 0;
    return;
  }
  if (QC_INPUT::_context && QC_INPUT::_context->fKeyUp(QVK_LBUTTON))
    show_speed_up_amount = -m_showSpeedUp * _show_level_time;
  if (m_showLayerDelay > m_layerDelayTimer) {
    m_layerDelayTimer += sfDt;
    return;
  }
  if (m_referenceTile >= m_tiles.size()) m_referenceTile = 0;
  const float v = m_showSlide.Update(sfDt);
  const float d = v - m_tiles[m_referenceTile]->GetPos().y;
  for (MAHJONG_CHIP* tile : m_tiles)
    if (tile->GetLevel() == m_showLayer) {
      const QS_VECTOR2 p = tile->GetPos();
      tile->SetPos(p.x, std::min(p.y + d, tile->GetBoardPlace().y));
    }
  const bool finished = m_showSlide.elapsed >= m_showSlide.duration;
  if (!finished) return;
  if (m_showLayer < m_highestLayer) {
    ++m_showLayer;
    float start = 0;
    for (size_t i = 0; i < m_tiles.size(); ++i)
      if (m_tiles[i]->GetLevel() == m_showLayer && m_tiles[i]->IsFree()) {
        m_referenceTile = i;
        start = m_tiles[i]->GetPos().y;
        break;
      }
    m_showSlide.Start(start, start + sScreenHeight(), _show_level_time + show_speed_up_amount);
    m_layerDelayTimer = 0;
  } else {
    m_showSlide.Stop();
    show_speed_up_amount = 0;
    BugCheckTilesInPlaceAfterShuffle();
  }
}

void MAHJONG_LAYOUT::BugCheckTilesInPlaceAfterShuffle() {
  // Tiles in flight too: their flight places them from their board place again in the same update.
  for (MAHJONG_CHIP* tile : m_tiles) tile->SetPos(tile->GetBoardPlace());
}

void MAHJONG_LAYOUT::StartHideRobot() {
  if (m_tiles.empty()) return;
  const float y = m_tiles.front()->GetPos().y;
  m_hideSlide.Start(y, y + sScreenHeight(), _hide_level_time);
}

bool MAHJONG_LAYOUT::UpdateHideLvlRobot() {
  if (m_hideSlide.isActive()) {
    const float v = m_hideSlide.Update(sfDt);
    if (m_tiles.empty()) {
      m_hideSlide.Stop();
      return false;
    }
    const float d = v - m_tiles.front()->GetPos().y;
    for (MAHJONG_CHIP* tile : m_tiles) {
      const QS_VECTOR2 p = tile->GetPos();
      tile->SetPos(p.x, p.y + d);
    }
    return false;
  }
  if (!m_shufflePending) return true;
  m_shufflePending = false;
  if (m_tiles.empty()) return true;  // the flights took every tile while the board was out of sight
  const float H = sScreenHeight();
  const float lift = m_tiles.front()->GetPos().y > H ? 2 * H : H;
  for (MAHJONG_CHIP* tile : m_tiles) {
    const QS_VECTOR2 p = tile->GetPos();
    tile->SetPos(p.x, p.y - lift);
  }
  BuildPath(true);
  fCheckIsFreeForAll();
  CalcAvailableMoves();
  m_showLayer = 0;
  m_referenceTile = 0;
  if (!m_tiles.empty()) {
    const float y = m_tiles.front()->GetPos().y;
    m_showSlide.Start(y, y + H, _show_level_time);
  }
  return true;
}

void MAHJONG_LAYOUT::DropChipsOnLevelComplete() {
  m_gameRunning = false;
  const float step = MAHJONG_CONSTS::GetInstance()->remove_chip_level_complete;
  for (size_t i = 0; i < m_tiles.size(); ++i) {
    MAHJONG_CHIP* tile = m_tiles[i];
    if (tile->GetIsDying()) continue;
    tile->SetPoints(m_scoreEndLevel);
    // The event carries the tile's address pointer-wide; the board owns the event.
    QS_EVENT* event = QS_EVENT::fCreateEvent(&EventStartKillTile, nullptr, reinterpret_cast<EVENT_VALUE>(tile));
    m_events.push_back(event);
    AddRobot(QC_BOTS::fSleep(nullptr, event, float(i) * step + 0.1f, 0));
  }
}

EVENT_VALUE MAHJONG_LAYOUT::EventStartKillTile(EVENT_VALUE tile) {
  reinterpret_cast<MAHJONG_CHIP*>(tile)->StartKillTile();
  return 1;
}
