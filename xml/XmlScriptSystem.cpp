#include "xml/XmlScriptSystem.h"

#include "action/KelString.h"
#include "xml/KelFileBlowFish.h"
#include "xml/XmlElement.h"
#include "xml/XmlLoadObserver.h"
#include "xml/XmlLoader.h"
#include "xml/XmlLoaderFactory.h"
#include "xml/XmlObjectPool.h"
#include "xml/XmlReadAhead.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <pugixml.hpp>

namespace {

// Attribute text is kept as written (no conversion of line breaks or tabs to
// spaces), and bytes pass through as the system's ANSI code page wrote them.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol;

struct FileHandle {
    explicit FileHandle(HANDLE h) : handle(h) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
    void Close()
    {
        if (IsOpen()) CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    HANDLE handle;
};

// A file saved as UTF-16 (its byte-order mark first) is turned into the
// ANSI code page text the loaders read; its zero bytes would otherwise end the
// text early or fail the parse with a misleading error. False for other files.
bool FromUtf16(std::string_view bytes, std::string& text)
{
    if (bytes.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE;
    if (!little && !(b0 == 0xFE && b1 == 0xFF)) return false;
    std::wstring wide;
    wide.reserve(bytes.size() / 2);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
        const wchar_t unit = static_cast<wchar_t>(lo | hi << 8);
        if (unit == 0) break;  // the enciphered reader's zero padding
        wide += unit;
    }
    text.clear();
    if (wide.empty()) return true;
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         nullptr);
    text.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return true;
}

HANDLE OpenForReading(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

bool SizeOf(HANDLE file, unsigned long long& bytes)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) return false;
    bytes = static_cast<unsigned long long>(size.QuadPart);
    return true;
}

bool SizeOf(const std::string& path, unsigned long long& bytes)
{
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info)) return false;
    bytes = static_cast<unsigned long long>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    return true;
}

// The object pool prepares its memory on a second thread while one lives, if
// asked to.
class PoolWarming {
public:
    PoolWarming(bool on, std::size_t bytes) : on_(on)
    {
        if (on_) XmlObjectPool::StartWarming(bytes);
    }
    ~PoolWarming()
    {
        if (on_) XmlObjectPool::StopWarming();
    }
    PoolWarming(const PoolWarming&) = delete;
    PoolWarming& operator=(const PoolWarming&) = delete;

private:
    const bool on_;
};

// The whole of an open file of size bytes.
bool ReadOpen(HANDLE file, unsigned long long size, std::string& text)
{
    if (size > 0x7FFFFFFF) return false;
    // Growing the buffer would copy the bytes of its earlier file along.
    if (size > text.capacity()) text.clear();
    text.resize(static_cast<size_t>(size));
    DWORD read = 0;
    if (!text.empty() && !ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr)) {
        return false;
    }
    text.resize(read);
    std::string converted;
    if (FromUtf16(text, converted)) text.swap(converted);
    return true;
}

bool ReadPlain(const std::string& path, std::string& text)
{
    const FileHandle file(OpenForReading(path));
    unsigned long long size = 0;
    return file.IsOpen() && SizeOf(file.handle, size) && ReadOpen(file.handle, size, text);
}

// Whether any of the four bytes of word is value.
bool HasByte(std::uint32_t word, std::uint32_t value)
{
    const std::uint32_t x = word ^ (value * 0x01010101u);
    return ((x - 0x01010101u) & ~x & 0x80808080u) != 0;
}

// The text up to its first zero byte, with every CR LF pair and every lone CR
// turned into one LF: in place (the text only shrinks) and in one pass, four
// bytes at a time where they hold neither.
void CutAtZeroAndUnifyLineBreaks(std::string& text)
{
    char* const start = text.data();
    char* out = start;
    const char* p = start;
    const char* const end = p + text.size();
    while (p != end) {
        for (std::uint32_t word; end - p >= 4; p += 4, out += 4) {
            std::memcpy(&word, p, 4);
            if (HasByte(word, '\r') || HasByte(word, 0)) break;
            std::memcpy(out, &word, 4);
        }
        if (p == end) break;
        const char c = *p++;
        if (c == '\0') break;
        if (c != '\r') {
            *out++ = c;
            continue;
        }
        *out++ = '\n';
        if (p != end && *p == '\n') ++p;
    }
    text.resize(static_cast<std::size_t>(out - start));
}

// Deciphered bytes as the loaders read them: up to the first zero byte, with
// every CR LF pair and every lone CR turned into one LF.
void FinishEnciphered(std::string& text)
{
    std::string converted;
    if (FromUtf16(text, converted)) text.swap(converted);
    CutAtZeroAndUnifyLineBreaks(text);
}

// Read into text itself: its memory is warm from an earlier file.
bool ReadEnciphered(const std::string& path, std::string& text)
{
    DWORD length = 0;
    if (!CKelFileBlowFish::ReadWholeFile(path.c_str(), text, length)) return false;
    FinishEnciphered(text);
    return true;
}

// The read-ahead's read: an enciphered file's data is left as stored, for
// the deciphering to be shared between threads.
bool ReadAhead(const std::string& path, bool enciphered, std::string& text, std::size_t& toDecipher)
{
    toDecipher = 0;
    if (!enciphered) return ReadPlain(path, text);
    DWORD length = 0;
    UINT stored = 0;
    if (!CKelFileBlowFish::ReadWholeFileStored(path.c_str(), text, length, stored)) return false;
    toDecipher = stored;
    return true;
}

void DecipherAhead(char* data, std::size_t size) { CKelFileBlowFish::DecipherStored(data, static_cast<UINT>(size)); }

bool ReadResource(const std::string& path, bool enciphered, std::string& text)
{
    return enciphered ? ReadEnciphered(path, text) : ReadPlain(path, text);
}

pugi::xml_parse_result ParseInPlace(std::string& text, pugi::xml_document& document)
{
    return document.load_buffer_inplace(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
}

void ParseAhead(XmlReadAhead::File& file)
{
    file.document = std::make_unique<pugi::xml_document>();
    file.parsed = ParseInPlace(file.text, *file.document);
}

} // namespace

XmlScriptSystem::XmlScriptSystem()
    : readAhead_(std::make_unique<XmlReadAhead>(
          XmlReadAhead::Steps{&ReadAhead, &DecipherAhead, &FinishEnciphered, &ParseAhead}))
{
}

XmlScriptSystem::~XmlScriptSystem() = default;

void XmlScriptSystem::Prefetch(const char* file, int folderChoice, int enciphered)
{
    if (!file || sources_.empty()) return;
    try {
        std::string path = GetFullPath(folderChoice == 1, file);
        // Asked again for a file already on its way (each FILE asks for the
        // next ones), or with no room: no query, and no spare buffer lost.
        if (!readAhead_->Accepts(path)) return;
        // A small one is read and parsed faster than the thread is started;
        // one past the size budget is left to the load, which refuses it.
        unsigned long long bytes = 0;
        if (!SizeOf(path, bytes) || bytes < kReadAheadFrom || bytes > kMaxFileBytes) return;
        std::string buffer = TakeSpareText(static_cast<std::size_t>(bytes));
        // The thread parses a file when it has nothing to read or decipher
        // (it reads and deciphers first). Not under an observer, whose line
        // numbers need the text as read (an in-place parse changes it).
        readAhead_->Queue(std::move(path), enciphered != 0, !observer_, std::move(buffer));
    } catch (const std::bad_alloc&) {
        // Only an aid: the load reads the file itself.
    }
}

int XmlScriptSystem::Initialize(const char* commonPath, const char* specificPath, const char* configXml)
{
    if (!commonPath || !specificPath || !configXml) return 0;
    commonPath_ = commonPath;
    specificPath_ = specificPath;
    const XmlLoadStatus status = LoadScriptStatus(configXml, 1, 1);
    if (status == XmlLoadStatus::NotFound) {
        ReportFailure(nullptr, "configuration file not found: " + GetFullPath(true, configXml));
    }
    return status == XmlLoadStatus::Loaded ? 1 : 0;
}

int XmlScriptSystem::LoadScript(const char* file, int folderChoice, int enciphered)
{
    return LoadScriptStatus(file, folderChoice, enciphered) == XmlLoadStatus::Loaded ? 1 : 0;
}

XmlLoadStatus XmlScriptSystem::LoadScriptStatus(const char* file, int folderChoice, int enciphered)
{
    if (!file) return XmlLoadStatus::NotFound;
    const std::string path = GetFullPath(folderChoice == 1, file);
    if (sources_.empty()) {
        filesThisLoad_ = 0;
        bytesThisLoad_ = 0;
    }
    const bool queued = readAhead_->IsQueued(path, enciphered != 0);
    // A plain file is measured through the handle its read then uses: one
    // query of the file system less per file.
    FileHandle plain(enciphered || queued ? INVALID_HANDLE_VALUE : OpenForReading(path));
    unsigned long long bytes = 0;
    const bool measured = plain.IsOpen() && SizeOf(plain.handle, bytes);
    // One not found is said later.
    const bool sized = measured || SizeOf(path, bytes);
    if (sized && !Admit(path, bytes)) return XmlLoadStatus::TooLarge;
    // A large file makes many objects: their memory is prepared while it is
    // read and parsed, and ahead of the walk. Window definitions make about
    // two bytes of them per byte of text, the most of any section.
    const PoolWarming warming(sources_.empty() && sized && bytes >= kWarmPoolFrom,
                              static_cast<std::size_t>(std::min(bytes, kMaxFileBytes)) * 2);
    std::unique_ptr<XmlReadAhead::File> content = queued ? readAhead_->Take(path, enciphered != 0) : nullptr;
    XmlLoadStatus status = XmlLoadStatus::TooLarge;
    try {
        if (!content) {
            content = std::make_unique<XmlReadAhead::File>();
            content->text = TakeSpareText(sized ? static_cast<std::size_t>(bytes) : 0);
        }
        // Parsed ahead without the text as read, which an observer set since
        // needs: read again.
        if (content->document && observer_) {
            content->document.reset();
            content->read = false;
        }
        const bool read = content->read || (measured ? ReadOpen(plain.handle, bytes, content->text)
                                                  : ReadResource(path, enciphered != 0, content->text));
        plain.Close();
        status = read ? LoadText(path, content->text, content->document.get(), content->parsed)
                      : XmlLoadStatus::NotFound;
    } catch (const std::bad_alloc&) {
        ReportFailure(nullptr, "out of memory reading " + path);
    }
    if (content) {
        content->document.reset();
        try {
            spareTexts_.push_back(std::move(content->text));
        } catch (const std::bad_alloc&) {
            // Kept only to spare the next load a fresh block.
        }
    }
    if (sources_.empty()) {
        readAhead_->Stop();
        TrimSpareTexts();
    }
    return status;
}

std::string XmlScriptSystem::TakeSpareText(std::size_t bytes)
{
    std::string text;
    if (spareTexts_.empty()) return text;
    // The smallest that holds bytes; else the smallest, as the read then
    // makes a fresh block anyway and the larger ones stay for larger files.
    auto fits = [bytes](const std::string& a, const std::string& b) {
        const bool aHolds = a.capacity() >= bytes, bHolds = b.capacity() >= bytes;
        return aHolds != bHolds ? aHolds : a.capacity() < b.capacity();
    };
    const auto best = std::min_element(spareTexts_.begin(), spareTexts_.end(), fits);
    text.swap(*best);
    spareTexts_.erase(best);
    return text;
}

void XmlScriptSystem::TrimSpareTexts()
{
    std::sort(spareTexts_.begin(), spareTexts_.end(),
              [](const std::string& a, const std::string& b) { return a.capacity() > b.capacity(); });
    std::size_t kept = 0;
    for (std::size_t bytes = 0; kept < spareTexts_.size() && kept < kKeptTexts; ++kept) {
        bytes += spareTexts_[kept].capacity();
        if (bytes > kKeptTextBytes) break;
    }
    spareTexts_.resize(kept);
}

bool XmlScriptSystem::Admit(const std::string& path, unsigned long long bytes)
{
    if (bytes > kMaxFileBytes) {
        ReportFailure(nullptr, "resource file too large: " + path + " holds " + std::to_string(bytes) +
                                   " bytes, more than " + std::to_string(kMaxFileBytes));
        return false;
    }
    if (++filesThisLoad_ > kMaxFilesPerLoad || (bytesThisLoad_ += bytes) > kMaxBytesPerLoad) {
        ReportFailure(nullptr, "load too large: more than " + std::to_string(kMaxFilesPerLoad) + " files or " +
                                   std::to_string(kMaxBytesPerLoad) + " bytes with " + path);
        return false;
    }
    return true;
}

XmlLoadStatus XmlScriptSystem::LoadText(const std::string& path, std::string& text,
                                        const pugi::xml_document* parsedAhead, pugi::xml_parse_result parsed)
{
    // The parser works in place on text; line numbers need the bytes as read.
    const std::string original = observer_ && !parsedAhead ? text : std::string();
    sources_.push_back({path, observer_ && !parsedAhead ? &original : nullptr});
    struct PopSource {
        std::vector<Source>& sources;
        ~PopSource() { sources.pop_back(); }
    } pop{sources_};

    pugi::xml_document own;
    const pugi::xml_document& document = parsedAhead ? *parsedAhead : own;
    if (!parsedAhead) parsed = ParseInPlace(text, own);
    if (!parsed) {
        ReportAt(parsed.offset, std::string("XML parse error: ") + parsed.description());
        return XmlLoadStatus::ParseError;
    }
    const XmlElement root(document.document_element(), 0);
    CKelPtr<XmlLoader> loader = XmlLoaderFactory::Instance()->CreateLoader(root);
    if (!loader) {
        ReportFailure(&root, std::string("unknown root element ") + root.GetName());
        return XmlLoadStatus::NoLoader;
    }
    return loader->Load(root) ? XmlLoadStatus::Loaded : XmlLoadStatus::Refused;
}

std::string XmlScriptSystem::GetFullPath(bool specific, std::string_view file) const
{
    std::string path = specific ? specificPath_ : commonPath_;
    path += file;
    return path;
}

bool XmlScriptSystem::IsBeingRead(std::string_view path) const
{
    const std::string wanted = KelLower(path);
    return std::any_of(sources_.begin(), sources_.end(),
                       [&](const Source& source) { return KelLower(source.path) == wanted; });
}

void XmlScriptSystem::ReportFailure(const XmlElement* element, std::string_view reason)
{
    ReportAt(element && *element ? element->GetNode().offset_debug() : -1, reason);
}

int XmlScriptSystem::LineAt(std::ptrdiff_t offset) const
{
    const Source* source = sources_.empty() ? nullptr : &sources_.back();
    if (!source || !source->text || offset < 0) return 0;
    const std::string& text = *source->text;
    offset = std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    if (offset < source->countedTo) {
        source->countedTo = 0;
        source->linesBefore = 1;
    }
    source->linesBefore += static_cast<int>(std::count(text.begin() + source->countedTo, text.begin() + offset, '\n'));
    source->countedTo = offset;
    return source->linesBefore;
}

std::string XmlScriptSystem::PlaceOf(const XmlElement& element) const
{
    const int line = element ? LineAt(element.GetNode().offset_debug()) : 0;
    return line ? sources_.back().path + ":" + std::to_string(line) : std::string();
}

void XmlScriptSystem::ReportAt(std::ptrdiff_t offset, std::string_view reason)
{
    ++failures_;
    if (!observer_) return;
    const std::string message(reason);
    observer_->OnLoadFailure(sources_.empty() ? "" : sources_.back().path.c_str(), LineAt(offset), message.c_str());
}
