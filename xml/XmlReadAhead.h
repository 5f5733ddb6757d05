#pragma once
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <pugixml.hpp>

// Reads resource files ahead of the load that will ask for them, on a second
// thread, and parses them there too, so that reading, deciphering and parsing
// the next file overlap the walk of the current one. One thread serves a whole
// load: starting a thread costs over a millisecond under Wine.
class XmlReadAhead {
public:
    // A file read ahead: its bytes and, when asked for, the document parsed in
    // place in them. Handed over whole: the document points into the text.
    struct File {
        std::string text;
        bool read = false;                             // text holds the file
        std::unique_ptr<pugi::xml_document> document;  // null when not parsed
        pugi::xml_parse_result parsed;
    };
    // Reads path (enciphered or plain) into text; false when it cannot.
    using Reader = bool (*)(const std::string& path, bool enciphered, std::string& text);
    // Parses file.text in place into file.document.
    using Parser = void (*)(File& file);
    static constexpr std::size_t kMaxQueued = 2;

    XmlReadAhead(Reader reader, Parser parser) : reader_(reader), parser_(parser) {}
    ~XmlReadAhead() { Stop(); }
    XmlReadAhead(const XmlReadAhead&) = delete;
    XmlReadAhead& operator=(const XmlReadAhead&) = delete;

    // Queues path to be read into buffer (a warm one of an earlier file, or
    // empty), and parsed when parse is set; nothing happens when it is queued
    // already, the queue is full or no thread can be started.
    void Queue(std::string path, bool enciphered, bool parse, std::string buffer);
    // Whether Queue would take path now: it is not queued yet and there is
    // room. Only the thread that queues and takes asks, so the answer holds
    // until it queues or takes.
    bool Accepts(const std::string& path);
    // Whether path is queued to be read as enciphered says.
    bool IsQueued(const std::string& path, bool enciphered);
    // Hands path's file over, null when path is not queued. The caller reads
    // what the thread has not come to (the file is not read then, and its
    // text is a buffer to read into) and parses what it has not parsed; a
    // read or parse under way is waited for.
    std::unique_ptr<File> Take(const std::string& path, bool enciphered);
    // Ends the thread; whatever was not taken is dropped.
    void Stop();

private:
    struct Job {
        std::string path;
        bool enciphered = false;
        bool parse = false;
        std::unique_ptr<File> file;
        bool started = false;  // being read or read
        bool done = false;     // read, or failed to
        bool parsing = false;
    };

    // Accepts' answer; lock_ is held.
    bool HasRoomFor(const std::string& path) const;
    // The job of path read as enciphered says, or the end; lock_ is held.
    std::list<Job>::iterator Find(const std::string& path, bool enciphered);
    void Run();

    const Reader reader_;
    const Parser parser_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::list<Job> jobs_;  // a job keeps its place while the thread reads into it
    bool stopping_ = false;
    std::thread thread_;
};
