#pragma once
// Shared pieces of the resource-loading tests: fresh resource singletons per
// test, a scratch folder for generated files, and a recording load observer.
#include "module/XmlScript.h"
#include "xml/KelFileBlowFish.h"
#include "xml/XmlLoadObserver.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Source fixtures; every folder name ends with a separator because folders and
// file names are joined by plain concatenation.
inline std::string FixtureFolder(const std::string& relative)
{
    return std::string(KEL_SOURCE_DIR) + "/tests/xmlload/fixtures/" + relative + "/";
}

// A folder of files written by the test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        static int serial = 0;
        path_ = std::string(base) + "xmlload_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++serial) + "\\";
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path_ + name, std::ios::binary);
        out << bytes;
    }

    // Through the project's own writer: one write, so the header records the
    // whole length.
    void WriteEnciphered(const std::string& name, const std::string& bytes) const
    {
        CKelFileBlowFish file;
        ASSERT_TRUE(file.Open((path_ + name).c_str(), CKelFileBlowFish::modeCreate | CKelFileBlowFish::modeWrite));
        ASSERT_TRUE(file.Write(bytes.data(), static_cast<UINT>(bytes.size())));
        file.Close();
    }

private:
    std::string path_;
};

struct RecordedFailure {
    std::string file;
    int line;
    std::string reason;
};

class RecordingObserver : public IXmlLoadObserver {
public:
    void OnLoadFailure(const char* file, int line, const char* reason) override
    {
        failures.push_back({file, line, reason});
    }
    std::vector<RecordedFailure> failures;
};

// Every test starts from freshly created resource singletons.
class XmlLoadTest : public ::testing::Test {
protected:
    void SetUp() override { XmlScript::Instance()->Init(); }
    void TearDown() override { XmlScript::Release(); }

    static XmlScriptSystem* Scripts() { return XmlScriptSystem::Instance(); }

    // Loads text as the configuration file of a scratch folder (both folders).
    int LoadText(const std::string& text)
    {
        scratch_.Write("t.xml", text);
        return Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "t.xml");
    }

    ScratchFolder scratch_;
};
