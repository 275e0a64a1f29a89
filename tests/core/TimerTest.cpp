/*
 * Checks that the timer turns clock readings into microseconds since Init and never goes back.
 * Most tests set a fake clock to exact values; its first switch turns it on, and the second
 * chooses between the nanosecond counter and the 32-bit millisecond tick count. The clock has to
 * be set before Init, which takes the first reading as the start.
 */
#include "engine/core/Timer.h"
#include "engine/platform/Time.h"

#include <gtest/gtest.h>

namespace
{
const uint64_t kNanosecondsPerMillisecond = 1000000ull;

// Runs a test on the fake clock and puts the real one back afterwards.
class TimerFakeClock : public ::testing::Test
{
protected:
    // The fixture runs this even after a failed ASSERT, so the fake clock cannot leak into later
    // tests.
    void TearDown() override { Plat_EnableFakeClock(0, 1); }
};
} // namespace

TEST(Timer, RealClockNeverRunsBackwards)
{
    CTimer timer;
    timer.Init();
    EXPECT_EQ(timer.GetFrequency(), 1000000000u) << "the counter counts nanoseconds";
    int64_t nPrevious = timer.GetTime();
    EXPECT_GE(nPrevious, 0);
    for (int i = 0; i < 10000; ++i)
    {
        int64_t nNow = timer.GetTime();
        ASSERT_GE(nNow, nPrevious) << "call " << i << " went back in time";
        nPrevious = nNow;
    }
}

TEST_F(TimerFakeClock, CounterGoingBackwardsCountsAsNoTime)
{
    Plat_EnableFakeClock(1, 1);
    Plat_SetFakeClock(5000 * kNanosecondsPerMillisecond);
    CTimer timer;
    timer.Init();
    EXPECT_EQ(timer.GetTime(), 0) << "the time starts at 0";

    Plat_AdvanceFakeClock(5 * kNanosecondsPerMillisecond);
    EXPECT_EQ(timer.GetTime(), 5000);
    // A reading taken on another processor may lag behind the last one.
    Plat_SetFakeClock(4000 * kNanosecondsPerMillisecond);
    EXPECT_EQ(timer.GetTime(), 5000) << "a smaller reading must not move the time back";
    EXPECT_EQ(timer.GetTime(), 5000);
    // The smaller reading added nothing but became the new base. 1500 ns after it make 1 whole
    // microsecond, so 5000 becomes 5001; measured from the old, higher reading there would be no
    // progress for a second.
    Plat_AdvanceFakeClock(1500);
    EXPECT_EQ(timer.GetTime(), 5001) << "time moves on from the smaller reading";
}

TEST_F(TimerFakeClock, YearsOfElapsedTimeConvertWithoutOverflow)
{
    // 10 years of nanoseconds times a million is far beyond 64 bits.
    const uint64_t kTenYearsSeconds = 10ull * 36525 * 86400 / 100;
    // Ten years are 315576000 seconds, and the extra 123456789 ns must read as 123456 us:
    // fractions are cut, not rounded, just as 999 ns give 0.
    struct
    {
        uint64_t nNanoseconds;
        int64_t nMicroseconds;
    } aCases[] = {
        {3 * 3600 * 1000000000ull, 3ll * 3600 * 1000000},
        {kTenYearsSeconds * 1000000000ull + 123456789,
         static_cast<int64_t>(kTenYearsSeconds) * 1000000 + 123456},
        {999, 0},
        {1000000000ull - 1, 999999},
    };
    for (const auto& c : aCases)
    {
        Plat_EnableFakeClock(1, 1);
        // A start other than 0 shows that only the difference to the first reading counts.
        Plat_SetFakeClock(42);
        CTimer timer;
        timer.Init();
        Plat_AdvanceFakeClock(c.nNanoseconds);
        EXPECT_EQ(timer.GetTime(), c.nMicroseconds)
            << c.nNanoseconds << " ns must read as " << c.nMicroseconds << " us";
    }
}

TEST_F(TimerFakeClock, TickCountPathWithoutCounter)
{
    // Start 5 ms before the 32-bit millisecond count wraps.
    Plat_EnableFakeClock(1, 0);
    Plat_SetFakeClock(((1ull << 32) - 5) * kNanosecondsPerMillisecond);
    CTimer timer;
    timer.Init();
    EXPECT_EQ(timer.GetFrequency(), 1000u) << "the tick count moves once a millisecond";
    EXPECT_EQ(timer.GetTime(), 0);

    // The count goes from 2^32 - 5 to 2^32 - 2, then wraps to 2. That is a smaller reading, so the
    // step adds nothing; the next full tick, to 3, adds 1000 again.
    Plat_AdvanceFakeClock(3 * kNanosecondsPerMillisecond);
    EXPECT_EQ(timer.GetTime(), 3000) << "milliseconds read as microseconds";
    Plat_AdvanceFakeClock(4 * kNanosecondsPerMillisecond);
    EXPECT_EQ(timer.GetTime(), 3000) << "the step across the wrap counts as 0";
    Plat_AdvanceFakeClock(kNanosecondsPerMillisecond / 2);
    EXPECT_EQ(timer.GetTime(), 3000) << "half a millisecond is no tick yet";
    Plat_AdvanceFakeClock(kNanosecondsPerMillisecond / 2);
    EXPECT_EQ(timer.GetTime(), 4000);
}
