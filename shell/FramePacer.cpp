#include "shell/FramePacer.h"

#include <chrono>
#include <thread>

namespace {

int64_t PeriodOf(int hz)
{
    return 1000000000LL / (hz > 0 ? hz : CFramePacer::kDefaultRefreshRate);
}

} // namespace

CFramePacer::CFramePacer()
    : CFramePacer(
          [] {
              return static_cast<int64_t>(
                  std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                      .count());
          },
          [](int64_t ns) { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); })
{
}

CFramePacer::CFramePacer(Now_t now, Sleep_t sleep)
    : m_Now(std::move(now)), m_Sleep(std::move(sleep)), m_Period(PeriodOf(0))
{
}

void CFramePacer::SetRefreshRate(int hz)
{
    m_Period = PeriodOf(hz);
}

void CFramePacer::WaitForFrame()
{
    int64_t now = m_Now();
    if (m_Started && now < m_Next) {
        m_Sleep(m_Next - now);
        m_Next += m_Period;
        return;
    }
    // On time (at most one period late) the deadlines keep their phase; later than that, or on the
    // first frame, they start from now.
    m_Next = m_Started && now - m_Next < m_Period ? m_Next + m_Period : now + m_Period;
    m_Started = true;
}
