/*
 * Runs this thread's message queue for tests: PumpUntil alternates draining the queue with a short
 * wait until its condition holds or the deadline passes, and PumpFor runs it for the full span
 * with a condition that never holds.
 */
#include "tests/support/Pump.h"

#include <windows.h>

#include <algorithm>

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(std::chrono::milliseconds deadline, const std::function<bool()>& condition)
{
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kPoll{10};
    const Clock::time_point end = Clock::now() + deadline;
    for (;;) {
        PumpMessages();
        if (condition()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return false;
        // Sleeps at most 10 ms or the time left, whichever is less (3 ms left waits 3 ms), and
        // returns early when input arrives.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min(left, kPoll).count()), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

void PumpFor(std::chrono::milliseconds span)
{
    PumpUntil(span, [] { return false; });
}
