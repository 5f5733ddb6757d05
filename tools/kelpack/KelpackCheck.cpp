// kelpack check: loads a configuration the way the module does and says what
// failed and where, then what was registered.
#include "module/XmlScript.h"
#include "tools/kelpack/Kelpack.h"
#include "xml/XmlConfigSystem.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlLoadObserver.h"
#include "xml/XmlMenuSystem.h"
#include "xml/XmlScriptSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"

#include <cstdio>
#include <string>

namespace {

class PrintingObserver : public IXmlLoadObserver {
public:
    void OnLoadFailure(const char* file, int line, const char* reason) override
    {
        ++failures;
        if (line > 0) {
            std::printf("error: %s at %s:%d\n", reason, file, line);
        } else if (*file) {
            std::printf("error: %s (in %s)\n", reason, file);
        } else {
            std::printf("error: %s\n", reason);
        }
    }
    int failures = 0;
};

// The module joins folder and file name without a separator; a folder without
// one at its end is almost always a mistake worth pointing at.
void NoteGluedFolder(const char* option, const std::string& folder)
{
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return;
    std::printf("note: %s %s has no trailing separator: file names are appended to it as they are\n",
                option, folder.c_str());
}

} // namespace

int KelpackCheck(int argc, char** argv)
{
    KelpackResourceOptions options;
    if (!KelpackParseResourceOptions(argc, argv, 1, options)) return kKelpackUsage;
    const char* config = options.positional[0];
    const char* common = options.common;
    const char* specific = options.specific;
    NoteGluedFolder("--common", common);
    NoteGluedFolder("--specific", specific);

    XmlScript::Instance()->Init();
    PrintingObserver observer;
    XmlScriptSystem::Instance()->SetObserver(&observer);
    const int loaded = XmlScriptSystem::Instance()->Initialize(common, specific, config);
    XmlScriptSystem::Instance()->SetObserver(nullptr);
    if (!loaded && observer.failures == 0) std::printf("error: the load failed without a reason\n");

    std::printf("%s: %u configuration values, %u strings, %u images, %u sounds, %u menu nodes\n",
                loaded ? "loaded" : "failed",
                static_cast<unsigned>(XmlConfigSystem::Instance()->GetCount()),
                static_cast<unsigned>(XmlStringTSystem::Instance()->GetCount()),
                static_cast<unsigned>(XmlImageSystem::Instance()->GetCount()),
                static_cast<unsigned>(XmlSoundSystem::Instance()->GetCount()),
                static_cast<unsigned>(XmlMenuSystem::Instance()->GetCount()));
    XmlScript::Release();
    return loaded ? kKelpackOk : kKelpackFailed;
}
