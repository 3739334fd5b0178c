/*
 * Hands out the one game-center object, marks it initialised on fInit, and drops its session on
 * release and on destruction.
 */
#include "framework/SERVICE/QGAME_CENTER.h"

namespace QEL {

QC_GAME_CENTER& QC_GAME_CENTER::fGet() {
  static QC_GAME_CENTER instance;
  return instance;
}

QC_GAME_CENTER::~QC_GAME_CENTER() { sRelease(); }

bool QC_GAME_CENTER::fInit() {
  m_initialised = true;
  return true;
}

void QC_GAME_CENTER::sRelease() { m_session.reset(); }

}  // namespace QEL
