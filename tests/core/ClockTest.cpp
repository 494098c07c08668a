/*
 * Tests Clock_t and its two time sources against a FakeCounter_t that each test moves by hand,
 * read through lambdas that hold the counter by reference. A Clock_t's GetElapsed returns the
 * seconds since its previous reading (a lap), and Reset restarts the lap. A bare source's
 * GetElapsed measures from its last reset without moving it, while Tick returns the same value and
 * resets. The last two tests use the real TimingService_t singleton: one needs a high-resolution
 * counter on the test machine, and the other counts clock users and the period hook's begin and
 * end calls.
 */
#include "core/Clock.h"
#include "core/ClockImpl.h"
#include "core/TimingService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// A counter the test moves by hand.
struct FakeCounter_t {
    std::int64_t now = 0;
};

// The lambda holds the counter by reference, so the counter must outlive the source, and each
// later change to counter.now is seen on the next read; frequency is in counts per second.
std::unique_ptr<ClockImpl_t> PerfSource(FakeCounter_t& counter, std::int64_t frequency)
{
    return std::make_unique<PerfCounterClock_t>([&counter] { return counter.now; }, frequency);
}

std::unique_ptr<ClockImpl_t> MsSource(FakeCounter_t& counter)
{
    // The cast keeps the low 32 bits, so the source sees a 32-bit millisecond counter that wraps.
    return std::make_unique<MsClock_t>([&counter] { return static_cast<std::uint32_t>(counter.now); });
}

TEST(ClockTest, LapsAreConsecutiveIntervals)
{
    FakeCounter_t counter{5000};
    // Building the clock takes its first reading, 5000, as the start of the first lap.
    Clock_t clock(PerfSource(counter, 1000));
    counter.now += 50;
    // 50 counts at 1000 per second give 0.05; the division is correctly rounded, so it equals the
    // literal 0.05f exactly.
    EXPECT_EQ(clock.GetElapsed(), 0.05f);
    counter.now += 50;
    EXPECT_EQ(clock.GetElapsed(), 0.05f) << "a lap, not a growing total";
    // The counter has not moved since the previous lap ended, so this lap is zero.
    EXPECT_EQ(clock.GetElapsed(), 0.0f);
    counter.now += 250;
    // The 250 counts since the last lap are dropped by Reset rather than added to the next lap.
    clock.Reset();
    EXPECT_EQ(clock.GetElapsed(), 0.0f);
    counter.now += 1;
    EXPECT_EQ(clock.GetElapsed(), 0.001f);
}

TEST(ClockTest, LapsLoseNothingBetweenThem)
{
    // The counter moves on every reading; each lap must end and the next begin at the same one.
    FakeCounter_t counter{0};
    // Each read adds 7 before returning, so two reads where one would do leave a gap of 7 counts
    // between laps.
    auto source = std::make_unique<PerfCounterClock_t>([&counter] { return counter.now += 7; }, 1000);
    Clock_t clock(std::move(source)); // the reset reads 7
    const std::int64_t start = counter.now;
    float total = 0;
    for (int lap = 0; lap < 10; ++lap)
        total += clock.GetElapsed();
    // Ten laps take ten reads of 7 counts each, 70 counts or 0.07 s; the sum matches only if each
    // lap's end reading is also the next lap's start.
    EXPECT_FLOAT_EQ(total, static_cast<float>(counter.now - start) / 1000.0f);
}

TEST(ClockTest, SourceWithoutTickReadsSinceTheLastReset)
{
    FakeCounter_t counter{0};
    PerfCounterClock_t perf([&counter] { return counter.now; }, 1000);
    MsClock_t ms([&counter] { return static_cast<std::uint32_t>(counter.now); });
    counter.now = 40;
    // Both sources started at 0, and GetElapsed leaves that start in place, so 60 counts later
    // they read 0.06 rather than 0.02.
    EXPECT_EQ(perf.GetElapsed(), 0.04f);
    EXPECT_EQ(ms.GetElapsed(), 0.04f);
    counter.now = 60;
    EXPECT_EQ(perf.GetElapsed(), 0.06f);
    EXPECT_EQ(ms.GetElapsed(), 0.06f);
    // Tick returns the same 0.06 and moves the start to 60, so the following GetElapsed calls give
    // 0.
    EXPECT_EQ(perf.Tick(), 0.06f);
    EXPECT_EQ(ms.Tick(), 0.06f);
    EXPECT_EQ(perf.GetElapsed(), 0.0f);
    EXPECT_EQ(ms.GetElapsed(), 0.0f);
}

TEST(ClockTest, DivisionIsInSinglePrecision)
{
    // Each case is one where dividing in double precision and rounding afterwards would differ.
    struct Case {
        std::int64_t counts;
        std::int64_t frequency;
    };
    for (const Case c : {Case{16777217, 1000000000}, Case{16777221, 1000000000}, Case{3, 16777217}}) {
        FakeCounter_t counter{0};
        Clock_t clock(PerfSource(counter, c.frequency));
        counter.now = c.counts;
        const float seconds = clock.GetElapsed();
        EXPECT_EQ(seconds, static_cast<float>(c.counts) / static_cast<float>(c.frequency)) << c.counts;
        // Converting each operand to float and then dividing gives a different float than dividing
        // in double and rounding once, so this proves the clock divides floats.
        EXPECT_NE(seconds, static_cast<float>(static_cast<double>(c.counts) / static_cast<double>(c.frequency)));
    }
    for (const std::uint32_t ms : {16777219u, 16777223u}) {
        FakeCounter_t counter{0};
        Clock_t clock(MsSource(counter));
        counter.now = ms;
        const float seconds = clock.GetElapsed();
        EXPECT_EQ(seconds, static_cast<float>(ms) / 1000.0f) << ms;
        EXPECT_NE(seconds, static_cast<float>(ms / 1000.0));
    }
}

TEST(ClockTest, MillisecondSourceSpansTheCounterWrap)
{
    // 0xFFFFFFF0 still fits in 32 bits, so it becomes the clock's starting reading.
    FakeCounter_t counter{0xFFFFFFF0};
    Clock_t clock(MsSource(counter));
    counter.now = 0x100000010; // the 32-bit counter reads 0x10
    // In unsigned 32-bit arithmetic, 0x10 minus 0xFFFFFFF0 is 0x20, which is 32 ms or 0.032 s, so
    // the wrap costs nothing.
    EXPECT_EQ(clock.GetElapsed(), 0.032f);
    counter.now += 20;
    EXPECT_EQ(clock.GetElapsed(), 0.02f);
}

TEST(ClockTest, RealClockUsesTheHighResolutionCounter)
{
    TimingService_t& service = TimingService_t::Instance();
    EXPECT_TRUE(service.HasPerfCounter());
    EXPECT_EQ(service.GetFrequency(), 1000000000);
    Clock_t clock;
    // Real time moves unpredictably, so only the sign of each lap is checked.
    const float first = clock.GetElapsed();
    const float second = clock.GetElapsed();
    EXPECT_GE(first, 0.0f);
    EXPECT_GE(second, 0.0f);
}

// The hook lambda captures nothing, so it counts through these globals.
int g_Begins = 0;
int g_Ends = 0;

TEST(ClockTest, PeriodIsTakenWithTheFirstClockAndReleasedWithTheLast)
{
    TimingService_t& service = TimingService_t::Instance();
    // A Clock_t still alive from elsewhere would make this test see neither the first nor the last
    // user.
    ASSERT_EQ(service.GetUsers(), 0);
    g_Begins = g_Ends = 0;
    // The previous hook is restored at the end, so later tests find the service as it was.
    const auto previous = service.SetPeriodHook([](bool begin) { ++(begin ? g_Begins : g_Ends); });

    auto first = std::make_unique<Clock_t>();
    EXPECT_EQ(g_Begins, 1);
    auto second = std::make_unique<Clock_t>();
    EXPECT_EQ(g_Begins, 1);
    EXPECT_EQ(service.GetUsers(), 2);
    first.reset();
    // With one clock still alive the period stays taken.
    EXPECT_EQ(g_Ends, 0);
    second.reset();
    EXPECT_EQ(g_Ends, 1);
    EXPECT_EQ(service.GetUsers(), 0);

    // The next clock takes the period again.
    { Clock_t again; }
    // The lone clock in the block is both the first and the last user, so it adds one begin and
    // one end.
    EXPECT_EQ(g_Begins, 2);
    EXPECT_EQ(g_Ends, 2);
    service.SetPeriodHook(previous);
}

} // namespace
