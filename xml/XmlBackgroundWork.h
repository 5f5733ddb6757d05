#pragma once
#include <windows.h>

#include <functional>

// A piece of work run on a thread of the process's thread pool, which keeps a
// thread waiting for the next piece once one has run. A thread of our own per
// load costs about a millisecond to start under the Windows layer we test on,
// and loads come one after the other. The pool's thread runs module code only
// inside a run, so once Wait has returned the module may be unloaded.
class XmlBackgroundWork {
public:
    explicit XmlBackgroundWork(std::function<void()> run);
    // Waits for the runs started.
    ~XmlBackgroundWork();
    XmlBackgroundWork(const XmlBackgroundWork&) = delete;
    XmlBackgroundWork& operator=(const XmlBackgroundWork&) = delete;

    // Starts one run; false when the pool cannot take work.
    bool Start();
    // Returns when every run started has ended.
    void Wait();

private:
    static void CALLBACK Run(PTP_CALLBACK_INSTANCE instance, void* self, PTP_WORK work);

    std::function<void()> run_;
    PTP_WORK work_;
};
