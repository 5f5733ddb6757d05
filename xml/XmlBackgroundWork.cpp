/*
 * Wraps one thread-pool work object around a stored function: Start submits a run, and Wait and
 * the destructor block until the submitted runs end, after which the destructor closes the object.
 */
#include "xml/XmlBackgroundWork.h"

#include <utility>

XmlBackgroundWork::XmlBackgroundWork(std::function<void()> run)
    : run_(std::move(run)), work_(CreateThreadpoolWork(&XmlBackgroundWork::Run, this, nullptr))
{
}

XmlBackgroundWork::~XmlBackgroundWork()
{
    // A failed CreateThreadpoolWork leaves work_ null, so there is nothing to wait on or close.
    if (!work_) return;
    WaitForThreadpoolWorkCallbacks(work_, FALSE);
    CloseThreadpoolWork(work_);
}

bool XmlBackgroundWork::Start()
{
    if (!work_) return false;
    SubmitThreadpoolWork(work_);
    return true;
}

void XmlBackgroundWork::Wait()
{
    if (work_) WaitForThreadpoolWorkCallbacks(work_, FALSE);
}

void CALLBACK XmlBackgroundWork::Run(PTP_CALLBACK_INSTANCE, void* self, PTP_WORK)
{
    static_cast<XmlBackgroundWork*>(self)->run_();
}
