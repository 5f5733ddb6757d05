// Loading a full resource set through XmlScriptSystem::Initialize, plain and
// enciphered, beside the time the XML parser alone needs for the same bytes;
// and the deciphering rate of the cipher.
// usage: bench_resources.exe [ROUNDS [plain|strings|images|sounds|menus]]
// With a second argument only that plain load is measured (for a profile).
#include "bench/KelBenchClock.h"
#include "module/XmlScript.h"
#include "xml/KelBlowFish.h"
#include "xml/KelFileBlowFish.h"
#include "xml/XmlScriptSystem.h"
#include "xml/XmlStringTSystem.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

constexpr int kStrings = 50000;
constexpr int kImages = 5000;
constexpr int kCellsPerImage = 4;
constexpr int kSounds = 2000;
constexpr int kMenus = 500;
constexpr int kFilesPerKind = 5;
// Rounds of each measurement: 5, or the program's argument (more for a profile).
int g_rounds = 5;

template <class F>
double Best(F&& work)
{
    double best = 1e30;
    for (int i = 0; i < g_rounds; ++i) {
        const double start = KelBenchSeconds();
        work();
        best = std::min(best, KelBenchSeconds() - start);
    }
    return best;
}

// Best of the rounds of a measurement that times itself; false on a failure.
template <class F>
double BestTimed(F&& measure, bool& ok)
{
    double best = 1e30;
    for (int i = 0; i < g_rounds; ++i) {
        const double elapsed = measure();
        if (elapsed < 0) ok = false;
        best = std::min(best, elapsed);
    }
    return best;
}

struct ResourceFile {
    std::string name;
    std::string text;
};

// Includes name "encrypt" only for an enciphered set, so a plain set is read
// the parser's way.
std::vector<ResourceFile> MakeResourceSet(bool enciphered)
{
    std::vector<ResourceFile> files;
    std::string config = "<?xml version=\"1.0\"?>\r\n<CONFIG_INFO>\r\n";
    for (int i = 0; i < 50; ++i) {
        config += "  <CONFIG name=\"KEY" + std::to_string(i) + "\" value=\"" + std::to_string(i * 7) + "\"/>\r\n";
    }
    config += "  <CONFIG name=\"VOLUME\" value=\"70\"/>\r\n";
    auto add = [&](const std::string& name, std::string text) {
        config += "  <FILE file=\"" + name + (enciphered ? "\" encrypt=\"true\"/>\r\n" : "\"/>\r\n");
        files.push_back({name, std::move(text)});
    };
    for (int f = 0; f < kFilesPerKind; ++f) {
        std::string text = "<STRINGTABLE_INFO>\r\n";
        for (int i = f; i < kStrings; i += kFilesPerKind) {
            text += "  <STRINGTABLE id=\"IDS_TEXT_" + std::to_string(i) + "\" value=\"Line " + std::to_string(i) +
                    " of the text\\nsecond line\"/>\r\n";
        }
        add("strings" + std::to_string(f) + ".xml", text + "</STRINGTABLE_INFO>\r\n");
    }
    for (int f = 0; f < kFilesPerKind; ++f) {
        std::string text = "<IMAGE_INFO>\r\n";
        for (int i = f; i < kImages; i += kFilesPerKind) {
            text += "  <IMAGE name=\"img" + std::to_string(i) + "\" file=\"ui/img" + std::to_string(i) +
                    ".bmp\" drawtype=\"TRANSPARENT\" maskcolor=\"magenta\" count=\"4\" delay=\"100\">\r\n";
            for (int c = 0; c < kCellsPerImage; ++c) {
                text += "    <RECT x=\"" + std::to_string(c * 16) + "\" y=\"0\" cx=\"16\" cy=\"16\"/>\r\n";
            }
            text += "  </IMAGE>\r\n";
        }
        add("images" + std::to_string(f) + ".xml", text + "</IMAGE_INFO>\r\n");
    }
    std::string sounds = "<SOUND_INFO>\r\n";
    for (int i = 0; i < kSounds; ++i) {
        sounds += "  <SOUND name=\"snd" + std::to_string(i) + "\" file=\"snd/" + std::to_string(i) +
                  ".wav\" effect=\"fadein|speedx2\"/>\r\n";
    }
    add("sounds.xml", sounds + "</SOUND_INFO>\r\n");
    std::string menus = "<MENU_INFO>\r\n";
    for (int m = 0; m < kMenus; ++m) {
        menus += "  <MENU name=\"MENU" + std::to_string(m) + "\">\r\n    <COLORS hover=\"#FF0000\"/>\r\n";
        for (int p = 0; p < 3; ++p) {
            menus += "    <POPUP name=\"P" + std::to_string(p) + "\" caption=\"Popup\">\r\n";
            for (int i = 0; i < 5; ++i) {
                menus += "      <ITEM name=\"I" + std::to_string(i) +
                         "\" caption=\"Item\" flag=\"MF_CHECKED\" iconindex=\"" + std::to_string(i) + "\"/>\r\n";
            }
            menus += "    </POPUP>\r\n";
        }
        menus += "  </MENU>\r\n";
    }
    add("menus.xml", menus + "</MENU_INFO>\r\n");
    files.insert(files.begin(), {"config.xml", config + "</CONFIG_INFO>\r\n"});
    return files;
}

bool WriteAll(const std::string& folder, const std::vector<ResourceFile>& files, bool enciphered)
{
    std::filesystem::create_directories(folder);
    for (const ResourceFile& file : files) {
        const std::string path = folder + file.name;
        if (enciphered) {
            CKelFileBlowFish out;
            if (!out.Open(path.c_str(), CKelFileBlowFish::modeCreate | CKelFileBlowFish::modeWrite) ||
                !out.Write(file.text.data(), static_cast<UINT>(file.text.size()))) {
                return false;
            }
        } else {
            std::ofstream out(path, std::ios::binary);
            out << file.text;
            if (!out) return false;
        }
    }
    return true;
}

// Seconds one start-up load takes, from fresh registries (their creation and
// release are not counted); negative when the load failed.
double LoadOnce(const std::string& folder, size_t expectedStrings = kStrings)
{
    XmlScript::Instance()->Init();
    const double start = KelBenchSeconds();
    const int loaded = XmlScriptSystem::Instance()->Initialize(folder.c_str(), folder.c_str(), "config.xml");
    const double elapsed = KelBenchSeconds() - start;
    const bool complete = loaded == 1 && XmlStringTSystem::Instance()->GetCount() == expectedStrings;
    XmlScript::Release();
    return complete ? elapsed : -1.0;
}

double ParseAlone(const std::vector<ResourceFile>& files, bool& ok)
{
    // The loader's options.
    const unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol;
    return Best([&] {
        for (const ResourceFile& file : files) {
            pugi::xml_document document;
            ok = document.load_buffer(file.text.data(), file.text.size(), flags, pugi::encoding_utf8) && ok;
        }
    });
}

const char* const kSectionKinds[] = {"strings", "images", "sounds", "menus"};

// The files of one kind under a configuration that includes only them, in a
// folder of their own; parsed receives the files without the configuration.
// Empty when they cannot be written.
std::string WriteSection(const std::vector<ResourceFile>& files, const std::string& root, const std::string& kind,
                         std::vector<ResourceFile>& parsed)
{
    std::string config = "<CONFIG_INFO>\r\n";
    parsed.clear();
    for (const ResourceFile& file : files) {
        if (file.name.rfind(kind, 0) != 0) continue;
        parsed.push_back(file);
        config += "  <FILE file=\"" + file.name + "\"/>\r\n";
    }
    std::vector<ResourceFile> subset = parsed;
    subset.insert(subset.begin(), {"config.xml", config + "</CONFIG_INFO>\r\n"});
    const std::string folder = root + kind + "\\";
    return WriteAll(folder, subset, false) ? folder : std::string();
}

size_t StringsOf(const std::string& kind) { return kind == "strings" ? kStrings : 0; }

// Each kind of section alone, under a configuration that includes only its
// files: where the load spends its time beyond the parse.
void PrintBreakdown(const std::vector<ResourceFile>& files, const std::string& root, bool& ok)
{
    std::printf("  by section (plain files):\n");
    for (const char* kind : kSectionKinds) {
        std::vector<ResourceFile> parsed;
        const std::string folder = WriteSection(files, root, kind, parsed);
        if (folder.empty()) {
            ok = false;
            continue;
        }
        // The parse first, as for the whole set.
        const double parse = ParseAlone(parsed, ok);
        const double load = BestTimed([&] { return LoadOnce(folder, StringsOf(kind)); }, ok);
        std::printf("    %-8s load %6.1f ms, parse alone %5.1f ms (%.1fx)\n", kind, load * 1000.0, parse * 1000.0,
                    load / parse);
    }
}

// Only the plain load of the whole set, or of one kind of section: for a
// profile, which the deciphering would fill otherwise.
int LoadOnly(const std::vector<ResourceFile>& files, const std::string& root, const std::string& kind)
{
    std::string folder = root + "plain\\";
    if (kind != "plain") {
        if (std::find(std::begin(kSectionKinds), std::end(kSectionKinds), kind) == std::end(kSectionKinds)) {
            std::fprintf(stderr, "unknown load %s: plain, strings, images, sounds or menus\n", kind.c_str());
            return 2;
        }
        std::vector<ResourceFile> parsed;
        folder = WriteSection(files, root, kind, parsed);
        if (folder.empty()) return 1;
    }
    bool ok = true;
    const double load = BestTimed([&] { return LoadOnce(folder, kind == "plain" ? kStrings : StringsOf(kind)); }, ok);
    std::printf("  %s load, plain files  %8.1f ms; best of %d\n", kind.c_str(), load * 1000.0, g_rounds);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) g_rounds = std::max(1, std::atoi(argv[1]));
    const std::vector<ResourceFile> files = MakeResourceSet(false);
    size_t bytes = 0;
    for (const ResourceFile& file : files) bytes += file.text.size();

    const KelBenchScratch scratch("bench_resources");
    const std::string& root = scratch.Path();
    const std::string plainFolder = root + "plain\\";
    const std::string encipheredFolder = root + "enciphered\\";
    if (!WriteAll(plainFolder, files, false) || !WriteAll(encipheredFolder, MakeResourceSet(true), true)) {
        std::fprintf(stderr, "cannot write the resource set under %s\n", root.c_str());
        return 1;
    }

    if (argc > 2) return LoadOnly(files, root, argv[2]);

    bool ok = true;
    // The parser alone over the same bytes, already in memory. First: its time
    // depends on the memory the process has touched and freed before, and
    // loads measured ahead of it would make the reference move with their own
    // allocations.
    const double parseOnly = ParseAlone(files, ok);
    const double plainLoad = BestTimed([&] { return LoadOnce(plainFolder); }, ok);
    const double encipheredLoad = BestTimed([&] { return LoadOnce(encipheredFolder); }, ok);

    constexpr size_t kCipherBytes = 32u << 20;
    std::vector<std::uint8_t> data(kCipherBytes);
    for (size_t i = 0; i < kCipherBytes; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    const std::uint8_t key[15] = {'Q', 'X', 'B', 'R', 'T', '$', '$', '$', 'Z', 'W', 'M', 'L', 'K', 'J', 0};
    const CKelBlowFish cipher(key, sizeof(key));
    const double decipher = Best([&] { cipher.DecipherBlocks(data.data(), kCipherBytes); });

    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    std::printf("resource set: %.2f MB in %u files (%d strings, %d images x %d cells, %d sounds, %d menus); best of %d\n",
                mb, static_cast<unsigned>(files.size()), kStrings, kImages, kCellsPerImage, kSounds, kMenus, g_rounds);
    std::printf("  parse alone (pugixml, in memory)  %8.1f ms\n", parseOnly * 1000.0);
    std::printf("  Initialize, plain files           %8.1f ms  (%.2fx parse alone)\n", plainLoad * 1000.0,
                plainLoad / parseOnly);
    std::printf("  Initialize, enciphered files      %8.1f ms  (%.2fx parse alone, %.2fx plain)\n",
                encipheredLoad * 1000.0, encipheredLoad / parseOnly, encipheredLoad / plainLoad);
    std::printf("  decipher blocks (%u MB)           %8.1f MB/s\n", static_cast<unsigned>(kCipherBytes >> 20),
                static_cast<double>(kCipherBytes) / (1024.0 * 1024.0) / decipher);
    PrintBreakdown(files, root, ok);
    if (!ok) std::printf("  A LOAD FAILED\n");
    return ok ? 0 : 1;
}
