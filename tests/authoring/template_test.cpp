// The skin template (samples/skin) loads without one failure and shows every
// control type that makes a window object, so it grows with the control table.
#include "tests/xmlload/XmlLoadTestSupport.h"
#include "ui/XmlControlTypes.h"
#include "ui/XmlDescriptor.h"
#include "ui/XmlTickerControl.h"
#include "ui/XmlUISystem.h"

#include <set>

namespace {

class TemplateTest : public XmlLoadTest {
protected:
    void SetUp() override
    {
        XmlLoadTest::SetUp();
        Scripts()->SetObserver(&observer_);
        const std::string root = std::string(KEL_SOURCE_DIR) + "/samples/skin/";
        loaded_ = Scripts()->Initialize((root + "common/").c_str(), (root + "local/").c_str(), "config.xml");
        Scripts()->SetObserver(nullptr);
    }

    static void CollectTypes(const XmlDescriptor& descriptor, std::set<int>& types)
    {
        types.insert(descriptor.GetProperty()->GetType());
        for (const XmlDescriptor* child : descriptor.GetChildren()) CollectTypes(*child, types);
    }

    RecordingObserver observer_;
    int loaded_ = 0;
};

} // namespace

TEST_F(TemplateTest, LoadsClean)
{
    EXPECT_EQ(loaded_, 1);
    for (const RecordedFailure& failure : observer_.failures) {
        ADD_FAILURE() << failure.file << ":" << failure.line << ": " << failure.reason;
    }
}

TEST_F(TemplateTest, ShowsEveryControlTypeThatMakesAWindow)
{
    std::set<int> shown;
    for (const char* window : {"MainWindow", "About"}) {
        const CKelPtr<XmlDescriptor> descriptor = XmlUISystem::Instance()->FindDescriptor(window);
        ASSERT_TRUE(descriptor) << window;
        CollectTypes(*descriptor, shown);
    }
    for (const XmlControlType& row : XmlControlTypes()) {
        if (!row.windowClass.create) continue;
        EXPECT_TRUE(shown.count(row.type)) << "samples/skin/common/windows.xml has no control of type "
                                           << row.windowClass.name << " (0x" << std::hex << row.type << ")";
    }
}

// SCROLLINFO speed is the tick's period in milliseconds, tick the pixels it
// moves: the template's banner scrolls at a readable pace, not 30 pixels
// every millisecond.
TEST_F(TemplateTest, TickerScrollsAtAReadablePace)
{
    const CKelPtr<XmlDescriptor> news = XmlUISystem::Instance()->FindDescriptor("MainWindow.News");
    ASSERT_TRUE(news);
    const auto* ticker = dynamic_cast<const XmlTickerControlProperty*>(news->GetProperty().Get());
    ASSERT_NE(ticker, nullptr);
    EXPECT_GE(ticker->speed, 10) << "milliseconds per tick";
    EXPECT_LE(ticker->tick, 4) << "pixels per tick";
}
