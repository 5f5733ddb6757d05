#include "xml/XmlBackgroundWork.h"
#include "xml/XmlSync.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <mutex>

namespace {

// Each start runs the work once, on another thread, and Wait returns only
// once every run has ended: the read-ahead and the pool's warming rely on it
// to drop what the run used.
TEST(XmlBackgroundWork, EachStartRunsOnceElsewhereAndWaitOutlastsTheRuns)
{
    XmlSlimLock lock;
    XmlCondition changed;
    int runs = 0;
    int ended = 0;
    bool release = false;
    DWORD runThread = 0;
    XmlBackgroundWork work([&] {
        std::unique_lock<XmlSlimLock> guard(lock);
        runThread = GetCurrentThreadId();
        ++runs;
        changed.NotifyAll();
        while (!release) changed.Wait(guard);
        ++ended;
    });
    for (int round = 1; round <= 3; ++round) {
        release = false;
        ASSERT_TRUE(work.Start());
        {
            // The run holds on until released: the starter is not waiting for it.
            std::unique_lock<XmlSlimLock> guard(lock);
            while (runs < round) changed.Wait(guard);
            EXPECT_EQ(ended, round - 1);
            EXPECT_NE(runThread, GetCurrentThreadId());
            release = true;
            changed.NotifyAll();
        }
        work.Wait();
        std::lock_guard<XmlSlimLock> guard(lock);
        EXPECT_EQ(ended, round);
    }
}

TEST(XmlBackgroundWork, GoingAwayWaitsForTheRunUnderWay)
{
    XmlSlimLock lock;
    XmlCondition changed;
    bool started = false;
    bool leaving = false;
    bool finished = false;
    {
        // The run finishes only once the scope is being left.
        XmlBackgroundWork work([&] {
            std::unique_lock<XmlSlimLock> guard(lock);
            started = true;
            changed.NotifyAll();
            while (!leaving) changed.Wait(guard);
            finished = true;
        });
        // Made after the work, so it goes first.
        struct Leave {
            XmlSlimLock& lock;
            XmlCondition& changed;
            bool& leaving;
            ~Leave()
            {
                std::lock_guard<XmlSlimLock> guard(lock);
                leaving = true;
                changed.NotifyAll();
            }
        } leave{lock, changed, leaving};
        ASSERT_TRUE(work.Start());
        std::unique_lock<XmlSlimLock> guard(lock);
        while (!started) changed.Wait(guard);
    }
    std::lock_guard<XmlSlimLock> guard(lock);
    EXPECT_TRUE(finished);
}

} // namespace
