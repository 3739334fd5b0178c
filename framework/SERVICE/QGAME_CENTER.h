#pragma once
// Achievements and leaderboards. This platform has no such service: every call is answered without
// effect, so code written against it runs unchanged.
#include <cstdint>
#include <memory>

namespace QEL {

class QC_GAME_CENTER {
 public:
  // The one instance, made on the first call.
  static QC_GAME_CENTER& fGet();
  ~QC_GAME_CENTER();
  QC_GAME_CENTER(const QC_GAME_CENTER&) = delete;
  QC_GAME_CENTER& operator=(const QC_GAME_CENTER&) = delete;

  // Marks the service initialised; true.
  bool fInit();
  void fLogin() {}
  void fSetShowsCompletionBanner(bool shows) { m_showsCompletionBanner = shows; }
  bool fGetShowsCompletionBanner() const { return m_showsCompletionBanner; }
  bool fIsInitialised() const { return m_initialised; }

  // Each does nothing: true until fInit has run, false afterwards.
  bool fShowAchievement() const { return !m_initialised; }
  bool fShowLeaderboard(const char*) const { return !m_initialised; }
  bool fShowNotification(const char*, const char*) const { return !m_initialised; }
  bool fReportAchievement(const char*, float) const { return !m_initialised; }
  bool fReportLeaderboard(const char*, int64_t) const { return !m_initialised; }
  bool fResetAchievement() const { return !m_initialised; }

  // Frees the platform session when there is one.
  void sRelease();

 private:
  // A platform's service session; none exists here.
  struct QS_SESSION {};

  QC_GAME_CENTER() = default;

  bool m_showsCompletionBanner = true;
  bool m_initialised = false;
  std::unique_ptr<QS_SESSION> m_session;
};

}  // namespace QEL
