// Configuration, string, image, sound and menu registries, filled through
// their section loaders.
#include "XmlLoadTestSupport.h"
#include "tests/support/AttributeReadRecorder.h"

#include "xml/XmlConfigSystem.h"
#include "xml/XmlIDGenerator.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlMenuSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using Registry = XmlLoadTest;

// Shorthands for the five registry singletons used below; each call fetches the instance through
// Instance() and does not cache it.
XmlConfigSystem* Config() { return XmlConfigSystem::Instance(); }
XmlStringTSystem* Strings() { return XmlStringTSystem::Instance(); }
XmlImageSystem* Images() { return XmlImageSystem::Instance(); }
XmlSoundSystem* Sounds() { return XmlSoundSystem::Instance(); }
XmlMenuSystem* Menus() { return XmlMenuSystem::Instance(); }

// Keys are "name.attribute" with both parts lower-cased. An element without name is dropped, and a
// second element with the same name overwrites only the attributes it carries, so "a.x" becomes
// "3" while "a.y" keeps "2". The name attribute itself is stored too, with its value in its
// original case.
TEST_F(Registry, ConfigStoresEveryAttributeUnderLowerCaseKeys)
{
    ASSERT_EQ(LoadText(R"(<CONFIG_INFO>
        <CONFIG name="DefFontName" value="Gulim"/>
        <CONFIG name="A" x="1" y="2"/>
        <CONFIG value="no group"/>
        <CONFIG name="A" x="3"/>
    </CONFIG_INFO>)"), 1);
    // Lookups mix letter case on both sides of the dot; an unknown group and an empty group name
    // both give the empty string.
    struct {
        const char* key;
        const char* value;
    } const cases[] = {
        {"DefFontName.Value", "Gulim"}, {"DEFFONTNAME.value", "Gulim"}, {"a.name", "A"},
        {"a.x", "3"}, {"A.Y", "2"}, {"missing.value", ""}, {".value", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Config()->GetConfigInfo(c.key), c.value) << c.key;
    // Null keys and values are refused: the getter returns an empty string and the setter returns
    // 0.
    EXPECT_EQ(Config()->GetConfigInfo(nullptr), "");
    EXPECT_EQ(Config()->SetConfigInfo(nullptr, "x"), 0);
    EXPECT_EQ(Config()->SetConfigInfo("k", nullptr), 0);
}

// The stored key and the lookup differ in letter case outside ASCII, so the lookup succeeds only
// if case folding covers those bytes as well.
TEST_F(Registry, ConfigKeysOutsideAsciiIgnoreLetterCase)
{
    // Upper and lower case of a letter of the ANSI code page.
    ASSERT_EQ(Config()->SetConfigInfo("\xC9TAT.value", "1"), 1);
    EXPECT_EQ(Config()->GetConfigInfo("\xE9tat.VALUE"), "1");
}

// Only elements with both id and value are stored, and a repeated id keeps its last value, so the
// count is 1. Values keep backslash sequences as written and FindString expands them; an unknown
// id, or one given without value, comes back as the id itself, expanded the same way.
TEST_F(Registry, StringTableExpandsEscapesOnLookupOnly)
{
    ASSERT_EQ(LoadText(R"(<STRINGTABLE_INFO>
        <STRINGTABLE id="two" value="first"/>
        <STRINGTABLE id="two" value="second\r\nline"/>
        <STRINGTABLE id="noValue"/>
        <STRINGTABLE value="no id"/>
    </STRINGTABLE_INFO>)"), 1);
    // Trace of the last-but-one case: the text is a, backslash, backslash, n. The first backslash
    // is not followed by a known escape letter and stays, then backslash-n becomes a line feed,
    // giving a, backslash, LF.
    struct {
        const char* id;
        const char* text;
    } const cases[] = {
        {"two", "second\r\nline"},
        {"Hello\\nWorld", "Hello\nWorld"},  // unknown id: the id itself, expanded
        {"TWO", "TWO"},                     // ids are case-sensitive
        {"noValue", "noValue"},
        {"a\\\\n", "a\\\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings()->FindString(c.id), c.text) << c.id;
    // A null id yields the empty string rather than the id.
    EXPECT_EQ(Strings()->FindString(nullptr), "");
    EXPECT_EQ(Strings()->GetCount(), 1u);
}

TEST_F(Registry, LongStringRunsLoadAlikeWatchedOrNot)
{
    // Runs longer than the loader reads ahead, broken by entries without id
    // or value, comments, a nested STRINGTABLE and ids defined again.
    std::string text = "<STRINGTABLE_INFO>\n";
    std::map<std::string, std::string> expected;
    int elements = 0;
    // Ids cycle through 23 values, so most are defined several times and the map keeps the last
    // value. Branch order matters: i = 30 also meets i % 13 == 4 but takes the nested branch.
    // Entries without value (i = 6, 23, 40, 57) leave the map untouched, so an id keeps its
    // earlier value; entries without id (4, 17, 43, 56) add nothing.
    for (int i = 0; i < 60; ++i) {
        const std::string id = "id" + std::to_string(i % 23);
        const std::string value = "v" + std::to_string(i);
        if (i == 30) {
            text += "<STRINGTABLE id='" + id + "' value='" + value +
                    "'><STRINGTABLE id='inner' value='in'/></STRINGTABLE>\n";
            expected[id] = value;
            expected["inner"] = "in";
            // The inner STRINGTABLE is an element of its own, so the run has 61 elements in all.
            ++elements;
        } else if (i % 13 == 4) {
            text += "<STRINGTABLE value='" + value + "'/>\n";
        } else if (i % 17 == 6) {
            text += "<STRINGTABLE id='" + id + "'/>\n";
        } else {
            text += "<STRINGTABLE id='" + id + "' value='" + value + "'/>\n";
            expected[id] = value;
        }
        ++elements;
        // Comments after i = 8, 17, 26 and so on break the runs without adding elements.
        if (i % 9 == 8) text += "<!-- part " + std::to_string(i) + " -->\n";
    }
    text += "</STRINGTABLE_INFO>";

    // Each pass loads into a newly created script system, so both passes start alike and their
    // results can be compared.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "unwatched");
        XmlScript::Release();
        XmlScript::Instance()->Init();
        std::optional<AttributeReadRecorder> recorder;
        // The recorder exists only in the watched pass and lives until the end of that iteration,
        // so it covers the whole load.
        if (watched) recorder.emplace();
        ASSERT_EQ(LoadText(text), 1);
        EXPECT_EQ(Strings()->GetCount(), expected.size());
        for (const auto& [id, value] : expected) EXPECT_EQ(Strings()->FindString(id.c_str()), value) << id;
        if (watched) {
            // Each STRINGTABLE asked once for each of its two attributes.
            std::map<std::pair<std::ptrdiff_t, std::string>, int> counts;
            // Reads are keyed by element offset and attribute name; 61 elements give 122 keys.
            for (const AttributeRead& read : recorder->reads) ++counts[{read.offset, read.attribute}];
            EXPECT_EQ(counts.size(), static_cast<std::size_t>(elements) * 2);
            for (const auto& [read, count] : counts) EXPECT_EQ(count, 1) << read.first << " " << read.second;
        }
    }
}

// An IMAGE without file takes its name as the file. The path is a folder plus that file joined as
// plain strings: the specific folder when specificpath is true, the common one otherwise.
// Redefining a name keeps the last definition. A name that is not registered comes back unchanged
// from FindImageFile and has no info.
TEST_F(Registry, ImageDefinitionsResolveNamesToPathsAndCells)
{
    ASSERT_EQ(LoadText(R"(<IMAGE_INFO>
        <IMAGE name="bg"/>
        <IMAGE name="btn" file="ui/btn.bmp" specificpath="true" drawtype="TRANSPARENT | ALPHABLEND"
               alphavalue="128" maskcolor="magenta" count="4" delay="100">
            <RECT x="10" y="20" cx="5" cy="5"/>
            <REGION x="0" y="0" cx="2" cy="3"/>
            <RECT x="1" y="1" cx="1" cy="1"/>
        </IMAGE>
        <IMAGE name="twice" file="first.bmp"/>
        <IMAGE name="twice" file="second.bmp"/>
    </IMAGE_INFO>)"), 1);
    const std::string folder = scratch_.Path();
    EXPECT_EQ(Images()->FindImageFile("bg"), folder + "bg");
    EXPECT_EQ(Images()->FindImageFile("btn"), folder + "ui/btn.bmp");
    EXPECT_EQ(Images()->FindImageFile("twice"), folder + "second.bmp");
    EXPECT_EQ(Images()->FindImageFile("c:\\x.png"), "c:\\x.png");
    EXPECT_EQ(Images()->FindImageInfo("c:\\x.png"), nullptr);

    const XmlImageInfo* bg = Images()->FindImageInfo("bg");
    ASSERT_NE(bg, nullptr);
    // Defaults when attributes are absent: mask color 0xFFFFFFFF, not specific, count 0.
    EXPECT_EQ(bg->GetMaskColor(), 0xFFFFFFFFu);
    EXPECT_EQ(bg->GetSpecificPath(), 0);
    EXPECT_EQ(bg->GetCount(), 0);

    const XmlImageInfo* btn = Images()->FindImageInfo("btn");
    ASSERT_NE(btn, nullptr);
    // The color word magenta is stored as 0x00FF00FF, and the two draw-type words joined by a bar
    // combine into 0x5.
    EXPECT_EQ(btn->GetMaskColor(), 0x00FF00FFu);
    EXPECT_EQ(btn->GetDrawType(), 0x5u);
    EXPECT_EQ(btn->GetAlphaValue(), 128);
    EXPECT_EQ(btn->GetCount(), 4);
    EXPECT_EQ(btn->GetDelay(), 100);
    // Only RECT children become cells; REGION goes to a list of its own. Each x, y, cx, cy becomes
    // edges: right = 10 + 5 = 15 and bottom = 20 + 5 = 25, and the region's bottom is 0 + 3 = 3.
    ASSERT_EQ(btn->GetCells().size(), 2u);
    const RECT cell = btn->GetCells()[0];
    EXPECT_EQ(cell.left, 10);
    EXPECT_EQ(cell.top, 20);
    EXPECT_EQ(cell.right, 15);
    EXPECT_EQ(cell.bottom, 25);
    ASSERT_EQ(btn->GetRegions().size(), 1u);
    EXPECT_EQ(btn->GetRegions()[0].bottom, 3);

    // The full path follows later changes of the folders.
    Scripts()->Initialize("C:\\common\\", "D:\\specific\\", "none.xml");
    // The path is built at each lookup from the current folders. The new specific folder serves
    // btn and the new common folder serves bg, again joined without a separator.
    EXPECT_EQ(Images()->FindImageFile("btn"), "D:\\specific\\ui/btn.bmp");
    EXPECT_EQ(Images()->FindImageFile("bg"), "C:\\common\\bg");
}

// Each text fails: a RECT before any IMAGE, an empty name, a missing name, and a SOUND inside
// IMAGE_INFO. Elements read before the failure stay registered (ok); those after it are not (late,
// after).
TEST_F(Registry, ImageFilesThatCannotLoad)
{
    const char* const broken[] = {
        "<IMAGE_INFO><RECT x='1' y='1' cx='1' cy='1'/><IMAGE name='late'/></IMAGE_INFO>",
        "<IMAGE_INFO><IMAGE name=''/></IMAGE_INFO>",
        "<IMAGE_INFO><IMAGE file='a.bmp'/></IMAGE_INFO>",
        "<IMAGE_INFO><IMAGE name='ok'/><SOUND name='s'/><IMAGE name='after'/></IMAGE_INFO>",
    };
    for (const char* text : broken) EXPECT_EQ(LoadText(text), 0) << text;
    EXPECT_EQ(Images()->FindImageInfo("late"), nullptr);
    EXPECT_NE(Images()->FindImageInfo("ok"), nullptr);
    EXPECT_EQ(Images()->FindImageInfo("after"), nullptr);
    // AddImageInfo refuses an empty pointer and an info without a name, returning 0 for both.
    EXPECT_EQ(Images()->AddImageInfo(CKelPtr<XmlImageInfo>()), 0);
    EXPECT_EQ(Images()->AddImageInfo(CKelPtr<XmlImageInfo>(new XmlImageInfo())), 0);
}

// Effect words are split on bars, trimmed and matched without regard to case. Unknown words such
// as echo add nothing and empty pieces are skipped. So "fadein|echo" and " FADEIN " both give
// 0x01, and "FadeIn | SPEEDX2" gives 0x01 | 0x08 = 0x09.
TEST_F(Registry, SoundEffectWords)
{
    struct {
        const char* text;
        DWORD flags;
    } const cases[] = {
        {"FadeIn | SPEEDX2", 0x09}, {"fadein|echo", 0x01}, {"fadeout||vibration", 0x06},
        {"speedx3|speedx4", 0x30},  {"", 0},               {" FADEIN ", 0x01},
    };
    for (const auto& c : cases) EXPECT_EQ(XmlSoundInfo::ParseEffect(c.text), c.flags) << c.text;
    // A null text gives no flags.
    EXPECT_EQ(XmlSoundInfo::ParseEffect(nullptr), 0u);
}

TEST_F(Registry, SoundVolumeDefaultsToTheConfigurationAtLoadTime)
{
    // This sound loads while no VOLUME is configured and keeps volume 0. The default is taken from
    // the configuration when each SOUND is read, so setting VOLUME later does not reach it.
    ASSERT_EQ(LoadText(R"(<SOUND_INFO><SOUND name="before"/></SOUND_INFO>)"), 1);
    // CONFIG comes before the nested SOUND_INFO, so VOLUME is already set when the sounds are
    // read. An empty volume attribute counts as absent and also gets 70.
    ASSERT_EQ(LoadText(R"(<CONFIG_INFO><CONFIG name="VOLUME" value="70"/>
        <SOUND_INFO>
            <SOUND name="click" effect="fadein" delaytime="5"/>
            <SOUND name="loud" volume="90" file="x.wav" specificpath="1"/>
            <SOUND name="empty" volume=""/>
        </SOUND_INFO></CONFIG_INFO>)"), 1);
    struct {
        const char* name;
        int volume;
    } const cases[] = {{"before", 0}, {"click", 70}, {"loud", 90}, {"empty", 70}};
    for (const auto& c : cases) {
        const XmlSoundInfo* info = Sounds()->FindSoundInfo(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->GetVolume(), c.volume) << c.name;
    }
    EXPECT_EQ(Sounds()->FindSoundInfo("click")->GetEffect(), 0x01u);
    EXPECT_EQ(Sounds()->FindSoundInfo("click")->GetDelayTime(), 5);
    EXPECT_EQ(Sounds()->FindSoundFile("click"), scratch_.Path() + "click");
    EXPECT_EQ(Sounds()->FindSoundFile("loud"), scratch_.Path() + "x.wav");
    EXPECT_EQ(Sounds()->FindSoundFile("nowhere.wav"), "nowhere.wav");
    // A SOUND without name fails the load.
    EXPECT_EQ(LoadText("<SOUND_INFO><SOUND file='a.wav'/></SOUND_INFO>"), 0);
}

// Two menu trees with nine named nodes; COLORS and IMAGELIST set properties of MAIN and do not
// become nodes.
const char* const kMenuFile = R"(<MENU_INFO>
    <MENU name="MAIN" xpstyle="true">
        <COLORS hover="#FF0000"/>
        <IMAGELIST image="icons" cx="16" cy="15"/>
        <POPUP name="FILE" caption="File">
            <ITEM name="OPEN" caption="Open" flag="MF_CHECKED|MF_GRAYED" iconindex="0"/>
            <POPUP name="RECENT">
                <ITEM name="ONE" flag="MF_RADIOCHECK"/>
            </POPUP>
            <ITEM name="EXIT"/>
        </POPUP>
        <ITEM name="HELP"/>
    </MENU>
    <MENU name="SECOND"><ITEM name="X"/></MENU>
</MENU_INFO>)";

// Each node is registered under the dot-joined names of its ancestors and itself, and its ID is
// the one the ID generator holds for that full name. A bare child name such as FILE is not
// registered.
TEST_F(Registry, MenuNodesAreRegisteredUnderFullNames)
{
    ASSERT_EQ(LoadText(kMenuFile), 1);
    const char* const names[] = {"MAIN", "MAIN.FILE", "MAIN.FILE.OPEN", "MAIN.FILE.RECENT",
                                 "MAIN.FILE.RECENT.ONE", "MAIN.FILE.EXIT", "MAIN.HELP",
                                 "SECOND", "SECOND.X"};
    for (const char* name : names) {
        CKelPtr<XmlMenuDescriptor> node = Menus()->FindMenu(name);
        ASSERT_TRUE(node) << name;
        EXPECT_EQ(node->GetFullName(), name);
        EXPECT_EQ(node->GetID(), XmlIDGenerator::Instance()->FindID(name)) << name;
    }
    EXPECT_EQ(Menus()->GetCount(), std::size(names));
    EXPECT_FALSE(Menus()->FindMenu("FILE"));

    // The cast relies on a MENU element producing an XmlMenuContainer node.
    auto* main = static_cast<XmlMenuContainer*>(Menus()->FindMenu("MAIN").Get());
    EXPECT_TRUE(main->IsXPStyle());
    EXPECT_EQ(main->GetImage(), "icons");
    EXPECT_EQ(main->GetImageWidth(), 16);
    // An IMAGELIST without maskcolor gives 0xFFFFFFFF, while SECOND, which has no IMAGELIST,
    // reports 0x00FF00FF.
    EXPECT_EQ(main->GetImageMaskColor(), 0xFFFFFFFFu);
    const XmlMenuColors defaults = XmlMenuContainer::DefaultColors();
    for (int i = 0; i < MENU_COLOR_COUNT; ++i) {
        // Only hover changes. "#FF0000" is stored with red in the low byte, as 0x000000FF, and
        // every other slot keeps its default.
        EXPECT_EQ(main->GetColors()[i], i == MENU_COLOR_HOVER ? 0x000000FFu : defaults[i]) << i;
    }
    // The children are FILE and HELP in file order; property elements add no child.
    ASSERT_EQ(main->GetChildren().size(), 2u);
    EXPECT_EQ(main->GetChildren()[1]->GetFullName(), "MAIN.HELP");
    auto* second = static_cast<XmlMenuContainer*>(Menus()->FindMenu("SECOND").Get());
    EXPECT_EQ(second->GetImageMaskColor(), 0x00FF00FFu);

    auto item = [](const char* name) {
        return static_cast<XmlMenuItemContainer*>(XmlMenuSystem::Instance()->FindMenu(name).Get());
    };
    // The two flag words OR together to 0x09; an item without iconindex reports -1.
    EXPECT_EQ(item("MAIN.FILE.OPEN")->GetFlags(), 0x09u);
    EXPECT_EQ(item("MAIN.FILE.OPEN")->GetIconIndex(), 0);
    EXPECT_EQ(item("MAIN.FILE.OPEN")->GetCaption(), "Open");
    EXPECT_EQ(item("MAIN.FILE.RECENT.ONE")->GetFlags(), 0x10000u);
    EXPECT_EQ(item("MAIN.FILE.EXIT")->GetIconIndex(), -1);
    EXPECT_EQ(item("MAIN.FILE.RECENT.ONE")->GetParent()->GetFullName(), "MAIN.FILE.RECENT");
}

// The ID follows from the full name rather than from load order, so creating another ID between
// the two loads leaves it unchanged.
TEST_F(Registry, MenuIdsComeFromFullNamesAndSurviveReloads)
{
    ASSERT_EQ(LoadText(kMenuFile), 1);
    const UINT open = Menus()->FindMenu("MAIN.FILE.OPEN")->GetID();
    XmlIDGenerator::Instance()->CreateID("something else");
    ASSERT_EQ(LoadText(kMenuFile), 1);
    EXPECT_EQ(Menus()->FindMenu("MAIN.FILE.OPEN")->GetID(), open);
}

// Property elements such as COLORS are accepted only before a menu's first child and never inside
// an ITEM, and SEPARATOR is not a known element. The failing load keeps P, read before the
// failure, and drops late.
TEST_F(Registry, MenuPropertyElementsOnlyBeforeTheFirstChild)
{
    EXPECT_EQ(LoadText(R"(<MENU_INFO><MENU name="M"><POPUP name="P"/>
        <COLORS hover="red"/><ITEM name="late"/></MENU></MENU_INFO>)"), 0);
    EXPECT_TRUE(Menus()->FindMenu("M.P"));
    EXPECT_FALSE(Menus()->FindMenu("M.late"));
    EXPECT_EQ(LoadText("<MENU_INFO><MENU name='N'><ITEM name='I'><COLORS/></ITEM></MENU></MENU_INFO>"), 0);
    EXPECT_EQ(LoadText("<MENU_INFO><MENU name='N'><SEPARATOR/></MENU></MENU_INFO>"), 0);
}

// An ITEM with no MENU open still loads and is registered under its bare name, with no parent.
TEST_F(Registry, MenuNodeWithoutOpenParentStaysUnattached)
{
    ASSERT_EQ(LoadText("<MENU_INFO><ITEM name='LOOSE'/></MENU_INFO>"), 1);
    CKelPtr<XmlMenuDescriptor> loose = Menus()->FindMenu("LOOSE");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->GetParent(), nullptr);
}

// Counts destructions, to see when a registry lets go of an object.
template <class Base>
class Counted : public Base {
public:
    // The counter must outlive the object. The destructor overrides the base's, so deleting
    // through a base pointer held by a registry still reaches it.
    explicit Counted(int* destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// Registering a name again changes what lookups return but destroys nothing, so pointers handed
// out earlier still point at live objects. Both generations are destroyed only by Release, which
// gives 2 of each.
TEST_F(Registry, ReplacedDefinitionsLiveUntilTheRegistryIsReleased)
{
    int images = 0, sounds = 0, menus = 0;
    auto image = [&] {
        CKelPtr<XmlImageInfo> info(new Counted<XmlImageInfo>(&images));
        info->SetName("bg");
        return info;
    };
    auto sound = [&] {
        CKelPtr<XmlSoundInfo> info(new Counted<XmlSoundInfo>(&sounds));
        info->SetName("click");
        return info;
    };
    auto menu = [&] {
        CKelPtr<XmlMenuDescriptor> node(new Counted<XmlMenuItemContainer>(&menus));
        node->SetName("MAIN");
        return node;
    };
    ASSERT_EQ(Images()->AddImageInfo(image()), 1);
    ASSERT_EQ(Sounds()->AddSoundInfo(sound()), 1);
    ASSERT_EQ(Menus()->AddMenu(menu()), 1);
    // Pointers handed out before the replacement.
    const XmlImageInfo* oldImage = Images()->FindImageInfo("bg");
    const XmlSoundInfo* oldSound = Sounds()->FindSoundInfo("click");

    ASSERT_EQ(Images()->AddImageInfo(image()), 1);
    ASSERT_EQ(Sounds()->AddSoundInfo(sound()), 1);
    ASSERT_EQ(Menus()->AddMenu(menu()), 1);
    EXPECT_NE(Images()->FindImageInfo("bg"), oldImage);
    EXPECT_NE(Sounds()->FindSoundInfo("click"), oldSound);
    EXPECT_EQ(images + sounds + menus, 0);

    XmlImageSystem::Release();
    XmlSoundSystem::Release();
    XmlMenuSystem::Release();
    EXPECT_EQ(images, 2);
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(menus, 2);
}

// Reloading MAIN replaces the registered MAIN.FILE, but the old MAIN held here still owns its own
// children.
TEST_F(Registry, EarlierMenuTreesKeepTheirReplacedNodes)
{
    ASSERT_EQ(LoadText(kMenuFile), 1);
    CKelPtr<XmlMenuDescriptor> oldMain = Menus()->FindMenu("MAIN");
    ASSERT_EQ(LoadText("<MENU_INFO><MENU name='MAIN'><POPUP name='FILE' caption='New'/></MENU></MENU_INFO>"), 1);
    // The old tree still reaches its own FILE popup and that popup's items.
    const XmlMenuDescriptor* oldFile = oldMain->GetChildren().at(0);
    EXPECT_EQ(static_cast<const XmlMenuPopupContainer*>(oldFile)->GetCaption(), "File");
    EXPECT_EQ(oldFile->GetChildren().at(0)->GetFullName(), "MAIN.FILE.OPEN");
    EXPECT_EQ(static_cast<XmlMenuPopupContainer*>(Menus()->FindMenu("MAIN.FILE").Get())->GetCaption(), "New");
}

} // namespace
