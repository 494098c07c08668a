/*
 * Tests NullAudioStream_t, a stream that makes no sound and takes its played position from an
 * injected clock and its format's rate. The fixture runs it at 1000 frames per second, so one
 * millisecond is one frame. Tests move the fixture's now member forward to advance time, and the
 * stream reads it through the lambda. Writes always come from one zero-filled buffer, because only
 * frame counts matter here.
 */
#include "platform/audio/NullAudioStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

// A null stream at 1000 frames per second on a clock the test moves.
struct NullStreamFixture : ::testing::Test
{
    // The clock starts at 5 s rather than zero, so the expected counts hold only if positions come
    // from elapsed time, not from the absolute clock value.
    std::chrono::nanoseconds now{5s};
    // now is declared before stream, so it is initialized first. The lambda reads it through this
    // at each query, not at construction.
    NullAudioStream_t stream{AudioFormat_t{1000, 2}, [this] { return now; }};
    // Holds kCapacityFrames stereo frames of silence.
    std::vector<int16_t> samples = std::vector<int16_t>(2 * NullAudioStream_t::kCapacityFrames, 0);

    // Returns the number of frames the stream accepted.
    size_t Write(size_t frames) { return stream.Write(samples.data(), frames); }
};

TEST_F(NullStreamFixture, PlaysAtTheClockRateAndNeverPastWhatWasWritten)
{
    EXPECT_EQ(Write(500), 500u);
    now += 1s;
    EXPECT_EQ(stream.GetPlayedFrames(), 0u) << "nothing plays before Play";
    stream.Play();
    now += 200ms;
    // 200 ms at 1000 frames per second gives 200 frames. The earlier 1 s before Play added
    // nothing.
    EXPECT_EQ(stream.GetPlayedFrames(), 200u);
    now += 1s;
    // 1.2 s of play would be 1200 frames, but only 500 were written, so the position stops at 500.
    EXPECT_EQ(stream.GetPlayedFrames(), 500u);
    EXPECT_EQ(stream.GetWrittenFrames(), 500u);
}

TEST_F(NullStreamFixture, PauseHoldsThePositionAndPlayContinues)
{
    Write(1000);
    stream.Play();
    now += 300ms;
    stream.Pause();
    now += 10s;
    // 300 ms played, then 10 s of pause adds nothing.
    EXPECT_EQ(stream.GetPlayedFrames(), 300u);
    stream.Play();
    now += 100ms;
    // Play resumes from 300, and 100 ms more gives 400.
    EXPECT_EQ(stream.GetPlayedFrames(), 400u);
}

TEST_F(NullStreamFixture, DataWrittenAfterRunningDryStartsWhenWritten)
{
    stream.Play();
    Write(100);
    now += 5s;
    // Play came before any data. After 5 s only the 100 written frames count.
    EXPECT_EQ(stream.GetPlayedFrames(), 100u);
    Write(100);
    EXPECT_EQ(stream.GetPlayedFrames(), 100u) << "the new data is not taken as played in the past";
    now += 50ms;
    // Timing restarts when the new data arrives: 100 + 50 ms = 150, not 200.
    EXPECT_EQ(stream.GetPlayedFrames(), 150u);
}

TEST_F(NullStreamFixture, HoldsNoMoreThanItsCapacity)
{
    EXPECT_EQ(stream.GetWritableFrames(), NullAudioStream_t::kCapacityFrames);
    // Writing twice the capacity accepts exactly the capacity. Nothing more fits until frames are
    // played.
    EXPECT_EQ(Write(2 * NullAudioStream_t::kCapacityFrames), NullAudioStream_t::kCapacityFrames);
    EXPECT_EQ(stream.GetWritableFrames(), 0u);
    EXPECT_EQ(Write(10), 0u);
    stream.Play();
    now += 100ms;
    // 100 ms of play consumes 100 frames, which frees exactly 100 frames of room.
    EXPECT_EQ(stream.GetWritableFrames(), 100u);
}

TEST_F(NullStreamFixture, FlushDropsEverything)
{
    Write(700);
    stream.Play();
    now += 100ms;
    // Flush drops queued data and counters, and it also stops playback.
    stream.Flush();
    EXPECT_EQ(stream.GetWrittenFrames(), 0u);
    EXPECT_EQ(stream.GetPlayedFrames(), 0u);
    Write(50);
    now += 1s;
    EXPECT_EQ(stream.GetPlayedFrames(), 0u) << "a flushed stream waits for Play";
}

}  // namespace
