#include "xml/XmlReadAhead.h"

#include <algorithm>
#include <new>
#include <system_error>

void XmlReadAhead::Queue(std::string path, bool enciphered, std::string buffer)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!HasRoomFor(path)) return;
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return;
        }
    }
    jobs_.push_back(Job{std::move(path), enciphered, std::move(buffer)});
    changed_.notify_all();
}

bool XmlReadAhead::Accepts(const std::string& path)
{
    std::lock_guard<std::mutex> guard(lock_);
    return HasRoomFor(path);
}

bool XmlReadAhead::HasRoomFor(const std::string& path) const
{
    return jobs_.size() < kMaxQueued &&
           std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.path == path; });
}

bool XmlReadAhead::Take(const std::string& path, bool enciphered, std::string& text)
{
    std::unique_lock<std::mutex> guard(lock_);
    const auto job = std::find_if(jobs_.begin(), jobs_.end(),
                                  [&](const Job& queued) { return queued.path == path && queued.enciphered == enciphered; });
    if (job == jobs_.end()) return false;
    changed_.wait(guard, [&] { return job->done; });
    const bool read = job->read;
    if (read) text.swap(job->text);
    jobs_.erase(job);
    return read;
}

void XmlReadAhead::Stop()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> guard(lock_);
    jobs_.clear();
    stopping_ = false;
}

void XmlReadAhead::Run()
{
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        auto next = jobs_.end();
        changed_.wait(guard, [&] {
            next = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& job) { return !job.started; });
            return stopping_ || next != jobs_.end();
        });
        if (stopping_) return;
        Job& job = *next;
        job.started = true;
        guard.unlock();
        bool read = false;
        try {
            read = reader_(job.path, job.enciphered, job.text);
        } catch (const std::bad_alloc&) {
        }
        guard.lock();
        job.read = read;
        job.done = true;
        changed_.notify_all();
    }
}
