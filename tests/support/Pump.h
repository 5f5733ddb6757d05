#pragma once
// Message pumping for tests that wait on windows, timers and downloads.
#include <chrono>
#include <functional>

// Enough for anything a window does in reply to input under Wine, where some
// messages come late (WM_MOUSELEAVE 0.3-1 s after the pointer leaves).
inline constexpr std::chrono::milliseconds kUiDeadline{5000};

// Dispatches this thread's queued messages, translated as a message loop does.
void PumpMessages();

// Pumps messages until condition holds or deadline has passed, and says
// whether it held. The condition is also checked every few milliseconds
// without messages, since other threads may make it true.
bool PumpUntil(std::chrono::milliseconds deadline, const std::function<bool()>& condition);

// Pumps messages for the whole span: only for checking that nothing more
// arrives, never for waiting on something that should.
void PumpFor(std::chrono::milliseconds span);
