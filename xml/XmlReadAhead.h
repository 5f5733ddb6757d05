#pragma once
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <thread>

// Reads resource files ahead of the load that will ask for them, on a second
// thread, so that reading and deciphering the next file overlap the walk of
// the current one. One thread serves a whole load: starting a thread costs
// over a millisecond under Wine.
class XmlReadAhead {
public:
    // Reads path (enciphered or plain) into text; false when it cannot.
    using Reader = bool (*)(const std::string& path, bool enciphered, std::string& text);
    static constexpr std::size_t kMaxQueued = 2;

    explicit XmlReadAhead(Reader reader) : reader_(reader) {}
    ~XmlReadAhead() { Stop(); }
    XmlReadAhead(const XmlReadAhead&) = delete;
    XmlReadAhead& operator=(const XmlReadAhead&) = delete;

    // Queues path to be read into buffer (a warm one of an earlier file, or
    // empty); nothing happens when it is queued already, the queue is full or
    // no thread can be started.
    void Queue(std::string path, bool enciphered, std::string buffer);
    // Whether Queue would take path now: it is not queued yet and there is
    // room. Only the thread that queues and takes asks, so the answer holds
    // until it queues or takes.
    bool Accepts(const std::string& path);
    // Waits for path's read and hands its bytes over; false when path was not
    // queued or could not be read (the caller reads it itself then).
    bool Take(const std::string& path, bool enciphered, std::string& text);
    // Ends the thread; whatever was not taken is dropped.
    void Stop();

private:
    struct Job {
        std::string path;
        bool enciphered = false;
        std::string text;
        bool started = false;
        bool done = false;
        bool read = false;
    };

    // Accepts' answer; lock_ is held.
    bool HasRoomFor(const std::string& path) const;
    void Run();

    const Reader reader_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::list<Job> jobs_;  // a job keeps its place while the thread reads into it
    bool stopping_ = false;
    std::thread thread_;
};
