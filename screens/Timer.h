#pragma once
// A desk's clock. Each desk has its own, started, stopped, paused and read apart from the others. Once
// per frame the game step ticks it; the desk and its elements then read the stored time (m_fAppTime,
// seconds since the clock's last reset, standing still while the clock is stopped) and the time between
// the last two ticks (m_fElapsed, 0 once a stopped clock has been ticked) as plain fields.
//
// The clock reads an injectable time source (seconds, double); the default is a monotonic clock.
#include <functional>

using TimeSource_t = std::function<double()>;

class CTimer
{
public:
    CTimer();
    virtual ~CTimer();

    // Stores the clock's current time, then the time since the previous tick.
    void Tick();
    // Nested pause (true) and resume (false): the outermost pause stops the clock, the resume that
    // brings the depth back to 0 starts it.
    void Pause(bool pause);
    // Starts the clock at time 0, running, with no pause pending.
    void Restart();
    // Forgets the pause nesting without touching the clock.
    void ClearPause();

    // Replaces the time source of this clock (tests drive the clock by hand with it).
    void SetTimeSource(TimeSource_t source);

    float m_fAppTime = 0.0f;
    float m_fElapsed = 0.0f;
    int m_bRunning = 0;
    int m_nPauseDepth = 0;

private:
    double Now() const;
    void Start();
    void Stop();
    void Reset();
    double AppTime() const;
    double ElapsedTime();

    TimeSource_t m_Source;
    bool m_bStopped = true;
    double m_dBase = 0.0;
    double m_dLastQuery = 0.0;
    double m_dStop = 0.0;
};
