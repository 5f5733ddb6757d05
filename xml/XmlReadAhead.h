#pragma once
#include "xml/XmlBackgroundWork.h"
#include "xml/XmlSync.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <pugixml.hpp>

// Reads resource files ahead of the load that will ask for them, on a second
// thread, and parses them there too, so that reading, deciphering and parsing
// the next file overlap the walk of the current one. A large enciphered file
// is deciphered in pieces that the load's own thread shares when it comes to
// wait for the file. One run of a pool thread serves a whole load, and the
// pool keeps that thread for the next load.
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
    // How a file is read: read puts its bytes into text, an enciphered one's
    // data as stored with its first toDecipher bytes left for decipher (which
    // takes them in pieces of whole blocks, on any thread), false when it
    // cannot; finish then makes the deciphered bytes the file's text; parse
    // parses file.text in place into file.document.
    struct Steps {
        bool (*read)(const std::string& path, bool enciphered, std::string& text, std::size_t& toDecipher);
        void (*decipher)(char* data, std::size_t size);
        void (*finish)(std::string& text);
        void (*parse)(File& file);
    };
    static constexpr std::size_t kMaxQueued = 2;

    // Bytes deciphered at a time.
    static constexpr std::size_t kPiece = 64 * 1024;

    explicit XmlReadAhead(const Steps& steps) : steps_(steps), worker_([this] { Run(); }) {}
    ~XmlReadAhead() { Stop(); }
    XmlReadAhead(const XmlReadAhead&) = delete;
    XmlReadAhead& operator=(const XmlReadAhead&) = delete;

    // Queues path to be read into buffer (a warm one of an earlier file, or
    // empty), and parsed when parse is set; nothing happens when it is queued
    // already, the queue is full or no thread can take the work.
    void Queue(std::string path, bool enciphered, bool parse, std::string buffer);
    // Whether Queue would take path now: it is not queued yet and there is
    // room. Only the thread that queues and takes asks, so the answer holds
    // until it queues or takes.
    bool Accepts(const std::string& path);
    // Whether path is queued to be read as enciphered says.
    bool IsQueued(const std::string& path, bool enciphered);
    // Hands path's file over, null when path is not queued. The caller reads
    // a file the thread has not started, deciphers pieces of it with the
    // thread, waits for a read or parse under way, and parses what the
    // thread has not parsed; a file that could not be read comes unread (its
    // text is a buffer to read into).
    std::unique_ptr<File> Take(const std::string& path, bool enciphered);
    // Ends the thread's run; whatever was not taken is dropped.
    void Stop();

private:
    struct Job {
        std::string path;
        bool enciphered = false;
        bool parse = false;
        std::unique_ptr<File> file;
        bool started = false;        // being read or read
        std::size_t toDecipher = 0;  // set once read as stored
        std::size_t claimed = 0;     // bytes given out to decipher
        std::size_t deciphered = 0;  // bytes deciphered
        bool done = false;           // ready, or failed to read
        bool parsing = false;
    };

    // Accepts' answer; lock_ is held.
    bool HasRoomFor(const std::string& path) const;
    // The job of path read as enciphered says, or the end; lock_ is held.
    std::list<Job>::iterator Find(const std::string& path, bool enciphered);
    void Run();
    // The next piece of work on job, if any: reading it, deciphering a piece
    // or parsing it (lock_ held by guard, released while the work runs);
    // false when job has none to give now.
    bool Read(std::unique_lock<XmlSlimLock>& guard, Job& job);
    bool Decipher(std::unique_lock<XmlSlimLock>& guard, Job& job);
    bool Parse(std::unique_lock<XmlSlimLock>& guard, Job& job);
    // Marks job done, or failed; lock_ is held.
    void Finish(Job& job, bool read);

    const Steps steps_;
    XmlSlimLock lock_;
    XmlCondition changed_;
    std::list<Job> jobs_;  // a job keeps its place while the thread reads into it
    bool stopping_ = false;
    bool running_ = false;  // a run was started and not stopped
    XmlBackgroundWork worker_;  // last: its run ends before the rest goes
};
