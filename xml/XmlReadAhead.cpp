/*
 * Keeps a list of jobs under lock_ and moves each through reading, deciphering and parsing. Both
 * the worker's Run and a caller in Take use the same steps. Each step marks its claim while
 * holding the lock, drops the lock for the slow work, then relocks, records the result and wakes
 * the other side through changed_. Stop ends the run and resets the state, so a later Queue starts
 * a fresh one.
 */
#include "xml/XmlReadAhead.h"

#include <algorithm>
#include <new>

void XmlReadAhead::Queue(std::string path, bool enciphered, bool parse, std::string buffer)
{
    std::lock_guard<XmlSlimLock> guard(lock_);
    // Only the path is compared, so a path queued one way blocks queuing it the other way.
    if (!HasRoomFor(path)) return;
    auto file = std::make_unique<File>();
    file->text = std::move(buffer);
    if (!running_) {
        // The worker starts once per run; if it cannot start, the buffer is dropped.
        if (!worker_.Start()) return;
        running_ = true;
    }
    Job job;
    job.path = std::move(path);
    job.enciphered = enciphered;
    job.parse = parse;
    job.file = std::move(file);
    jobs_.push_back(std::move(job));
    changed_.NotifyAll();
}

bool XmlReadAhead::Accepts(const std::string& path)
{
    std::lock_guard<XmlSlimLock> guard(lock_);
    return HasRoomFor(path);
}

bool XmlReadAhead::HasRoomFor(const std::string& path) const
{
    return jobs_.size() < kMaxQueued &&
           std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.path == path; });
}

std::list<XmlReadAhead::Job>::iterator XmlReadAhead::Find(const std::string& path, bool enciphered)
{
    return std::find_if(jobs_.begin(), jobs_.end(),
                        [&](const Job& queued) { return queued.path == path && queued.enciphered == enciphered; });
}

bool XmlReadAhead::IsQueued(const std::string& path, bool enciphered)
{
    std::lock_guard<XmlSlimLock> guard(lock_);
    return Find(path, enciphered) != jobs_.end();
}

std::unique_ptr<XmlReadAhead::File> XmlReadAhead::Take(const std::string& path, bool enciphered)
{
    std::unique_lock<XmlSlimLock> guard(lock_);
    const auto job = Find(path, enciphered);
    if (job == jobs_.end()) return nullptr;
    // The caller would wait otherwise: it reads the file if the thread has
    // not started it, and deciphers pieces of it beside the thread.
    while (!job->done || job->parsing) {
        // Read or Decipher returning true means this thread did a step itself, so it checks again
        // rather than waiting.
        if (!Read(guard, *job) && !Decipher(guard, *job)) changed_.Wait(guard);
    }
    std::unique_ptr<File> file = std::move(job->file);
    // Done and not parsing means no step on this job is still under way, so erasing it cannot pull
    // it from under the worker.
    jobs_.erase(job);
    return file;
}

void XmlReadAhead::Stop()
{
    {
        std::lock_guard<XmlSlimLock> guard(lock_);
        stopping_ = true;
        changed_.NotifyAll();
    }
    worker_.Wait();
    std::lock_guard<XmlSlimLock> guard(lock_);
    jobs_.clear();
    // Cleared so the next run is not ended as soon as it starts.
    stopping_ = false;
    running_ = false;
}

void XmlReadAhead::Run()
{
    std::unique_lock<XmlSlimLock> guard(lock_);
    while (!stopping_) {
        // Reading comes first, then deciphering, the oldest file first; a
        // file read and not taken yet is parsed while there is nothing else.
        bool worked = false;
        // Each pass stops at the first job that gave work and then starts over, so a newly queued
        // read always goes ahead of deciphering or parsing.
        for (auto job = jobs_.begin(); job != jobs_.end() && !worked; ++job) worked = Read(guard, *job);
        for (auto job = jobs_.begin(); job != jobs_.end() && !worked; ++job) worked = Decipher(guard, *job);
        for (auto job = jobs_.begin(); job != jobs_.end() && !worked; ++job) worked = Parse(guard, *job);
        if (!worked) changed_.Wait(guard);
    }
}

bool XmlReadAhead::Read(std::unique_lock<XmlSlimLock>& guard, Job& job)
{
    if (job.started) return false;
    // Set before unlocking, so the other thread never starts the same read.
    job.started = true;
    guard.unlock();
    bool read = false;
    std::size_t toDecipher = 0;
    try {
        read = steps_.read(job.path, job.enciphered, job.file->text, toDecipher);
        if (read && toDecipher == 0 && job.enciphered) steps_.finish(job.file->text);
    } catch (const std::bad_alloc&) {
        read = false;
    }
    guard.lock();
    // Done stays false here; the last Decipher piece finishes the job.
    if (read && toDecipher > 0) {
        job.toDecipher = toDecipher;
    } else {
        Finish(job, read);
    }
    changed_.NotifyAll();
    return true;
}

bool XmlReadAhead::Decipher(std::unique_lock<XmlSlimLock>& guard, Job& job)
{
    // Nothing to decipher before the read or after it (toDecipher 0).
    if (job.claimed == job.toDecipher) return false;
    const std::size_t from = job.claimed;
    const std::size_t size = std::min(kPiece, job.toDecipher - from);
    // Claimed before unlocking, so threads decipher disjoint ranges. For toDecipher 150000 the
    // pieces are 0 to 65536, 65536 to 131072, and 131072 to 150000.
    job.claimed += size;
    guard.unlock();
    steps_.decipher(job.file->text.data() + from, size);
    guard.lock();
    job.deciphered += size;
    // Only the thread whose piece brings the count to toDecipher finishes, after every other piece
    // is done.
    if (job.deciphered < job.toDecipher) return true;
    // The last piece: the text is made whole by the thread that did it.
    guard.unlock();
    bool finished = true;
    try {
        steps_.finish(job.file->text);
    } catch (const std::bad_alloc&) {
        finished = false;
    }
    guard.lock();
    Finish(job, finished);
    changed_.NotifyAll();
    return true;
}

bool XmlReadAhead::Parse(std::unique_lock<XmlSlimLock>& guard, Job& job)
{
    if (!job.done || !job.parse || job.parsing || !job.file->read || job.file->document) return false;
    job.parsing = true;
    guard.unlock();
    bool parsed = true;
    try {
        steps_.parse(*job.file);
    } catch (const std::bad_alloc&) {
        // The load parses the file itself.
        job.file->document.reset();
        parsed = false;
    }
    guard.lock();
    job.parsing = false;
    // Not retried; the caller parses the file itself.
    if (!parsed) job.parse = false;
    changed_.NotifyAll();
    return true;
}

void XmlReadAhead::Finish(Job& job, bool read)
{
    job.file->read = read;
    job.done = true;
}
