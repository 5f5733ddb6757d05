// The resource commands, called by name through a real action manager with
// this program as the module that offers the elements.
#include "XmlLoadTestSupport.h"

#include "action/ActionElement.h"
#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "containers/ContainerRegistry.h"
#include "tests/support/MessageLog.h"
#include "xml/XmlConfigSystem.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"

#include <memory>

namespace {

// Holds the spy's events; each test's SetUp clears it.
MessageLog g_calls;

// Stands in for the UI system's element to see that "Initialize" reaches it.
class UISystemSpy : public ActionElementT<UISystemSpy> {
public:
    // The method is registered by name so that the action manager can reach it through CallAction.
    UISystemSpy() { RegisterOwn("Initialize", &UISystemSpy::Initialize); }
    long Initialize(CKelVariant* args, CKelVariant*)
    {
        // The tests expect "ui initialize" even when the script system is given arguments, so the
        // UI system's Initialize is expected to be called without them.
        g_calls.AddEvent(args ? "ui initialize with argument" : "ui initialize");
        return S_OK;
    }
};

class Commands : public XmlLoadTest {
protected:
    void SetUp() override
    {
        XmlLoadTest::SetUp();
        g_calls.Clear();
        ActionFactory* factory = ActionFactory::Instance();
        RegisterContainerElements(*factory);
        // The spy answers to the UI system's element name.
        factory->Register("ContainerXmlUISystem", []() -> ActionElement* {
            auto* spy = new UISystemSpy();
            spy->SetName("ContainerXmlUISystem");
            return spy;
        });
        host_ = std::make_unique<ActionHost>();
        // The factory is added as a local module named "kel", where CallAction looks up the
        // elements by name.
        host_->AddLocalModule(factory, "kel");
    }
    void TearDown() override
    {
        // The host goes first, while the factory it was given still exists.
        host_.reset();
        ActionFactory::Release();
        XmlLoadTest::TearDown();
    }

    long Call(const char* element, const char* method, CKelVariant* args, CKelVariant* result)
    {
        // Calls a method of an element by name and returns that method's result code.
        return host_->Manager().CallAction("", element, method, args, result, 0, 0, 0);
    }

    std::unique_ptr<ActionHost> host_;
};

TEST_F(Commands, InitializeRunsTheUISystemFirstAndReportsTheLoad)
{
    CKelVariant args;
    args.Child("common_path").SetString(FixtureFolder("good/common").c_str());
    args.Child("specific_path").SetString(FixtureFolder("good/local").c_str());
    args.Child("config_xml").SetString("config.xml");
    EXPECT_EQ(Call("ContainerXmlScriptSystem", "Initialize", &args, nullptr), S_OK);
    EXPECT_TRUE(ExpectSequence(g_calls, {seq::Event("ui initialize")}, "a good load"));
    // Reading this key from the configuration shows that the fixture was loaded.
    EXPECT_EQ(XmlConfigSystem::Instance()->GetConfigInfo("LAST.value"), "reached");

    // Fired also when the configuration then fails to load.
    args.Child("config_xml").SetString("absent.xml");
    // A missing file, empty arguments and null arguments each fail, yet each still reaches the UI
    // system, which gives four events in all.
    EXPECT_EQ(Call("ContainerXmlScriptSystem", "Initialize", &args, nullptr), E_FAIL);
    CKelVariant none;
    EXPECT_EQ(Call("ContainerXmlScriptSystem", "Initialize", &none, nullptr), E_FAIL);
    EXPECT_EQ(Call("ContainerXmlScriptSystem", "Initialize", nullptr, nullptr), E_FAIL);
    const MessageEntry initialize = seq::Event("ui initialize");
    EXPECT_TRUE(ExpectSequence(g_calls, {initialize, initialize, initialize, initialize}, "good and failed loads"));
}

TEST_F(Commands, GetConfigInfoFillsTheRequestedKeys)
{
    XmlConfigSystem::Instance()->SetConfigInfo("DEFFONTNAME.value", "Gulim");
    XmlConfigSystem::Instance()->SetConfigInfo("VOLUME.value", "70");
    CKelVariant args, result;
    // Only the request's keys matter; their values (an integer, none, a string) are ignored. The
    // result gets one child per key, with "" for a key that has no configuration entry.
    args.Child("DEFFONTNAME.value").SetInt(1);
    args.Child("VOLUME.value");
    args.Child("unknown.key").SetString("ignored");
    EXPECT_EQ(Call("ContainerXmlConfigSystem", "GetConfigInfo", &args, &result), S_OK);
    EXPECT_EQ(result.ChildCount(), 3);
    EXPECT_STREQ(result.Child("deffontname.value").AsString(), "Gulim");
    EXPECT_STREQ(result.Child("volume.value").AsString(), "70");
    EXPECT_STREQ(result.Child("unknown.key").AsString(), "");

    CKelVariant empty, untouched;
    untouched.SetInt(5);
    // An empty request leaves the result as it was.
    EXPECT_EQ(Call("ContainerXmlConfigSystem", "GetConfigInfo", &empty, &untouched), S_OK);
    EXPECT_EQ(untouched.AsInt(), 5);
    EXPECT_EQ(untouched.ChildCount(), 0);
}

TEST_F(Commands, LookupsTakeTheWholeArgument)
{
    // Only the two folders matter here: none.xml is not expected to exist, and the result is
    // ignored.
    Scripts()->Initialize("C:\\common\\", "D:\\specific\\", "none.xml");
    CKelPtr<XmlImageInfo> image(new XmlImageInfo());
    image->SetName("5");
    image->SetFile("five.bmp");
    XmlImageSystem::Instance()->AddImageInfo(image);
    CKelPtr<XmlSoundInfo> sound(new XmlSoundInfo());
    sound->SetName("click");
    sound->SetFile("click");
    // A specific-path sound resolves against the specific folder, D:\specific\.
    sound->SetSpecificPath(1);
    XmlSoundSystem::Instance()->AddSoundInfo(sound);
    XmlStringTSystem::Instance()->AddString("IDS", "a\\nb");

    struct {
        const char* element;
        const char* method;
        const char* name;
        const char* text;
    } const textCases[] = {
        {"ContainerXmlImageSystem", "FindImageFile", nullptr, "C:\\common\\five.bmp"},  // integer 5
        {"ContainerXmlImageSystem", "FindImageFile", "c:\\x.png", "c:\\x.png"},
        {"ContainerXmlSoundSystem", "FindSoundFile", "click", "D:\\specific\\click"},
        {"ContainerXmlSoundSystem", "FindSoundFile", "x.wav", "x.wav"},
        {"ContainerXmlStringTSystem", "FindString", "IDS", "a\nb"},
        {"ContainerXmlStringTSystem", "FindString", "plain text", "plain text"},
    };
    // Each lookup is given a bare argument, not a child. The integer 5 is looked up as the name
    // "5", a name with no entry comes back unchanged, and the stored "a\\nb" comes back with a
    // real newline.
    for (const auto& c : textCases) {
        CKelVariant args, result;
        if (c.name) {
            args.SetString(c.name);
        } else {
            args.SetInt(5);
        }
        EXPECT_EQ(Call(c.element, c.method, &args, &result), S_OK);
        EXPECT_STREQ(result.AsString(), c.text) << c.method;
    }

    CKelVariant args, result;
    args.SetString("5");
    Call("ContainerXmlImageSystem", "FindImageInfo", &args, &result);
    EXPECT_EQ(result.GetPointer(), image.Get());
    args.SetString("click");
    Call("ContainerXmlSoundSystem", "FindSoundInfo", &args, &result);
    EXPECT_EQ(result.GetPointer(), sound.Get());
    args.SetString("nothing");
    Call("ContainerXmlSoundSystem", "FindSoundInfo", &args, &result);
    EXPECT_EQ(result.Kind(), VT_UI4);
    // A missing sound gives a VT_UI4 value with a null pointer, not an empty result.
    EXPECT_EQ(result.GetPointer(), nullptr);
}

TEST_F(Commands, IdsTravelAsPointersAndComeBackAsIntegers)
{
    CKelVariant args, created;
    args.Child("name").SetString("MAIN.FILE");
    EXPECT_EQ(Call("ContainerXmlIDGenerator", "CreateID", &args, &created), S_OK);
    EXPECT_EQ(created.Child("id").Kind(), VT_UI4);
    // The id travels as a pointer value and is cast back to an integer; the first id created here
    // is 16385.
    const UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(created.Child("id").GetPointer()));
    EXPECT_EQ(id, 16385u);

    CKelVariant found;
    EXPECT_EQ(Call("ContainerXmlIDGenerator", "FindID", &args, &found), S_OK);
    EXPECT_EQ(found.Child("id").GetPointer(), created.Child("id").GetPointer());

    CKelVariant named;
    // The result of CreateID is passed on unchanged, and its "id" child is what FindName reads.
    EXPECT_EQ(Call("ContainerXmlIDGenerator", "FindName", &created, &named), S_OK);
    EXPECT_STREQ(named.Child("name").AsString(), "MAIN.FILE");

    CKelVariant unknown, none;
    unknown.Child("name").SetString("never created");
    Call("ContainerXmlIDGenerator", "FindID", &unknown, &none);
    EXPECT_EQ(none.Child("id").Kind(), VT_UI4);
    // An unknown name gives a VT_UI4 null id.
    EXPECT_EQ(none.Child("id").GetPointer(), nullptr);
    CKelVariant five, nameless;
    five.Child("id").SetInt(5);
    Call("ContainerXmlIDGenerator", "FindName", &five, &nameless);
    // Id 5 was never created, so its name comes back empty.
    EXPECT_STREQ(nameless.Child("name").AsString(), "");
}

} // namespace
