#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CKelVariant;

namespace kelhost {

// Where a skin lives: FOLDER/common/ and FOLDER/local/ (as "Initialize" takes
// them) with the configuration file in the local folder.
struct PreviewOptions {
    std::string folder;
    std::string window;
    std::string config = "config.xml";
    std::string common = "common/";
    std::string specific = "local/";
    // The skin's script (kelhost --preview ... SCRIPT.lua), watched as well:
    // run again by runScript before the reload that follows its change.
    std::string script;
    std::function<void()> runScript;
};

// Live preview of one window of a skin: loads the skin, opens the window, and
// whenever a file under the folder changes, tears the module's systems down,
// loads again and opens the window anew. Polls the folder on a thread timer,
// so any message loop of the host drives it. What went wrong goes to the
// console (the diagnostics channel gives file:line).
class Preview {
public:
    Preview(PreviewOptions options, HMODULE module);
    ~Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Loads and opens now; checks the folder from then on.
    void Start();
    // Reloads when a file under the folder changed since the last load.
    void Poll();

    // Loads so far, and whether the last one gave a window.
    unsigned Loads() const { return loads_; }
    bool IsOpen() const;
    // The window was open and the user closed it: the preview is over.
    bool WasClosed() const { return shown_ && !IsOpen(); }

private:
    struct FileStamp {
        std::string path;
        unsigned long long size;
        unsigned long long written;
        bool operator==(const FileStamp&) const = default;
    };

    void Reload();
    // kelpack check on the skin, with the script's elements: its findings go
    // where the modules' reports go.
    void Check() const;
    void Close();
    std::vector<FileStamp> Scan() const;
    // The script's stamp; empty when there is no script.
    FileStamp ScriptStamp() const;
    static long Call(const char* element, const char* method, CKelVariant* args);

    PreviewOptions options_;
    HMODULE module_;
    UINT_PTR timer_ = 0;
    std::vector<FileStamp> stamps_;
    FileStamp scriptStamp_;
    // Top-level windows the last load opened.
    std::vector<HWND> windows_;
    bool shown_ = false;
    bool busy_ = false;
    unsigned loads_ = 0;
};

} // namespace kelhost
