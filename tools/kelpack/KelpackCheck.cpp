// kelpack check: loads a configuration the way the module does and says what
// failed and where, then what was registered; then holds every file against
// the schema tables (KelpackLint) and says what else is wrong.
#include "module/XmlScript.h"
#include "tools/kelpack/Kelpack.h"
#include "tools/kelpack/KelpackLint.h"
#include "xml/XmlConfigSystem.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlLoadObserver.h"
#include "xml/XmlMenuSystem.h"
#include "xml/XmlScriptSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"

#include <windows.h>
#include <objidl.h>  // gdiplus.h needs it and the lean Windows headers leave it out
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns each failure the module reports into an Error finding, keeping its file, line and reason
// as given.
class CollectingObserver : public IXmlLoadObserver {
public:
    void OnLoadFailure(const char* file, int line, const char* reason) override
    {
        failures.push_back({KelpackFinding::Error, file, line, reason});
    }
    std::vector<KelpackFinding> failures;
};

// Image files are decoded as the module decodes them, through GDI+.
class GdiplusSession {
public:
    // A failed startup leaves token_ at 0, which tells the destructor to skip shutdown; copying is
    // deleted so one startup is shut down once.
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
    }
    ~GdiplusSession()
    {
        if (token_) Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

private:
    ULONG_PTR token_ = 0;
};

// ASCII letters only: other bytes pass unchanged, so file names compare without regard to letter
// case.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// A finding with no line (0 or less) never matches anything, so findings tied only to a file are
// never merged.
bool SamePlace(const KelpackFinding& a, const KelpackFinding& b)
{
    return a.line > 0 && a.line == b.line && Lower(a.file) == Lower(b.file);
}

std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Uses file and line when there is a line, the file alone in parentheses when there is only a
// file, and the bare text otherwise.
void PrintText(const KelpackFinding& finding)
{
    const char* severity = finding.severity == KelpackFinding::Error ? "error" : "warning";
    if (finding.line > 0) {
        std::printf("%s: %s at %s:%d\n", severity, finding.text.c_str(), finding.file.c_str(), finding.line);
    } else if (!finding.file.empty()) {
        std::printf("%s: %s (in %s)\n", severity, finding.text.c_str(), finding.file.c_str());
    } else {
        std::printf("%s: %s\n", severity, finding.text.c_str());
    }
}

// The line is always written, as 0 when the finding has none.
std::string JsonFinding(const KelpackFinding& finding)
{
    return std::string("{\"severity\": ") + (finding.severity == KelpackFinding::Error ? "\"error\"" : "\"warning\"") +
           ", \"file\": " + Json(finding.file) + ", \"line\": " + std::to_string(finding.line) +
           ", \"message\": " + Json(finding.text) + "}";
}

// --json, --elements A,B,..., --methods A.m,B.n,... and --codepage N out of
// the arguments; the rest stays.
struct CheckOptions {
    bool json = false;
    unsigned codePage = 0;
    std::vector<std::string> elements;
    std::vector<std::string> methods;
};

// The comma-separated names of a list option, added to names.
void SplitNames(const std::string& text, std::vector<std::string>& names)
{
    for (std::string rest = text; !rest.empty();) {
        const size_t comma = rest.find(',');
        if (comma != 0) names.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
}

// Removes its own options and their values from argv, moving every other argument down in order
// and shrinking argc, so the resource option parser sees only what is left. A missing value, or a
// code page that is not a whole number or not valid here, returns false.
bool TakeCheckOptions(int& argc, char** argv, CheckOptions& options)
{
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            options.json = true;
        } else if (std::strcmp(argv[i], "--elements") == 0 || std::strcmp(argv[i], "--methods") == 0) {
            // The third character tells --elements from --methods.
            const bool elements = argv[i][2] == 'e';
            if (++i == argc) return false;
            SplitNames(argv[i], elements ? options.elements : options.methods);
        } else if (std::strcmp(argv[i], "--codepage") == 0) {
            if (++i == argc) return false;
            char* end = nullptr;
            options.codePage = static_cast<unsigned>(std::strtoul(argv[i], &end, 10));
            // end left on any character means text after the number, such as 1252x.
            if (*end || !IsValidCodePage(options.codePage)) {
                std::fprintf(stderr, "kelpack check: '%s' is no code page of this system\n", argv[i]);
                return false;
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

// The module joins folder and file name without a separator; a folder without
// one at its end is almost always a mistake worth pointing at.
void NoteGluedFolder(const char* option, const std::string& folder, bool json)
{
    // Prints nothing in JSON mode, so the output stays one JSON object; an empty folder is also
    // passed over.
    if (json || folder.empty() || folder.back() == '\\' || folder.back() == '/') return;
    std::printf("note: %s %s has no trailing separator: file names are appended to it as they are\n",
                option, folder.c_str());
}

} // namespace

int KelpackCheck(int argc, char** argv)
{
    CheckOptions checkOptions;
    // Check options are taken first, so the shared parser gets only --common, --specific and the
    // one configuration name.
    if (!TakeCheckOptions(argc, argv, checkOptions)) return kKelpackUsage;
    KelpackResourceOptions options;
    if (!KelpackParseResourceOptions(argc, argv, 1, options)) return kKelpackUsage;
    const char* config = options.positional[0];
    const char* common = options.common;
    const char* specific = options.specific;
    NoteGluedFolder("--common", common, checkOptions.json);
    NoteGluedFolder("--specific", specific, checkOptions.json);

    // Lives to the end of the function, across both the load and the lint run.
    const GdiplusSession gdiplus;
    XmlScript::Instance()->Init();
    CollectingObserver observer;
    // The observer is set only around Initialize, so it collects just the module's own load
    // failures.
    XmlScriptSystem::Instance()->SetObserver(&observer);
    const int loaded = XmlScriptSystem::Instance()->Initialize(common, specific, config);
    XmlScriptSystem::Instance()->SetObserver(nullptr);
    // A failed load always ends with at least one error here, even when the module gave no reason.
    if (!loaded && observer.failures.empty()) {
        observer.failures.push_back({KelpackFinding::Error, "", 0, "the load failed without a reason"});
    }
    // The counts are read right after the load, before XmlScript::Release.
    char summary[256];
    std::snprintf(summary, sizeof summary, "%s: %u configuration values, %u strings, %u images, %u sounds, %u menu nodes",
                  loaded ? "loaded" : "failed", static_cast<unsigned>(XmlConfigSystem::Instance()->GetCount()),
                  static_cast<unsigned>(XmlStringTSystem::Instance()->GetCount()),
                  static_cast<unsigned>(XmlImageSystem::Instance()->GetCount()),
                  static_cast<unsigned>(XmlSoundSystem::Instance()->GetCount()),
                  static_cast<unsigned>(XmlMenuSystem::Instance()->GetCount()));

    KelpackLint lint(common, specific, checkOptions.elements, checkOptions.methods);
    lint.SetCodePage(checkOptions.codePage);
    lint.Run(config);
    XmlScript::Release();

    // One message per mistake: the module's own report of a place wins, and
    // an enciphered include read as plain text is said once, at its FILE.
    // A suggestion the checker makes for that place is added to the module's report.
    std::vector<KelpackFinding> failures;
    // Failures in files the lint marks as misread are dropped, looked up by lowercased file name;
    // the lint reports those once itself.
    for (const KelpackFinding& failure : observer.failures) {
        if (!lint.MisreadFiles().count(Lower(failure.file))) failures.push_back(failure);
    }
    std::vector<KelpackFinding> findings;
    // A lint finding at the same file and line as a module failure is not reported on its own;
    // only its " (did you mean " tail is appended to the failure, and only if the failure has none
    // yet.
    for (const KelpackFinding& finding : lint.Findings()) {
        const auto same = std::find_if(failures.begin(), failures.end(),
                                       [&](const KelpackFinding& failure) { return SamePlace(failure, finding); });
        if (same == failures.end()) {
            findings.push_back(finding);
            continue;
        }
        const size_t hint = finding.text.find(" (did you mean ");
        if (hint != std::string::npos && same->text.find(" (did you mean ") == std::string::npos) {
            same->text += finding.text.substr(hint);
        }
    }
    // Every module failure counts as an error; warnings are the lint findings that are not errors.
    // Two failures and three findings with one error give 3 errors and 2 warnings.
    const auto errors = failures.size() + static_cast<size_t>(std::count_if(findings.begin(), findings.end(), [](const auto& f) {
                            return f.severity == KelpackFinding::Error;
                        }));
    const size_t warnings = failures.size() + findings.size() - errors;

    if (checkOptions.json) {
        std::string text = std::string("{\"loaded\": ") + (loaded ? "true" : "false") + ", \"summary\": " + Json(summary) +
                           ", \"errors\": " + std::to_string(errors) + ", \"warnings\": " + std::to_string(warnings) +
                           ", \"messages\": [";
        bool first = true;
        // Module failures come first, then lint findings, each on its own line with a comma before
        // all but the first.
        for (const auto* list : {&failures, &findings}) {
            for (const KelpackFinding& finding : *list) {
                text += (first ? "\n  " : ",\n  ") + JsonFinding(finding);
                first = false;
            }
        }
        std::printf("%s\n]}\n", text.c_str());
    } else {
        // Module failures, then the summary, then the lint findings, then the totals.
        for (const KelpackFinding& failure : failures) PrintText(failure);
        std::printf("%s\n", summary);
        for (const KelpackFinding& finding : findings) PrintText(finding);
        std::printf("check: %u errors, %u warnings\n", static_cast<unsigned>(errors), static_cast<unsigned>(warnings));
    }
    // Warnings alone still give kKelpackOk.
    return errors == 0 ? kKelpackOk : kKelpackFailed;
}
