#include "xml/XmlReadAhead.h"

#include <algorithm>
#include <new>
#include <system_error>

void XmlReadAhead::Queue(std::string path, bool enciphered, bool parse, std::string buffer)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!HasRoomFor(path)) return;
    auto file = std::make_unique<File>();
    file->text = std::move(buffer);
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return;
        }
    }
    jobs_.push_back(Job{std::move(path), enciphered, parse, std::move(file)});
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

std::list<XmlReadAhead::Job>::iterator XmlReadAhead::Find(const std::string& path, bool enciphered)
{
    return std::find_if(jobs_.begin(), jobs_.end(),
                        [&](const Job& queued) { return queued.path == path && queued.enciphered == enciphered; });
}

bool XmlReadAhead::IsQueued(const std::string& path, bool enciphered)
{
    std::lock_guard<std::mutex> guard(lock_);
    return Find(path, enciphered) != jobs_.end();
}

std::unique_ptr<XmlReadAhead::File> XmlReadAhead::Take(const std::string& path, bool enciphered)
{
    std::unique_lock<std::mutex> guard(lock_);
    const auto job = Find(path, enciphered);
    if (job == jobs_.end()) return nullptr;
    // Whatever the thread has not started, the caller does rather than wait:
    // the thread is busy with another file.
    if (job->started) changed_.wait(guard, [&] { return job->done && !job->parsing; });
    std::unique_ptr<File> file = std::move(job->file);
    jobs_.erase(job);
    return file;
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
        // Reading comes first; a file read and not taken yet is parsed while
        // there is nothing to read.
        auto next = jobs_.end();
        changed_.wait(guard, [&] {
            next = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& job) { return !job.started; });
            if (next == jobs_.end()) {
                next = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& job) {
                    return job.file->read && job.parse && !job.file->document;
                });
            }
            return stopping_ || next != jobs_.end();
        });
        if (stopping_) return;
        Job& job = *next;
        const bool reading = !job.started;
        job.started = true;
        job.parsing = !reading;
        guard.unlock();
        bool done = false;
        try {
            if (reading) {
                done = reader_(job.path, job.enciphered, job.file->text);
            } else {
                parser_(*job.file);
                done = true;
            }
        } catch (const std::bad_alloc&) {
            // The load reads (or parses) the file itself.
            job.file->document.reset();
        }
        guard.lock();
        if (reading) {
            job.file->read = done;
            job.done = true;
        } else {
            job.parsing = false;
            if (!done) job.parse = false;
        }
        changed_.notify_all();
    }
}
