// kelfuzz: an in-process mutation loop under Wine for the parsers that need
// the Windows API (libFuzzer does not target MinGW). It has no coverage
// feedback; an input joins the corpus when it ends in an outcome not seen
// before. A crash or hang ends the process with a message, leaving the input
// that caused it in the work folder for scripts/fuzz.sh to keep.
//
//   kelfuzz TARGET SEEDS_DIR WORK_DIR SECONDS [SEED]
#include "module/XmlScript.h"
#include "services/OggDecoder.h"
#include "services/WaveDecoder.h"
#include "xml/XmlConfigSystem.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlMenuSystem.h"
#include "xml/XmlScriptSystem.h"
#include "xml/XmlStringTSystem.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// Mutated inputs are cut back to this size after all steps; seeds are run as read, whatever their
// size.
constexpr size_t kMaxInput = 64 * 1024;
// The watchdog looks once a second, so a long run is reported between 20 and about 21 seconds
// after it started.
constexpr DWORD kHangMs = 20000;
// Distinct exit codes let the calling script tell a crash from a hang; a finished session returns
// 0 and a usage error 2.
constexpr int kCrashExit = 70, kHangExit = 71;

// The outcome of one run, as a number: runs with a new outcome join the corpus.
using Target = std::function<unsigned long long(const std::string& path)>;

unsigned long long RunSound(SoundDecoder& decoder, const std::string& path)
{
    SoundFormat format;
    if (!decoder.Open(path.c_str(), format)) return 1;
    // Open failing gives 1; otherwise 2 plus the channel count shifted by 8 and the bits per
    // sample shifted by 16. A stereo 16-bit file gives 2 + 512 + 1048576 = 1049090, returned as is
    // when Reset fails.
    unsigned long long outcome = 2 + (static_cast<unsigned long long>(format->nChannels) << 8) +
                                 (static_cast<unsigned long long>(format->wBitsPerSample) << 16);
    if (!decoder.Reset()) return outcome;
    BYTE buffer[4096];
    // Reading stops after about 1 MiB, or when Read fails or returns nothing, so an endless stream
    // still ends.
    DWORD total = 0, got = 0;
    while (total < (1u << 20) && decoder.Read(sizeof buffer, buffer, &got) && got > 0) total += got;
    // A read adds 4, and 1 << 24 more when the bytes read equal Size(). The stereo 16-bit file
    // read in full gives 1049094 + 16777216 = 17826310.
    return outcome + (static_cast<unsigned long long>(total == decoder.Size()) << 24) + 4;
}

// Every section loader and the GUI_INFO builder, behind the enciphered-file
// reader, as the module's start-up call reads its configuration.
unsigned long long RunScript(const std::string& path)
{
    // Counts runs across calls: runs 0, 200, 400 and so on reset the script singleton before
    // loading.
    static int runs = 0;
    // The registries only grow: start them afresh now and then.
    if (runs++ % 200 == 0) {
        XmlScript::Release();
        XmlScript::Instance()->Init();
    }
    const fs::path file(path);
    const std::string folder = file.parent_path().string() + "\\";
    const int loaded = XmlScriptSystem::Instance()->Initialize(folder.c_str(), folder.c_str(),
                                                               file.filename().string().c_str());
    // The load result and four registry counts are OR-ed in at shifts 0, 1, 12, 24 and 36, so a
    // change in any of them usually yields a new outcome.
    return static_cast<unsigned long long>(loaded) | XmlConfigSystem::Instance()->GetCount() << 1 |
           static_cast<unsigned long long>(XmlStringTSystem::Instance()->GetCount()) << 12 |
           static_cast<unsigned long long>(XmlImageSystem::Instance()->GetCount()) << 24 |
           static_cast<unsigned long long>(XmlMenuSystem::Instance()->GetCount()) << 36;
}

struct TargetInfo {
    const char* name;
    const char* fileName;  // the decoders choose by content, the ".psn" reader by name
    Target run;
    std::vector<std::string> tokens;  // spliced in by the mutator
};

// Each target names the fixed file every input is written to and the tokens its mutator splices
// in; TARGET must equal one of the names.
std::vector<TargetInfo> Targets()
{
    return {
        {"wav", "input.wav", [](const std::string& p) { WaveDecoder d; return RunSound(d, p); },
         {"RIFF", "WAVE", "fmt ", "data", "LIST", std::string("\x01\x00\x02\x00", 4), std::string("\xFF\xFF\xFF\x7F", 4)}},
        {"ogg", "input.ogg", [](const std::string& p) { OggDecoder d; return RunSound(d, p); },
         {"OggS", "\x01vorbis", "\x03vorbis", "\x05vorbis", "BCV", std::string("\xFF\xFF\x7F", 3)}},
        {"psn", "input.psn", [](const std::string& p) { OggDecoder d; return RunSound(d, p); },
         {"OggS", "KPSN", std::string("\x10\x36\x23\x43", 4), "\x01vorbis"}},
        {"script", "input.xml", &RunScript,
         {"<CONFIG_INFO>", "<GUI_INFO>", "<IMAGE_INFO>", "<MENU_INFO>", "<STRINGTABLE_INFO>", "<SOUND_INFO>",
          "<CONTAINER name=\"a\" type=\"NORMAL\">", "<CONTROL name=\"b\" type=\"BUTTON\">", "<FILE file=\"input.xml\"/>",
          "<COORD x=\"-1\" y=\"99999999\" width=\"4294967295\"/>", "encrypt=\"1\"", "&#13;&#10;", "<![CDATA[", "]]>",
          std::string("TORVA\x02\x04\x09", 8), "<a><a><a><a><a><a><a><a>", "\xEF\xBB\xBF", "\xFF\xFE"}},
    };
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so each run sees exactly the new input and nothing left over from a longer one.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Makes one input from a corpus entry with one to four random edits. Every choice comes from one
// mt19937 seeded at start-up, so a given seed repeats the same inputs as long as the outcomes, and
// so the corpus, repeat too.
class Mutator {
public:
    Mutator(unsigned seed, const std::vector<std::string>& tokens) : random_(seed), tokens_(tokens) {}

    Bytes Mutate(const Bytes& base, const std::vector<Bytes>& corpus)
    {
        Bytes out = base;
        const int steps = 1 + static_cast<int>(Below(4));
        for (int i = 0; i < steps; ++i) Step(out, corpus);
        if (out.size() > kMaxInput) out.resize(kMaxInput);
        return out;
    }

private:
    // Uniform in [0, n - 1], and 0 for n = 0 instead of an empty range.
    size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(random_) : 0; }

    void Step(Bytes& b, const std::vector<Bytes>& corpus)
    {
        static const unsigned kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 10000000};
        // One position in [0, size], shared by the edits below; size itself means the end.
        const size_t at = Below(b.size() + 1);
        // Eight edit kinds with equal odds; value 7 is the truncation in the default branch.
        switch (Below(8)) {
        case 0:
            if (!b.empty()) b[Below(b.size())] ^= static_cast<unsigned char>(1u << Below(8));
            break;
        case 1:
            if (!b.empty()) b[Below(b.size())] = static_cast<unsigned char>(Below(256));
            break;
        case 2: {
            const unsigned v = kInteresting[Below(std::size(kInteresting))];
            // Writes the value's low bytes in little-endian order, stopping at the buffer's end.
            // For example, 0x7FFF at the second-to-last byte sets that byte to 0xFF and the last
            // to 0x7F.
            for (size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<unsigned char>(v >> (8 * k));
            break;
        }
        case 3: {
            // Erases up to 256 bytes from at; the length is bounded by what lies after at, so at
            // the end it removes nothing.
            const size_t length = Below(std::min<size_t>(b.size() - std::min(at, b.size()), 256) + 1);
            b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + length));
            break;
        }
        case 4: {
            const std::string& token = tokens_[Below(tokens_.size())];
            b.insert(b.begin() + static_cast<long>(at), token.begin(), token.end());
            break;
        }
        case 5: {
            if (b.empty()) break;
            const size_t from = Below(b.size());
            // Duplicates up to 512 bytes from inside the buffer and inserts them at at. The piece
            // is copied first, so the insert may land inside the copied span.
            const size_t length = Below(std::min<size_t>(b.size() - from, 512) + 1);
            const Bytes piece(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + length));
            b.insert(b.begin() + static_cast<long>(at), piece.begin(), piece.end());
            break;
        }
        case 6: {
            // Splices: the buffer keeps its first at bytes and gains another corpus entry's tail
            // from a random offset. main guarantees the corpus holds at least one entry.
            const Bytes& other = corpus[Below(corpus.size())];
            if (other.empty()) break;
            const size_t from = Below(other.size());
            b.resize(std::min(at, b.size()));
            b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
            break;
        }
        default:
            // Truncates at at; with at equal to the size nothing changes.
            b.resize(at);
            break;
        }
    }

    std::mt19937 random_;
    const std::vector<std::string>& tokens_;
};

// The single path every input is written to; after a crash or hang it still holds the input that
// caused it, and both messages name it.
std::string g_current;
// Shared with the watchdog thread: the start tick of the current run and whether a run is in
// progress.
std::atomic<DWORD> g_runStarted{0};
std::atomic<bool> g_running{false};

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info)
{
    std::fprintf(stderr, "kelfuzz: crash: exception 0x%08lx at %p on %s\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                 info->ExceptionRecord->ExceptionAddress, g_current.c_str());
    std::fflush(stderr);
    // Ends at once with kCrashExit instead of returning, so the work file stays as it was.
    TerminateProcess(GetCurrentProcess(), kCrashExit);
    return EXCEPTION_EXECUTE_HANDLER;
}

DWORD WINAPI Watchdog(void*)
{
    for (;;) {
        Sleep(1000);
        // Running first: its start was stored before it was set.
        if (!g_running.load()) continue;
        const DWORD started = g_runStarted.load();
        // Unsigned tick subtraction stays correct across the 32-bit wraparound of GetTickCount.
        if (static_cast<LONG>(GetTickCount() - started) > static_cast<LONG>(kHangMs)) {
            std::fprintf(stderr, "kelfuzz: hang: one run took over %lu ms on %s\n",
                         static_cast<unsigned long>(kHangMs), g_current.c_str());
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), kHangExit);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: kelfuzz TARGET SEEDS_DIR WORK_DIR SECONDS [SEED]\n");
        return 2;
    }
    std::vector<TargetInfo> targets = Targets();
    const TargetInfo* target = nullptr;
    // Names are distinct, so at most one target matches.
    for (const TargetInfo& t : targets)
        if (std::strcmp(t.name, argv[1]) == 0) target = &t;
    if (!target) {
        std::fprintf(stderr, "kelfuzz: unknown target %s\n", argv[1]);
        return 2;
    }
    std::vector<Bytes> corpus;
    for (const auto& entry : fs::directory_iterator(argv[2]))
        if (entry.is_regular_file()) corpus.push_back(ReadFile(entry.path()));
    // An empty seed folder still gives one empty input, so picking from the corpus and splicing
    // always find an entry.
    if (corpus.empty()) corpus.emplace_back();
    const fs::path work(argv[3]);
    fs::create_directories(work);
    g_current = (work / target->fileName).string();
    const DWORD seconds = static_cast<DWORD>(std::strtoul(argv[4], nullptr, 10));
    // Without SEED the tick count seeds both generators; passing it repeats a session's inputs.
    const unsigned seed = argc > 5 ? static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)) : GetTickCount();

    SetUnhandledExceptionFilter(&OnCrash);
    // Turns off the system's error dialogs, so a failure never waits on a box no one will answer.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // The watchdog lives as long as the process; its handle is not needed, so it is closed at
    // once.
    CloseHandle(CreateThread(nullptr, 0, &Watchdog, nullptr, 0, nullptr));

    Mutator mutator(seed, target->tokens);
    std::set<unsigned long long> outcomes;
    std::mt19937 pick(seed);
    unsigned long executions = 0;
    const DWORD start = GetTickCount();
    const size_t seeds = corpus.size();
    // The seeds first, unchanged, then mutations of the growing corpus.
    for (size_t i = 0; GetTickCount() - start < seconds * 1000; ++i) {
        // The first seeds iterations replay each seed unchanged. After that, a random corpus entry
        // is mutated, whether seed or kept input.
        const Bytes input = i < seeds ? corpus[i] : mutator.Mutate(corpus[pick() % corpus.size()], corpus);
        WriteFile(g_current, input);
        // The start tick is stored before g_running is set, the order the watchdog's check relies
        // on.
        g_runStarted = GetTickCount();
        g_running = true;
        const unsigned long long outcome = target->run(g_current);
        g_running = false;
        ++executions;
        // Every new outcome is recorded, but only mutated inputs are added, since the seeds are
        // already in the corpus.
        if (outcomes.insert(outcome).second && i >= seeds) corpus.push_back(input);
    }
    // Releases the script singleton before the summary is printed.
    XmlScript::Release();
    std::printf("kelfuzz %s: %lu executions in %lu s, %zu outcomes, corpus %zu, no crash\n", target->name, executions,
                static_cast<unsigned long>(seconds), outcomes.size(), corpus.size());
    return 0;
}
