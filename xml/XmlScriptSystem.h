#pragma once
#include "action/KelSingleton.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IXmlLoadObserver;
class XmlElement;
class XmlReadAhead;
namespace pugi {
class xml_document;
struct xml_parse_result;
}

// Result of reading one resource file, finer than the 1/0 of LoadScript so that
// an include can tell a missing file from a broken one.
enum class XmlLoadStatus {
    Loaded,
    NotFound,
    ParseError,
    NoLoader,
    Refused,
    // Past a size or load budget, or out of memory: refused whole and reported.
    TooLarge,
};

// Holds the two resource folders and loads resource files from them.
class XmlScriptSystem : public CKelSingletonEx<XmlScriptSystem> {
public:
    // Files read inside one another (FILE includes) deeper than this are
    // refused: every level costs stack.
    static constexpr std::size_t kMaxIncludeDepth = 64;
    // One resource file may hold this many bytes; a whole load (a
    // configuration file with everything it includes) this many files and
    // bytes. Includes fan out: eight small files each including the next ten
    // times are 10^5 reads on the user-interface thread.
    static constexpr unsigned long long kMaxFileBytes = 64ull << 20;
    static constexpr std::size_t kMaxFilesPerLoad = 2048;
    // Files from this size on are worth reading ahead.
    static constexpr unsigned long kReadAheadFrom = 64 * 1024;
    static constexpr unsigned long long kMaxBytesPerLoad = 256ull << 20;
    // A load of a file from this size on has the object pool prepare its
    // memory ahead (on a thread of the process's thread pool).
    static constexpr unsigned long long kWarmPoolFrom = 1 << 20;

    XmlScriptSystem();
    virtual ~XmlScriptSystem();

    // Any null argument: does nothing and returns 0. Otherwise stores both
    // folders and loads the configuration file from the specific folder through
    // the enciphered-file reader.
    int Initialize(const char* commonPath, const char* specificPath, const char* configXml);
    // folderChoice 1: specific folder, anything else: common folder.
    int LoadScript(const char* file, int folderChoice, int enciphered);
    XmlLoadStatus LoadScriptStatus(const char* file, int folderChoice, int enciphered);
    // Starts reading (deciphering) and parsing a file that this load will ask
    // for soon, on a second thread, so that it overlaps the walk of the file
    // being read; LoadScriptStatus takes the file over when it comes to it.
    // Small files, files past the size budget and calls outside a load read
    // nothing ahead.
    void Prefetch(const char* file, int folderChoice, int enciphered);

    std::string GetCommonPath() const { return commonPath_; }
    std::string GetSpecificPath() const { return specificPath_; }
    // Folder and file joined by plain concatenation, no separator added.
    std::string GetFullPath(bool specific, std::string_view file) const;

    // Whether path (letter case aside) is one of the files being read now: an
    // include of it would never end.
    bool IsBeingRead(std::string_view path) const;
    std::size_t GetReadDepth() const { return sources_.size(); }

    // Diagnostics: null (the default) keeps loads silent.
    void SetObserver(IXmlLoadObserver* observer) { observer_ = observer; }
    IXmlLoadObserver* GetObserver() const { return observer_; }
    // Tells the observer about a failure at element (null: the file as a whole)
    // of the file being read.
    void ReportFailure(const XmlElement* element, std::string_view reason);
    // Number of failures reported so far; lets the walk avoid a second, vaguer
    // report for an element whose loader already explained its refusal.
    unsigned GetFailureCount() const { return failures_; }
    // "file:line" of an element of the file being read, for messages about
    // what it defines; empty without an observer, which alone keeps the text
    // that gives line numbers.
    std::string PlaceOf(const XmlElement& element) const;

private:
    // A file being read; text (its bytes, kept only for an observer) gives
    // line numbers. Elements are asked for in document order, so lines are
    // counted on from the last place asked for.
    struct Source {
        std::string path;
        const std::string* text;
        mutable std::ptrdiff_t countedTo = 0;
        mutable int linesBefore = 1;
    };
    // The 1-based line of offset in the file being read; 0 for none.
    int LineAt(std::ptrdiff_t offset) const;

    // Parses text in place and walks it; parsedAhead: a document already
    // parsed from text, with its result.
    XmlLoadStatus LoadText(const std::string& path, std::string& text, const pugi::xml_document* parsedAhead,
                           pugi::xml_parse_result parsed);
    // Counts a file of bytes against the load's budget; false (reported) past
    // it.
    bool Admit(const std::string& path, unsigned long long bytes);
    // offset: into the text of the file being read; -1 for none.
    void ReportAt(std::ptrdiff_t offset, std::string_view reason);

    std::string commonPath_;
    std::string specificPath_;
    IXmlLoadObserver* observer_ = nullptr;
    unsigned failures_ = 0;
    std::vector<Source> sources_;
    // What the load under way has read so far.
    std::size_t filesThisLoad_ = 0;
    unsigned long long bytesThisLoad_ = 0;
    // The read buffer of an earlier file (warm memory) that best fits a file
    // of bytes, or an empty one.
    std::string TakeSpareText(std::size_t bytes);
    // Drops the spare buffers beyond kKeptTexts and kKeptTextBytes, the
    // largest kept.
    static void TrimSpareTexts();

    // Read buffers of finished files. A fresh buffer costs a page fault per
    // 4 KB when first written (about as much as the read itself), so a few
    // outlive the load, and the script system too (a module's loads may each
    // come from a script system of their own): the next load reads into them.
    // As many as a load has in flight: the configuration, the file walked
    // and those read ahead.
    static constexpr std::size_t kKeptTexts = 4;
    static constexpr std::size_t kKeptTextBytes = 16u << 20;
    static inline std::vector<std::string> spareTexts_;
    // Files read ahead; its thread ends with the outermost load.
    std::unique_ptr<XmlReadAhead> readAhead_;
};
