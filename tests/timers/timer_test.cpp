// The three timer kinds behave alike: ticks until the owner says stop, exactly
// one OnTimerStopped, nothing after a stop, restart without a leftover timer.
#include "services/KelMMTimer.h"
#include "services/KelTRTimer.h"
#include "services/KelWMTimer.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <atomic>
#include <chrono>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Lets any tick that is still under way or queued arrive.
void Settle()
{
    // 150 ms is many periods of the 5 to 10 ms timers used here, so a tick still in flight arrives
    // before counts are read.
    PumpFor(150ms);
}

struct Owner : IKelTimerCallback {
    explicit Owner(int stopAt) : stopAt(stopAt) {}
    // Counts first, then answers whether to go on: Owner(3) answers true, true, false, so exactly
    // three ticks with the third saying stop.
    bool OnTimer(IKelTimer*) override { return ++ticks < stopAt; }
    int stopAt;
    std::atomic<int> ticks{0};
};

template <class Base>
class CountingTimer : public Base {
public:
    explicit CountingTimer(IKelTimerCallback* owner) : Base(owner) {}
    // Stops while the derived object and its counter still exist, which DestructionStopsTheTimer
    // relies on.
    ~CountingTimer() override { this->Stop(); }
    void OnTimerStopped() override { ++stopped; }
    std::atomic<int> stopped{0};
};

template <class Base>
class TimerKinds : public ::testing::Test {};
using Kinds = ::testing::Types<CKelWMTimer, CKelMMTimer, CKelTRTimer>;
TYPED_TEST_SUITE(TimerKinds, Kinds);

TYPED_TEST(TimerKinds, OwnerSayingStopGetsOneStoppedCallAndNoFurtherTick)
{
    Owner owner(3);
    CountingTimer<TypeParam> timer(&owner);
    ASSERT_TRUE(timer.Start(5));
    EXPECT_TRUE(timer.IsRunning());
    ASSERT_TRUE(PumpUntil(10s, [&] { return !timer.IsRunning(); }));
    Settle();
    EXPECT_EQ(owner.ticks, 3);
    EXPECT_EQ(timer.stopped, 1);
    EXPECT_FALSE(timer.IsRunning());

    // A stopped timer starts again.
    owner.ticks = 0;
    ASSERT_TRUE(timer.Start(5));
    ASSERT_TRUE(PumpUntil(10s, [&] { return !timer.IsRunning(); }));
    Settle();
    EXPECT_EQ(owner.ticks, 3);
    EXPECT_EQ(timer.stopped, 2);
}

TYPED_TEST(TimerKinds, TimerWithoutOwnerStopsAtItsFirstTick)
{
    // With no owner to ask, the first tick ends the run and still calls OnTimerStopped once.
    CountingTimer<TypeParam> timer(nullptr);
    ASSERT_TRUE(timer.Start(5));
    ASSERT_TRUE(PumpUntil(10s, [&] { return !timer.IsRunning(); }));
    Settle();
    EXPECT_EQ(timer.stopped, 1);
}

TYPED_TEST(TimerKinds, RestartLeavesNoOldTimerRunning)
{
    // 1 << 30 ticks is never reached here, so only Stop or destruction ends the run.
    Owner owner(1 << 30);
    CountingTimer<TypeParam> timer(&owner);
    ASSERT_TRUE(timer.Start(5));
    ASSERT_TRUE(PumpUntil(10s, [&] { return owner.ticks > 0; }));
    // Two restarts in a row, each of which must replace the timer before it.
    ASSERT_TRUE(timer.Start(7));
    ASSERT_TRUE(timer.Start(5));
    const int before = owner.ticks;
    ASSERT_TRUE(PumpUntil(10s, [&] { return owner.ticks > before + 2; })) << "the restarted timer ticks";
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    Settle();
    // Read after one settle so ticks already under way at Stop are counted; the second settle must
    // add none.
    const int stoppedAt = owner.ticks;
    Settle();
    EXPECT_EQ(owner.ticks, stoppedAt) << "a timer of an earlier Start is still ticking";
    EXPECT_EQ(timer.stopped, 0) << "Stop is not a tick that answered false";
    timer.Stop();
}

TYPED_TEST(TimerKinds, DestructionStopsTheTimer)
{
    Owner owner(1 << 30);
    {
        CountingTimer<TypeParam> timer(&owner);
        ASSERT_TRUE(timer.Start(5));
        ASSERT_TRUE(PumpUntil(10s, [&] { return owner.ticks > 1; }));
    }
    const int atDestruction = owner.ticks;
    Settle();
    EXPECT_EQ(owner.ticks, atDestruction);
}

// The thread timer ticks only when strictly more than the period has passed
// since its last tick.
class PeriodOwner : public IKelTimerCallback {
public:
    bool OnTimer(IKelTimer* timer) override
    {
        // The cast holds only because this owner is used with CKelTRTimer alone.
        ticks.push_back(static_cast<CKelTRTimer*>(timer)->GetLastTick());
        return ticks.size() < 8;
    }
    std::vector<DWORD> ticks;
};

TEST(ThreadTimer, TicksOnlyAfterMoreThanThePeriod)
{
    PeriodOwner owner;
    CKelTRTimer timer(&owner);
    const DWORD started = timeGetTime();
    ASSERT_TRUE(timer.Start(10));
    ASSERT_TRUE(PumpUntil(10s, [&] { return !timer.IsRunning(); }));
    ASSERT_EQ(owner.ticks.size(), 8u);
    // Unsigned subtraction stays right across a wrap of timeGetTime; with whole milliseconds, more
    // than 10 means at least 11, so a tick at started + 10 fails.
    EXPECT_GE(owner.ticks[0] - started, 11u);
    for (size_t i = 1; i < owner.ticks.size(); ++i) EXPECT_GE(owner.ticks[i] - owner.ticks[i - 1], 11u) << i;
}

TEST(ThreadTimer, RestartFromItsOwnTickKeepsOneWorker)
{
    struct Restarter : IKelTimerCallback {
        bool OnTimer(IKelTimer* timer) override
        {
            // Restarts the timer from inside its own second tick; returning true keeps it running.
            if (++ticks == 2) timer->Start(5);
            return true;
        }
        std::atomic<int> ticks{0};
    } owner;
    CKelTRTimer timer(&owner);
    ASSERT_TRUE(timer.Start(5));
    ASSERT_TRUE(PumpUntil(10s, [&] { return owner.ticks > 5; }));
    timer.Stop();
    const int stoppedAt = owner.ticks;
    Settle();
    // A second worker left by the restart would keep counting after Stop.
    EXPECT_EQ(owner.ticks, stoppedAt);
}

}  // namespace
