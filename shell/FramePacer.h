#pragma once
// Paces the frame loop: a frame starts at most once per display refresh. Presents that wait for the
// display (vsync) pace the loop by themselves; where they do not (a driver that ignores the swap
// interval, a virtual X server), the loop sleeps to the next frame deadline on the monotonic clock.
// The deadlines keep their phase while frames are on time and start afresh after a late frame or a
// pause (the intro, a minimised window), so a slow frame is never followed by a burst.
#include <cstdint>
#include <functional>

class CFramePacer
{
public:
    using Now_t = std::function<int64_t()>;            // monotonic nanoseconds
    using Sleep_t = std::function<void(int64_t nanoseconds)>;

    static constexpr int kDefaultRefreshRate = 60;

    // The steady clock and a real sleep.
    CFramePacer();
    CFramePacer(Now_t now, Sleep_t sleep);

    // The display's refresh rate in Hz; 0 or less when unknown (then 60).
    void SetRefreshRate(int hz);
    int64_t FramePeriod() const { return m_Period; }

    // Waits, when needed, until the next frame is due.
    void WaitForFrame();

private:
    Now_t m_Now;
    Sleep_t m_Sleep;
    int64_t m_Period;
    int64_t m_Next = 0;
    bool m_Started = false;
};
