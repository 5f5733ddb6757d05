// Loading resource files: folders, includes, plain and enciphered reading,
// section selection.
#include "XmlLoadTestSupport.h"

#include "xml/XmlConfigSystem.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlLoader.h"
#include "xml/XmlLoaderFactory.h"
#include "xml/XmlMenuSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"

namespace {

using ScriptLoading = XmlLoadTest;

std::string ConfigValue(const char* key) { return XmlConfigSystem::Instance()->GetConfigInfo(key); }

TEST_F(ScriptLoading, InitializeWithANullArgumentChangesNothing)
{
    Scripts()->Initialize("C:\\common\\", "D:\\specific\\", "none.xml");
    EXPECT_EQ(Scripts()->Initialize(nullptr, "x", "y"), 0);
    EXPECT_EQ(Scripts()->Initialize("x", nullptr, "y"), 0);
    EXPECT_EQ(Scripts()->Initialize("x", "y", nullptr), 0);
    EXPECT_EQ(Scripts()->GetCommonPath(), "C:\\common\\");
    EXPECT_EQ(Scripts()->GetSpecificPath(), "D:\\specific\\");
}

TEST_F(ScriptLoading, FoldersAndFileNamesJoinWithoutSeparator)
{
    Scripts()->Initialize("C:\\res", "D:\\s", "none.xml");
    EXPECT_EQ(Scripts()->GetFullPath(false, "a.xml"), "C:\\resa.xml");
    EXPECT_EQ(Scripts()->GetFullPath(true, "a.xml"), "D:\\sa.xml");

    scratch_.Write("resa.xml", "<CONFIG_INFO><CONFIG name='GLUED' value='yes'/></CONFIG_INFO>");
    const std::string folder = scratch_.Path() + "res";
    ASSERT_EQ(Scripts()->Initialize(folder.c_str(), folder.c_str(), "a.xml"), 1);
    EXPECT_EQ(ConfigValue("GLUED.value"), "yes");
}

TEST_F(ScriptLoading, ConfigurationPullsInEveryResourceFile)
{
    const std::string common = FixtureFolder("good/common");
    const std::string specific = FixtureFolder("good/local");
    ASSERT_EQ(Scripts()->Initialize(common.c_str(), specific.c_str(), "config.xml"), 1);
    EXPECT_EQ(ConfigValue("LAST.value"), "reached");
    EXPECT_EQ(ConfigValue("DEPTH.value"), "3");  // three includes deep
    EXPECT_EQ(ConfigValue("deffontname.size"), "9");
    EXPECT_EQ(XmlStringTSystem::Instance()->FindString("IDS_HELLO"), "Hello\nWorld");
    EXPECT_EQ(XmlImageSystem::Instance()->FindImageFile("bg"), common + "img/bg.bmp");
    EXPECT_EQ(XmlSoundSystem::Instance()->FindSoundInfo("click")->GetVolume(), 70);
    EXPECT_TRUE(XmlMenuSystem::Instance()->FindMenu("MAIN.FILE.OPEN"));
}

TEST_F(ScriptLoading, MissingIncludeStopsTheWalkAndKeepsWhatCameBefore)
{
    const std::string common = FixtureFolder("broken/common");
    const std::string specific = FixtureFolder("broken/local");
    EXPECT_EQ(Scripts()->Initialize(common.c_str(), specific.c_str(), "missing_include.xml"), 0);
    EXPECT_EQ(ConfigValue("BEFORE.value"), "kept");
    EXPECT_EQ(ConfigValue("AFTER.value"), "");
}

TEST_F(ScriptLoading, FilesThatDoNotLoad)
{
    struct {
        const char* what;
        const char* text;
    } const cases[] = {
        {"unknown root", "<WINDOWS><CONFIG name='A' value='1'/></WINDOWS>"},
        {"parse error", "<CONFIG_INFO><CONFIG name='A' value='1'></CONFIG_INFO>"},
        {"no root", "<!-- nothing -->"},
        {"empty file", ""},
        {"FILE without file", "<CONFIG_INFO><FILE specificpath='1'/></CONFIG_INFO>"},
        {"unknown element", "<CONFIG_INFO><VALUE name='A'/></CONFIG_INFO>"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadText(c.text), 0) << c.what;
    EXPECT_EQ(Scripts()->LoadScript("absent.xml", 0, 0), 0);
    EXPECT_EQ(Scripts()->LoadScript("absent.xml", 0, 1), 0);
    EXPECT_EQ(Scripts()->LoadScript(nullptr, 0, 0), 0);
}

TEST_F(ScriptLoading, SectionsThatLoad)
{
    struct {
        const char* what;
        const char* text;
    } const cases[] = {
        {"empty section", "<CONFIG_INFO/>"},
        {"lower-case root", "<gui_info></gui_info>"},
        {"mixed-case root", "<Image_Info><image name='x'/></Image_Info>"},
        {"comments and text between elements",
         "<CONFIG_INFO>text<!-- c --><CONFIG name='A' value='1'/><?pi x?></CONFIG_INFO>"},
        {"section inside GUI_INFO", "<GUI_INFO><IMAGE_INFO><IMAGE name='y'/></IMAGE_INFO></GUI_INFO>"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadText(c.text), 1) << c.what;
    EXPECT_NE(XmlImageSystem::Instance()->FindImageInfo("x"), nullptr);
    EXPECT_NE(XmlImageSystem::Instance()->FindImageInfo("y"), nullptr);
}

TEST_F(ScriptLoading, NestedSectionEndsTheOuterSiblingRun)
{
    ASSERT_EQ(LoadText(R"(<CONFIG_INFO>
        <CONFIG name="A" value="1"/>
        <STRINGTABLE_INFO><STRINGTABLE id="nested" value="yes"/></STRINGTABLE_INFO>
        <CONFIG name="B" value="2"/>
    </CONFIG_INFO>)"), 1);
    EXPECT_EQ(XmlStringTSystem::Instance()->FindString("nested"), "yes");
    EXPECT_EQ(ConfigValue("A.value"), "1");
    EXPECT_EQ(ConfigValue("B.value"), "");
}

// A section of a layer above this one: every element it holds is taken.
class CountingLoader : public XmlLoader {
public:
    static inline int taken = 0;
    int OnElement(const XmlElement&) override { return ++taken; }
};

CKelPtr<XmlLoader> MakeCounting() { return CKelPtr<XmlLoader>(new CountingLoader()); }
CKelPtr<XmlLoader> MakeNothing() { return CKelPtr<XmlLoader>(); }

// The resource layer alone knows neither GUI_INFO nor any other section of the
// layers above; one they register loads at the root and nested, by name
// without regard to letter case, and a second registration replaces the first.
TEST_F(ScriptLoading, SectionsOfLayersAboveLoadOnceRegistered)
{
    XmlLoaderFactory::Release();
    RecordingObserver observer;
    Scripts()->SetObserver(&observer);
    EXPECT_EQ(LoadText("<GUI_INFO/>"), 0);
    EXPECT_EQ(LoadText("<EXTRA_INFO><A/></EXTRA_INFO>"), 0);
    ASSERT_EQ(observer.failures.size(), 2u);
    EXPECT_EQ(observer.failures[0].reason, "unknown root element GUI_INFO");
    EXPECT_EQ(observer.failures[1].reason, "unknown root element EXTRA_INFO");

    CountingLoader::taken = 0;
    XmlLoaderFactory::Instance()->RegisterSection("EXTRA_INFO", &MakeCounting);
    EXPECT_EQ(LoadText("<extra_info><A/><B/></extra_info>"), 1);
    EXPECT_EQ(LoadText("<CONFIG_INFO><Extra_Info><C/></Extra_Info></CONFIG_INFO>"), 1);
    EXPECT_EQ(CountingLoader::taken, 3);

    XmlLoaderFactory::Instance()->RegisterSection("Extra_Info", &MakeNothing);
    EXPECT_EQ(LoadText("<EXTRA_INFO><A/></EXTRA_INFO>"), 0);
    EXPECT_EQ(CountingLoader::taken, 3);
    Scripts()->SetObserver(nullptr);
}

TEST_F(ScriptLoading, SpecificPathChoosesTheFolderOnlyForOne)
{
    ScratchFolder common, specific;
    common.Write("where.xml", "<CONFIG_INFO><CONFIG name='WHERE' value='common'/></CONFIG_INFO>");
    specific.Write("where.xml", "<CONFIG_INFO><CONFIG name='WHERE' value='specific'/></CONFIG_INFO>");
    struct {
        const char* specificpath;
        const char* folder;
    } const cases[] = {
        {"true", "specific"}, {"TRUE", "specific"}, {"1", "specific"}, {"2", "common"},
        {"0", "common"},      {"false", "common"},  {"yes", "common"}, {nullptr, "common"},
    };
    for (const auto& c : cases) {
        std::string file = "<CONFIG_INFO><FILE file='where.xml'";
        if (c.specificpath) file += std::string(" specificpath='") + c.specificpath + "'";
        specific.Write("config.xml", file + "/></CONFIG_INFO>");
        ASSERT_EQ(Scripts()->Initialize(common.Path().c_str(), specific.Path().c_str(), "config.xml"), 1);
        EXPECT_EQ(ConfigValue("WHERE.value"), c.folder) << (c.specificpath ? c.specificpath : "(absent)");
    }
}

// Double-byte text of the Korean code page (949): "han-geul" and a name.
const std::string kHangul = "\xC7\xD1\xB1\xDB";
const std::string kHangulName = "\xB9\xE8\xB0\xE6";

std::string DoubleByteResources()
{
    return "<CONFIG_INFO>\r\n"
           "<CONFIG name='TITLE' value='" + kHangul + "'/>\r\n"
           "<STRINGTABLE_INFO>\r"
           "<STRINGTABLE id='" + kHangulName + "' value='" + kHangul + "\\n" + kHangul + "'/>\r"
           "</STRINGTABLE_INFO>\r\n"
           "</CONFIG_INFO>\r\n";
}

TEST_F(ScriptLoading, DoubleByteTextPassesThroughUnchanged)
{
    for (bool enciphered : {false, true}) {
        XmlScript::Release();
        XmlScript::Instance()->Init();
        if (enciphered) {
            scratch_.WriteEnciphered("config.xml", DoubleByteResources());
        } else {
            scratch_.Write("config.xml", DoubleByteResources());
        }
        ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 1);
        EXPECT_EQ(ConfigValue("TITLE.value"), kHangul) << enciphered;
        EXPECT_EQ(XmlStringTSystem::Instance()->FindString(kHangulName.c_str()), kHangul + "\n" + kHangul)
            << enciphered;
    }
}

TEST_F(ScriptLoading, LineEndsReadAlikePlainOrEnciphered)
{
    // CR LF and a lone CR become LF, inside values too; a lone CR last in the
    // file and a zero byte (everything after it is dropped) as well. The
    // enciphered reader goes four bytes at a time: every alignment of the
    // text to them is tried.
    const std::string text = std::string("<STRINGTABLE_INFO>\r\n<STRINGTABLE id='k' value='one\r\ntwo\rthree\n\r\r\n'/>"
                                         "\r\r\n</STRINGTABLE_INFO>\r") +
                             '\0' + "<broken";
    const auto load = [&](const std::string& written, bool enciphered) {
        XmlScript::Release();
        XmlScript::Instance()->Init();
        scratch_.Write("config.xml", std::string("<CONFIG_INFO><FILE file='lines.xml' encrypt='") +
                                         (enciphered ? "1" : "0") + "'/></CONFIG_INFO>");
        if (enciphered) {
            scratch_.WriteEnciphered("lines.xml", written);
        } else {
            scratch_.Write("lines.xml", written.substr(0, written.find('\0')));
        }
        return Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml") == 1 &&
               XmlStringTSystem::Instance()->FindString("k") == "one\ntwo\nthree\n\n\n";
    };
    EXPECT_TRUE(load(text, false));
    for (std::size_t pad = 0; pad < 4; ++pad) EXPECT_TRUE(load(std::string(pad, ' ') + text, true)) << pad;

    // The parser takes CRs for line ends itself; the line of an error is
    // counted in the text as read, where they must be LFs already.
    for (std::size_t pad = 0; pad < 4; ++pad) {
        XmlScript::Release();
        XmlScript::Instance()->Init();
        RecordingObserver observer;
        Scripts()->SetObserver(&observer);
        scratch_.Write("config.xml", "<CONFIG_INFO><FILE file='lines.xml' encrypt='1'/></CONFIG_INFO>");
        scratch_.WriteEnciphered("lines.xml", std::string(pad, ' ') + "<STRINGTABLE_INFO>\r\r\n\r<broken");
        EXPECT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 0) << pad;
        Scripts()->SetObserver(nullptr);
        ASSERT_FALSE(observer.failures.empty()) << pad;
        EXPECT_EQ(observer.failures[0].line, 4) << pad << ": " << observer.failures[0].reason;
    }
}

TEST_F(ScriptLoading, EncipheredFilesAndIncludes)
{
    scratch_.WriteEnciphered("config.xml",
                             "<CONFIG_INFO>\r\n<CONFIG name='A' value='1'/>\r\n"
                             "<FILE file='strings.dat' encrypt='true'/>\r"
                             "<FILE file='plain.xml' encrypt='1'/>\n</CONFIG_INFO>");
    scratch_.WriteEnciphered("strings.dat",
                             "<STRINGTABLE_INFO><STRINGTABLE id='k' value='deciphered'/></STRINGTABLE_INFO>");
    // A plain file of 40 bytes or more read through the enciphered-file reader.
    scratch_.Write("plain.xml", "<CONFIG_INFO>\r\n<CONFIG name='PLAIN' value='read as is'/>\r\n</CONFIG_INFO>");
    ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 1);
    EXPECT_EQ(ConfigValue("A.value"), "1");
    EXPECT_EQ(XmlStringTSystem::Instance()->FindString("k"), "deciphered");
    EXPECT_EQ(ConfigValue("PLAIN.value"), "read as is");

    // An enciphered file included without "encrypt" is read as plain bytes.
    scratch_.Write("config2.xml", "<CONFIG_INFO><FILE file='strings.dat'/></CONFIG_INFO>");
    EXPECT_EQ(Scripts()->LoadScript("config2.xml", 1, 0), 0);
}

TEST_F(ScriptLoading, Utf16FilesAreReadAsText)
{
    // Saved as UTF-16 by an editor: the byte-order mark says which way round.
    const std::string text = "<CONFIG_INFO><CONFIG name='U' value='caf\xE9'/></CONFIG_INFO>";
    auto utf16 = [&](bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char c : text) {
            const char unit[2] = {c, '\0'};
            bytes += little ? std::string(unit, 2) : std::string{unit[1], unit[0]};
        }
        return bytes;
    };
    for (const bool little : {true, false}) {
        for (const bool enciphered : {false, true}) {
            XmlScript::Release();
            XmlScript::Instance()->Init();
            if (enciphered) {
                scratch_.WriteEnciphered("inner.xml", utf16(little));
            } else {
                scratch_.Write("inner.xml", utf16(little));
            }
            scratch_.Write("config.xml", std::string("<CONFIG_INFO><FILE file='inner.xml' encrypt='") +
                                             (enciphered ? "1" : "0") + "'/></CONFIG_INFO>");
            ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 1)
                << little << enciphered;
            EXPECT_EQ(ConfigValue("U.value"), "caf\xE9") << little << enciphered;
            // A plain file loaded on its own is read another way.
            scratch_.Write("alone.xml", utf16(little));
            ASSERT_EQ(Scripts()->LoadScript("alone.xml", 1, 0), 1) << little;
            EXPECT_EQ(ConfigValue("U.value"), "caf\xE9") << little;
        }
    }
}

TEST_F(ScriptLoading, FilesAndLoadsPastTheirBudgetFailCleanly)
{
    RecordingObserver observer;
    Scripts()->SetObserver(&observer);
    // A file of 1 GB (sparse: nothing is written) is refused before it is read,
    // plain or through the enciphered-file reader.
    {
        HANDLE file = CreateFileA((scratch_.Path() + "huge.xml").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER size;
        size.QuadPart = 1ll << 30;
        EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
    }
    for (const char* encrypt : {"0", "1"}) {
        observer.failures.clear();
        EXPECT_EQ(LoadText(std::string("<CONFIG_INFO><FILE file='huge.xml' encrypt='") + encrypt + "'/></CONFIG_INFO>"),
                  0);
        ASSERT_FALSE(observer.failures.empty()) << encrypt;
        EXPECT_EQ(observer.failures[0].reason.rfind("resource file too large: " + scratch_.Path() + "huge.xml", 0),
                  0u)
            << observer.failures[0].reason;
    }

    // Includes fanning out: five levels, each file including the next ten
    // times, are 11111 reads. The load stops at its file budget.
    for (int level = 0; level < 5; ++level) {
        std::string text = "<CONFIG_INFO><CONFIG name='F' value='" + std::to_string(level) + "'/>";
        for (int i = 0; level < 4 && i < 10; ++i) text += "<FILE file='fan" + std::to_string(level + 1) + ".xml'/>";
        scratch_.Write("fan" + std::to_string(level) + ".xml", text + "</CONFIG_INFO>");
    }
    observer.failures.clear();
    EXPECT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "fan0.xml"), 0);
    ASSERT_EQ(observer.failures.size(), 1u);
    EXPECT_EQ(observer.failures[0].reason.rfind("load too large: more than 2048 files", 0), 0u)
        << observer.failures[0].reason;
    // The budget is per load: the next one starts afresh.
    EXPECT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "fan3.xml"), 1);
    Scripts()->SetObserver(nullptr);
}

TEST_F(ScriptLoading, EncipheredTextEndsAtItsFirstZeroByte)
{
    scratch_.WriteEnciphered("config.xml",
                             std::string("<CONFIG_INFO><CONFIG name='Z' value='1'/></CONFIG_INFO>\0garbage<", 65));
    ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 1);
    EXPECT_EQ(ConfigValue("Z.value"), "1");
}

TEST_F(ScriptLoading, LineBreaksInsideAttributesAreKept)
{
    scratch_.WriteEnciphered("config.xml", "<CONFIG_INFO><CONFIG name='M' value='a\r\nb\rc\td'/></CONFIG_INFO>");
    ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 1);
    EXPECT_EQ(ConfigValue("M.value"), "a\nb\nc\td");
}

TEST_F(ScriptLoading, SameFileMayBeIncludedAgainAndLaterDefinitionsWin)
{
    scratch_.Write("v.xml", "<CONFIG_INFO><CONFIG name='N' value='from v'/></CONFIG_INFO>");
    scratch_.Write("config.xml", "<CONFIG_INFO><FILE file='v.xml'/><CONFIG name='N' value='own'/>"
                                 "<FILE file='v.xml'/></CONFIG_INFO>");
    ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 1);
    EXPECT_EQ(ConfigValue("N.value"), "from v");
}

// Files read one after another within one load share read buffers: a short
// file after a long one, and files inside an include, must see only their own
// bytes.
TEST_F(ScriptLoading, FilesOfEverySizeReadInTurnSeeOnlyTheirOwnText)
{
    std::string many = "<STRINGTABLE_INFO>";
    for (int i = 0; i < 2000; ++i) {
        many += "<STRINGTABLE id='long" + std::to_string(i) + "' value='text " + std::to_string(i) + "'/>";
    }
    scratch_.Write("long.xml", many + "</STRINGTABLE_INFO>");
    scratch_.Write("short.xml", "<STRINGTABLE_INFO><STRINGTABLE id='s' value='short'/></STRINGTABLE_INFO>");
    scratch_.WriteEnciphered("inner.xml", "<CONFIG_INFO><FILE file='short.xml'/><CONFIG name='I' value='1'/>"
                                          "<FILE file='long.xml'/></CONFIG_INFO>");
    scratch_.Write("broken.xml", "<STRINGTABLE_INFO><STRINGTABLE id='b' value='x'/>");
    scratch_.Write("config.xml", "<CONFIG_INFO><FILE file='long.xml'/><FILE file='short.xml'/>"
                                 "<FILE file='inner.xml' encrypt='1'/><FILE file='short.xml'/>"
                                 "<CONFIG name='END' value='reached'/></CONFIG_INFO>");
    ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 1);
    XmlStringTSystem* strings = XmlStringTSystem::Instance();
    EXPECT_EQ(strings->GetCount(), 2001u);
    EXPECT_EQ(strings->FindString("long0"), "text 0");
    EXPECT_EQ(strings->FindString("long1999"), "text 1999");
    EXPECT_EQ(strings->FindString("s"), "short");
    EXPECT_EQ(ConfigValue("I.value"), "1");
    EXPECT_EQ(ConfigValue("END.value"), "reached");

    // A short broken file after a long one fails on its own bytes.
    scratch_.Write("config2.xml", "<CONFIG_INFO><FILE file='long.xml'/><FILE file='broken.xml'/></CONFIG_INFO>");
    EXPECT_EQ(Scripts()->LoadScript("config2.xml", 1, 0), 0);
    EXPECT_EQ(strings->FindString("b"), "b");

    // Read buffers outlive the load and the script system: the next system's
    // first loads, a broken short file and a short one, see their own bytes.
    XmlScript::Release();
    XmlScript::Instance()->Init();
    ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "long.xml"), 1);
    XmlScript::Release();
    XmlScript::Instance()->Init();
    ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "absent.xml"), 0);
    EXPECT_EQ(Scripts()->LoadScript("broken.xml", 0, 0), 0);
    EXPECT_EQ(Scripts()->LoadScript("short.xml", 0, 0), 1);
    EXPECT_EQ(XmlStringTSystem::Instance()->GetCount(), 1u);
}

// Large files are read ahead on a second thread, plain ones parsed there too
// and enciphered ones deciphered there and by the load in turn, while the one
// before is walked: each must arrive whole and as its own FILE entry reads it,
// whatever comes next (itself again, a broken file), and nothing read ahead
// outlives its load.
TEST_F(ScriptLoading, FilesReadAheadArriveWholeAndFresh)
{
    auto table = [](const std::string& prefix, int version, int first = 0, int count = 3000) {
        std::string text;
        for (int i = first; i < first + count; ++i) {
            text += "<STRINGTABLE id='" + prefix + std::to_string(i) + "' value='v" + std::to_string(version) +
                    "'/>\r\n";
        }
        return text;
    };
    auto section = [](const std::string& rows) { return "<STRINGTABLE_INFO>\r\n" + rows + "</STRINGTABLE_INFO>"; };
    ASSERT_GE(section(table("a", 1)).size(), XmlScriptSystem::kReadAheadFrom);
    // Long enough to be read ahead, with its error on line 1502: after the
    // opening line and 1500 good rows.
    const std::string broken = section(table("x", 1, 0, 1500) + "<STRINGTABLE id='bad'/ >\r\n" + table("x", 1, 1500));
    XmlStringTSystem* strings = XmlStringTSystem::Instance();
    for (const bool enciphered : {true, false}) {
        SCOPED_TRACE(enciphered ? "enciphered" : "plain");
        auto write = [&](const char* name, const std::string& text) {
            enciphered ? scratch_.WriteEnciphered(name, text) : scratch_.Write(name, text);
        };
        auto file = [&](const char* name) {
            return std::string("<FILE file='") + name + "'" + (enciphered ? " encrypt='1'/>" : "/>");
        };
        write("a.xml", section(table("a", 1)));
        // Saved as UTF-16 (little-endian, with its byte-order mark).
        std::string utf16 = "\xFF\xFE";
        for (const char c : section(table("b", 1))) utf16 += std::string{c, '\0'};
        write("b.dat", utf16);
        // A plain file read as enciphered is taken as it is.
        scratch_.Write("c.dat", section(table("c", 1)));
        scratch_.Write("config.xml", "<CONFIG_INFO>" + file("a.xml") + file("a.xml") + file("b.dat") +
                                         file("c.dat") + file("b.dat") +
                                         "<CONFIG name='END' value='reached'/></CONFIG_INFO>");
        ASSERT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "config.xml"), 1);
        EXPECT_EQ(strings->GetCount(), 9000u);
        for (const char* id : {"a0", "a2999", "b0", "b2999", "c0", "c2999"}) {
            EXPECT_EQ(strings->FindString(id), "v1") << id;
        }
        EXPECT_EQ(ConfigValue("END.value"), "reached");

        // A broken file read ahead fails the load on its own bytes, once; an
        // observer learns the line.
        write("broken.dat", broken);
        scratch_.Write("tail.xml", "<CONFIG_INFO>" + file("a.xml") + file("broken.dat") + "</CONFIG_INFO>");
        const unsigned failures = Scripts()->GetFailureCount();
        EXPECT_EQ(Scripts()->LoadScript("tail.xml", 1, 0), 0);
        EXPECT_EQ(Scripts()->GetFailureCount(), failures + 1);
        RecordingObserver observer;
        Scripts()->SetObserver(&observer);
        EXPECT_EQ(Scripts()->LoadScript("tail.xml", 1, 0), 0);
        Scripts()->SetObserver(nullptr);
        ASSERT_EQ(observer.failures.size(), 1u);
        EXPECT_EQ(observer.failures[0].line, 1502) << observer.failures[0].reason;
        EXPECT_EQ(strings->FindString("x0"), "x0");

        // A later load reads the files as they are now.
        write("a.xml", section(table("a", 2)));
        write("b.dat", section(table("b", 2)));
        ASSERT_EQ(Scripts()->LoadScript("config.xml", 1, 0), 1);
        EXPECT_EQ(strings->FindString("a2999"), "v2");
        EXPECT_EQ(strings->FindString("b2999"), "v2");
    }
}

// A large file has the memory of its objects prepared on a second thread while
// it is read and walked; what it defines arrives as from any other file.
TEST_F(ScriptLoading, LargeFilesLoadAlikeWithTheirMemoryPreparedAhead)
{
    std::string text = "<IMAGE_INFO>";
    int images = 0;
    for (; text.size() <= XmlScriptSystem::kWarmPoolFrom; ++images) {
        const std::string n = std::to_string(images);
        text += "<IMAGE name='img" + n + "' file='f" + n + ".bmp' count='2'><RECT x='" + n +
                "' y='2' cx='3' cy='4'/><RECT x='5' y='6' cx='7' cy='8'/></IMAGE>";
    }
    scratch_.Write("images.xml", text + "</IMAGE_INFO>");
    ASSERT_EQ(LoadText("<CONFIG_INFO/>"), 1);
    ASSERT_EQ(Scripts()->LoadScript("images.xml", 1, 0), 1);
    XmlImageSystem* registry = XmlImageSystem::Instance();
    EXPECT_EQ(registry->GetCount(), static_cast<std::size_t>(images));
    for (const int i : {0, images / 2, images - 1}) {
        const std::string n = std::to_string(i);
        const XmlImageInfo* image = registry->FindImageInfo(("img" + n).c_str());
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->GetFile(), "f" + n + ".bmp");
        ASSERT_EQ(image->GetCells().size(), 2u) << i;
        EXPECT_EQ(image->GetCells()[0].left, i);
        EXPECT_EQ(image->GetCells()[1].bottom, 14);
    }
}

TEST_F(ScriptLoading, IncludeCyclesAndEndlessChainsFailCleanly)
{
    RecordingObserver observer;
    Scripts()->SetObserver(&observer);
    scratch_.Write("self.xml", "<CONFIG_INFO><CONFIG name='S' value='1'/><FILE file='SELF.xml'/></CONFIG_INFO>");
    scratch_.Write("a.xml", "<CONFIG_INFO><FILE file='b.xml'/></CONFIG_INFO>");
    scratch_.Write("b.xml", "<CONFIG_INFO><FILE file='a.xml'/></CONFIG_INFO>");
    EXPECT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "self.xml"), 0);
    EXPECT_EQ(ConfigValue("S.value"), "1");
    EXPECT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "a.xml"), 0);
    ASSERT_EQ(observer.failures.size(), 2u);
    EXPECT_EQ(observer.failures[0].reason, "FILE include cycle: " + scratch_.Path() + "SELF.xml");
    EXPECT_EQ(observer.failures[1].reason, "FILE include cycle: " + scratch_.Path() + "a.xml");

    // Distinct files, one including the next: fine up to the limit.
    const int limit = static_cast<int>(XmlScriptSystem::kMaxIncludeDepth);
    for (int i = 0; i <= limit; ++i) {
        scratch_.Write("chain" + std::to_string(i) + ".xml",
                       "<CONFIG_INFO><CONFIG name='C' value='" + std::to_string(i) + "'/><FILE file='chain" +
                           std::to_string(i + 1) + ".xml'/></CONFIG_INFO>");
    }
    scratch_.Write("chain" + std::to_string(limit - 1) + ".xml", "<CONFIG_INFO/>");
    EXPECT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "chain0.xml"), 1);
    EXPECT_EQ(ConfigValue("C.value"), std::to_string(limit - 2));
    scratch_.Write("chain" + std::to_string(limit - 1) + ".xml",
                   "<CONFIG_INFO><FILE file='chain" + std::to_string(limit) + ".xml'/></CONFIG_INFO>");
    EXPECT_EQ(Scripts()->Initialize(scratch_.Path().c_str(), scratch_.Path().c_str(), "chain0.xml"), 0);
    EXPECT_EQ(observer.failures.back().reason.rfind("FILE includes nested deeper than 64", 0), 0u);
    Scripts()->SetObserver(nullptr);
}

} // namespace
