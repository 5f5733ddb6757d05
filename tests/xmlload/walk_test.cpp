// The element walk: visiting order, stop at the first failure, nested sections,
// size and nesting limits, and the diagnostics an observer receives.
#include "XmlLoadTestSupport.h"

#include "xml/XmlConfigSystem.h"
#include "xml/XmlElement.h"
#include "xml/XmlLoader.h"
#include "xml/XmlStringTSystem.h"

#include <pugixml.hpp>

namespace {

using Walk = XmlLoadTest;

// Takes every element except those named STOP (or a section name) and logs
// name:depth in visiting order.
class RecordingLoader : public XmlLoader {
public:
    // Logs the element before judging it, so a refused element still shows in the log. Returning 0
    // for STOP makes the walk end with 0; the STRINGTABLE_INFO case below shows that a section
    // name refused here is still loaded, by the string table's own loader.
    int OnElement(const XmlElement& element) override
    {
        log += std::string(element.GetName()) + ":" + std::to_string(element.GetDepth()) + " ";
        return element.IsName("STOP") || element.IsName("STRINGTABLE_INFO") ? 0 : 1;
    }
    std::string log;
};

struct WalkCase {
    const char* document;
    int result;
    const char* visited;
};

TEST_F(Walk, VisitsDepthFirstAndStopsAtTheFirstFailure)
{
    // The root passed to Load is not logged, so its children start at depth 1 and an empty root
    // gives an empty log with result 1. Text and comment nodes are never visited, and after STOP
    // neither its sibling x nor the later y appears.
    const WalkCase cases[] = {
        {"<R/>", 1, ""},
        {"<R><a><b><c/></b><d/></a><e/></R>", 1, "a:1 b:2 c:3 d:2 e:1 "},
        {"<R>t<a/><!--c--><b/></R>", 1, "a:1 b:1 "},
        {"<R><a><b/><STOP/><x/></a><y/></R>", 0, "a:1 b:2 STOP:2 "},
        // A refused section goes to its own loader; its siblings are skipped,
        // the walk resumes with its parent's siblings.
        {"<R><a><STRINGTABLE_INFO><STRINGTABLE id='s' value='v'/></STRINGTABLE_INFO><x/></a><y/></R>", 1,
         "a:1 STRINGTABLE_INFO:2 y:1 "},
    };
    // A fresh document and loader for each case keep each log to that case alone.
    for (const WalkCase& c : cases) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.document)) << c.document;
        RecordingLoader loader;
        EXPECT_EQ(loader.Load(XmlElement(document.document_element(), 0)), c.result) << c.document;
        EXPECT_EQ(loader.log, c.visited) << c.document;
    }
    // The string loaded through the refused section in the last case is found by its id.
    EXPECT_EQ(XmlStringTSystem::Instance()->FindString("s"), "v");
    RecordingLoader loader;
    // An empty XmlElement makes both Load and LoadElement return 0.
    EXPECT_EQ(loader.Load(XmlElement()), 0);
    EXPECT_EQ(loader.LoadElement(XmlElement()), 0);
}

TEST_F(Walk, AVeryLongSectionLoadsWithoutDeepRecursion)
{
    constexpr int kStrings = 200000;
    std::string text = "<STRINGTABLE_INFO>";
    // Each entry is at most 37 characters (18 before the number, up to 6 digits, 13 after), so 40
    // per entry reserves enough for the whole text.
    text.reserve(kStrings * 40);
    for (int i = 0; i < kStrings; ++i) {
        text += "<STRINGTABLE id='s" + std::to_string(i) + "' value='v'/>";
    }
    text += "</STRINGTABLE_INFO>";
    ASSERT_EQ(LoadText(text), 1);
    // Ids s0 to s199999 are all distinct, so the count equals kStrings.
    EXPECT_EQ(XmlStringTSystem::Instance()->GetCount(), static_cast<size_t>(kStrings));
    EXPECT_EQ(XmlStringTSystem::Instance()->FindString("s199999"), "v");
}

// Builds levels CONFIG elements, each inside the one before, named L1 to L<levels>, all under one
// CONFIG_INFO; Nested(3) gives L1 holding L2 holding L3.
std::string Nested(int levels)
{
    std::string text = "<CONFIG_INFO>";
    for (int i = 0; i < levels; ++i) text += "<CONFIG name='L" + std::to_string(i + 1) + "' value='x'>";
    for (int i = 0; i < levels; ++i) text += "</CONFIG>";
    return text + "</CONFIG_INFO>";
}

TEST_F(Walk, AbsurdNestingFailsCleanly)
{
    RecordingObserver observer;
    Scripts()->SetObserver(&observer);
    // Exactly kMaxDepth levels still load and the deepest value is found under L256, so the test
    // relies on kMaxDepth being 256, as the reason text below also does.
    EXPECT_EQ(LoadText(Nested(XmlLoader::kMaxDepth)), 1);
    EXPECT_EQ(XmlConfigSystem::Instance()->GetConfigInfo("L256.value"), "x");
    EXPECT_TRUE(observer.failures.empty());

    EXPECT_EQ(LoadText(Nested(XmlLoader::kMaxDepth + 1)), 0);
    ASSERT_EQ(observer.failures.size(), 1u);
    EXPECT_EQ(observer.failures[0].reason, "elements nested deeper than 256");
    // Far deeper nesting is refused with 0 as well.
    EXPECT_EQ(LoadText(Nested(100000)), 0);
    Scripts()->SetObserver(nullptr);
}

// Diagnostics for the broken fixtures: file, line and reason.
struct DiagnosticCase {
    const char* config;
    const char* file;  // in broken/common unless it is the configuration
    // 0 skips the line check, for failures that carry no line.
    int line;
    const char* reason;
};

TEST_F(Walk, ObserverHearsWhereAndWhyALoadFailed)
{
    const std::string common = FixtureFolder("broken/common");
    const std::string specific = FixtureFolder("broken/local");
    const DiagnosticCase cases[] = {
        {"missing_include.xml", "missing_include.xml", 3, "FILE include not found: "},
        {"unknown_element.xml", "bad_images.xml", 3, "unknown element PICTURE in IMAGE_INFO"},
        {"nameless.xml", "nameless_images.xml", 4, "IMAGE without name"},
        {"malformed.xml", "malformed_strings.xml", 0, "XML parse error: "},
        {"absent_config.xml", "", 0, "configuration file not found: "},
    };
    for (const DiagnosticCase& c : cases) {
        RecordingObserver observer;
        Scripts()->SetObserver(&observer);
        EXPECT_EQ(Scripts()->Initialize(common.c_str(), specific.c_str(), c.config), 0) << c.config;
        ASSERT_EQ(observer.failures.size(), 1u) << c.config;
        const RecordedFailure& failure = observer.failures[0];
        // rfind from position 0 matches only at the start, so c.reason is a prefix; reasons ending
        // in ': ' are followed by text the table does not spell out.
        EXPECT_EQ(failure.reason.rfind(c.reason, 0), 0u) << failure.reason;
        if (*c.file) {
            // The file named like the configuration is expected in the specific folder and every
            // other one in common; an empty file skips the check.
            const std::string& folder = std::string(c.file) == c.config ? specific : common;
            EXPECT_EQ(failure.file, folder + c.file) << c.config;
        }
        if (c.line) {
            EXPECT_EQ(failure.line, c.line) << c.config;
        }
    }
    Scripts()->SetObserver(nullptr);
}

TEST_F(Walk, WithoutAnObserverFailuresAreOnlyCounted)
{
    // The count is cumulative, so only the increase of one from this load is checked.
    const unsigned before = Scripts()->GetFailureCount();
    EXPECT_EQ(LoadText("<IMAGE_INFO><IMAGE/></IMAGE_INFO>"), 0);
    EXPECT_EQ(Scripts()->GetFailureCount(), before + 1);
}

} // namespace
