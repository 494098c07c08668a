#pragma once
// A desk's clock. Each desk has its own, started, stopped, paused and read apart from the others and
// from the application timer. Once per frame the game step ticks it; the desk and its elements then
// read the stored time (m_fAppTime, seconds since the clock's last reset without its stopped spans)
// and the time between the last two ticks (m_fElapsed) as plain fields.
//
// It takes the application timer's commands, with two differences: a stop freezes the clock at its
// last elapsed-time query (the last frame) rather than at the moment of the call, and with the
// high-resolution counter an elapsed time that would be negative reads as 0 and keeps the old point.
// It reads the application timer's clock (render/Timer.h); each object chooses between the counter
// and the millisecond counter on its first command and counts from one unit before its first
// reading, so no reading is 0, which marks "not stopped".
#include <cstdint>
#include <functional>

class CTimer
{
public:
    CTimer();
    virtual ~CTimer();

    // One command of the application timer's set (0 reset, 1 start, 2 stop, 3 advance a tenth of a
    // second, 4 absolute time, 5 application time, 6 elapsed time): seconds, 0.0 for the commands
    // that change the clock, -1.0 for any other value.
    float Command(int command);
    // Stores the application time, then the time since the previous elapsed-time query.
    void Tick();
    // Nested pause (true) and resume (false): the outermost pause stops the clock, the resume that
    // brings the depth back to 0 starts it.
    void Pause(bool pause);
    void Reset();
    // Starts the clock, then resets it: running from time 0 with no pause pending, even when stopped.
    void Restart();
    // Forgets the pause nesting without touching the clock.
    void ClearPause();

    // Reads this clock from a source of seconds (on the counter path, in nanoseconds) instead of the
    // application timer's clock; tests drive a desk by hand with it. Set it before the clock's first
    // command; an empty source goes back to the application timer's clock.
    void SetTimeSource(std::function<double()> seconds);

    float m_fAppTime = 0.0f;
    float m_fElapsed = 0.0f;
    int m_bRunning = 0;
    int m_nPauseDepth = 0;
    int m_bInitialised = 0;
    int m_bCounterAvailable = 0;
    int m_bStopped = 1;
    int64_t m_nCounterFrequency = 0;
    int64_t m_nStopCount = 0;
    int64_t m_nLastQueryCount = 0;
    int64_t m_nBaseCount = 0;
    double m_dLastQuerySeconds = 0.0;
    double m_dBaseSeconds = 0.0;
    double m_dStopSeconds = 0.0;

private:
    void ChooseSource();
    float CounterCommand(int command);
    float MillisecondCommand(int command);
    int64_t ReadCount() const;
    double ReadSeconds() const;

    std::function<double()> m_Seconds;
    int64_t m_nOriginCount = 0;
    uint32_t m_nOriginMs = 0;
};
