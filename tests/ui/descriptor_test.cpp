// The common part of window definitions: building, names, COORD, FONT, BG,
// COLORS, COMMAND and the two rectangle rules.
#include "tests/ui/UITestSupport.h"
#include "ui/XmlContainer.h"
#include "ui/XmlControl.h"
#include "xml/XmlIDGenerator.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// RECT has no equality operator, so all four edges are compared here.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats left,top,right,bottom for failure messages.
std::string Show(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

TEST_F(UITest, TreeNamesIdsAndParents)
{
    ASSERT_EQ(LoadGui(R"(
        <CONTAINER name="Main" type="CTRL_TYPE_NORMAL" caption="cap" tooltip="tip" customwnd="Custom"
                   style="WS_POPUP|WS_VISIBLE" exstyle="WS_EX_TOOLWINDOW" hit="true">
            <COORD x="1" y="2" cx="30" cy="40"/>
            <CONTROL name="Ok" type="CTRL_TYPE_BUTTON" sound="click">
                <COORD x="5" y="6" cx="7" cy="8"/>
                <CONTROL name="Inner" type="CTRL_TYPE_TEXT"/>
            </CONTROL>
            <CONTAINER name="Panel" type="CTRL_TYPE_NORMAL">
                <CONTROL name="Deep" type="CTRL_TYPE_TEXT"/>
            </CONTAINER>
        </CONTAINER>)"), 1);
    // COORD keeps x and y and adds the size: x=1, cx=30 gives right 31, and y=2, cy=40 gives
    // bottom 42. hit="true" reads back as 1.
    auto* main = Prop<XmlContainerProperty>("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetCaption(), "cap");
    EXPECT_EQ(main->GetToolTip(), "tip");
    EXPECT_EQ(main->GetCustomWnd(), "Custom");
    EXPECT_EQ(main->GetStyle(), static_cast<DWORD>(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(main->GetExStyle(), static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(main->hit, 1);
    EXPECT_EQ(main->GetType(), 1);
    EXPECT_TRUE(SameRect(main->GetRect(), RECT{1, 2, 31, 42}));
    EXPECT_EQ(main->GetParent(), nullptr);

    // Names are qualified by their ancestors joined with dots. Each one's id must equal the
    // generator's id for that full name and be non-zero.
    const char* const names[] = {"Main", "Main.Ok", "Main.Ok.Inner", "Main.Panel", "Main.Panel.Deep"};
    for (const char* name : names) {
        auto* property = Prop(name);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->GetName(), name);
        EXPECT_EQ(property->GetID(), static_cast<int>(XmlIDGenerator::Instance()->FindID(name))) << name;
        EXPECT_NE(property->GetID(), 0) << name;
    }
    // GetParent returns the parent descriptor, which is what Find(...).Get() yields, not its
    // property.
    EXPECT_EQ(Prop("Main.Ok")->GetParent(), Find("Main").Get());
    EXPECT_EQ(Prop("Main.Ok.Inner")->GetParent(), Find("Main.Ok").Get());
    EXPECT_EQ(Prop("Main.Panel.Deep")->GetParent(), Find("Main.Panel").Get());
    // Only direct children are listed, in document order. Inner belongs to Ok, so Main has two
    // children and Panel is the second.
    ASSERT_EQ(Find("Main")->GetChildren().size(), 2u);
    EXPECT_EQ(Find("Main")->GetChildren()[1], Find("Main.Panel").Get());
    EXPECT_EQ(Prop<XmlControlProperty>("Main.Ok")->GetSound(), "click");
}

TEST_F(UITest, ContainerElementsAfterItsFirstControlGoElsewhere)
{
    ASSERT_EQ(LoadGui(R"(
        <CONTAINER name="W" type="CTRL_TYPE_NORMAL">
            <CONTROL name="C" type="CTRL_TYPE_TEXT"/>
            <COORD x="1" y="2" cx="3" cy="4"/>
        </CONTAINER>)"), 1);
    // Once the container has its first child, a later COORD applies to that child and not to the
    // container. W keeps an empty rectangle, and C gets {1, 2, 1+3, 2+4}.
    EXPECT_TRUE(SameRect(Prop("W")->GetRect(), RECT{0, 0, 0, 0}));
    EXPECT_TRUE(SameRect(Prop("W.C")->GetRect(), RECT{1, 2, 4, 6}));
}

TEST_F(UITest, FarEdgeMarksAnchorToTheParentsEdges)
{
    struct {
        const char *x, *y, *cx, *cy;
        RECT stored;
        XmlFarEdgeMarks marks;
        // Where the descriptor lands inside a 300 x 200 parent.
        RECT inParent;  // of 300 x 200
    } const cases[] = {
        {"10#", "0", "50", "20", {10, 0, 60, 20}, {1, 0, 0, 0}, {290, 0, 340, 20}},
        {"20", "0", "10#", "20", {20, 0, 30, 20}, {0, 0, 1, 0}, {20, 0, 290, 20}},
        {"0", "30#", "10", "5#", {0, 30, 10, 35}, {0, 1, 0, 1}, {0, 170, 10, 195}},
        {"#", "4", "6", "8", {0, 4, 6, 12}, {1, 0, 0, 0}, {300, 4, 306, 12}},
        {"7", "8", "9", "10", {7, 8, 16, 18}, {0, 0, 0, 0}, {7, 8, 16, 18}},
    };
    for (const auto& c : cases) {
        const std::string coord = std::string("<COORD x='") + c.x + "' y='" + c.y + "' cx='" + c.cx +
                                  "' cy='" + c.cy + "'/>";
        // Each load redefines M, replacing the previous case's definition.
        ASSERT_EQ(LoadGui("<CONTROL name='M' type='CTRL_TYPE_TEXT'>" + coord + "</CONTROL>"), 1);
        const XmlDescriptorProperty* property = Prop("M");
        ASSERT_NE(property, nullptr);
        EXPECT_TRUE(SameRect(property->GetRect(), c.stored)) << coord << " " << Show(property->GetRect());
        const XmlFarEdgeMarks& marks = property->GetMarks();
        EXPECT_EQ(marks.x, c.marks.x) << coord;
        EXPECT_EQ(marks.y, c.marks.y) << coord;
        EXPECT_EQ(marks.cx, c.marks.cx) << coord;
        EXPECT_EQ(marks.cy, c.marks.cy) << coord;
        const RECT placed = property->ChildRectIn({300, 200});
        EXPECT_TRUE(SameRect(placed, c.inParent)) << coord << " " << Show(placed);
        // ChildRect with no parent returns the stored rectangle, marks unapplied.
        EXPECT_TRUE(SameRect(property->ChildRect(nullptr), c.stored)) << coord;
    }
}

TEST_F(UITest, AlignmentWinsOverMarksAndPrecedenceHolds)
{
    struct {
        const char* align;
        // Expected results for each align value.
        RECT child;     // in a 300 x 200 parent; stored 10,20 size 50x40, x marked
        RECT topLevel;  // against the reference rectangle 100,50 - 500,350
    } const cases[] = {
        {"HALIGN_LEFT", {0, 20, 50, 60}, {100, 20, 150, 60}},
        {"HALIGN_LEFT|HALIGN_RIGHT", {250, 20, 300, 60}, {450, 20, 500, 60}},
        {"HALIGN_LEFT|HALIGN_RIGHT|HALIGN_CENTER", {125, 20, 175, 60}, {275, 20, 325, 60}},
        {"VALIGN_TOP", {10, 0, 60, 40}, {10, 50, 60, 90}},
        {"VALIGN_BOTTOM|VALIGN_TOP", {10, 160, 60, 200}, {10, 310, 60, 350}},
        {"VALIGN_CENTER|VALIGN_BOTTOM|HALIGN_RIGHT", {250, 80, 300, 120}, {450, 180, 500, 220}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(LoadGui(std::string("<CONTAINER name='A' type='CTRL_TYPE_NORMAL' align='") + c.align +
                          "'><COORD x='10#' y='20' cx='50' cy='40'/></CONTAINER>"), 1);
        const XmlDescriptorProperty* property = Prop("A");
        ASSERT_NE(property, nullptr);
        const RECT child = property->ChildRectIn({300, 200});
        EXPECT_TRUE(SameRect(child, c.child)) << c.align << " " << Show(child);
        // Aligned edges are taken from the reference rectangle, 100,50 to 500,350. An unaligned
        // axis keeps its raw value without the reference origin: x stays 10 and y stays 20.
        const RECT top = property->TopLevelRectIn({100, 50, 500, 350}, {400, 300});
        EXPECT_TRUE(SameRect(top, c.topLevel)) << c.align << " " << Show(top);
    }
}

TEST_F(UITest, TopLevelWithoutAlignUsesMarksAgainstTheClientSize)
{
    // Without align the x mark is measured against the client size 400 x 300: 400-100 = 300. The
    // reference rectangle's origin is not added.
    ASSERT_EQ(LoadGui("<CONTAINER name='T' type='CTRL_TYPE_NORMAL'><COORD x='100#' y='5' cx='50' cy='5'/></CONTAINER>"), 1);
    EXPECT_TRUE(SameRect(Prop("T")->TopLevelRectIn({100, 50, 500, 350}, {400, 300}), RECT{300, 5, 350, 10}));
}

TEST_F(UITest, FontsFromTheElementAndFromTheConfiguration)
{
    // The configuration supplies the face and size for fonts that give none, or give empty
    // attributes.
    XmlConfigSystem::Instance()->SetConfigInfo("DEFFONTNAME.value", "Tahoma");
    XmlConfigSystem::Instance()->SetConfigInfo("DEFFONTSIZE.value", "12");
    ASSERT_EQ(LoadGui(R"(
        <CONTROL name="Sized" type="CTRL_TYPE_TEXT"><FONT name="Arial" size="9" bold="true" italic="1" quality="CLEARTYPE_QUALITY"/></CONTROL>
        <CONTROL name="Empty" type="CTRL_TYPE_TEXT"><FONT name="" size=""/></CONTROL>
        <CONTROL name="Long" type="CTRL_TYPE_TEXT"><FONT name="ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" size="10"/></CONTROL>
        <CONTROL name="None" type="CTRL_TYPE_TEXT"/>)"), 1);
    struct {
        const char* name;
        const char* face;
        LONG height;
        LONG weight;
        BYTE italic;
        BYTE quality;
    } const cases[] = {
        {"Sized", "Arial", -12, 700, 1, CLEARTYPE_QUALITY},
        {"Empty", "Tahoma", -16, 400, 0, 0},
        {"Long", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", -13, 400, 0, 0},
        {"None", "Tahoma", -16, 400, 0, 0},
    };
    for (const auto& c : cases) {
        const XmlDescriptorProperty* property = Prop(c.name);
        ASSERT_NE(property, nullptr) << c.name;
        const LOGFONTA font = property->GetFont();
        EXPECT_STREQ(font.lfFaceName, c.face) << c.name;
        EXPECT_EQ(font.lfHeight, c.height) << c.name;
        EXPECT_EQ(font.lfWeight, c.weight) << c.name;
        EXPECT_EQ(font.lfItalic, c.italic) << c.name;
        EXPECT_EQ(font.lfQuality, c.quality) << c.name;
        EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET) << c.name;
        EXPECT_EQ(font.lfPitchAndFamily, VARIABLE_PITCH) << c.name;
    }
}

TEST_F(UITest, DefaultFontFollowsTheConfigurationWithinAndBetweenLoads)
{
    XmlConfigSystem::Instance()->SetConfigInfo("DEFFONTNAME.value", "Tahoma");
    XmlConfigSystem::Instance()->SetConfigInfo("DEFFONTSIZE.value", "12");
    // The nested section ends only its own sibling run: the walk goes on after W.
    ASSERT_EQ(LoadGui(R"(
        <CONTROL name="Before" type="CTRL_TYPE_TEXT"><FONT bold="true"/></CONTROL>
        <CONTAINER name="W" type="CTRL_TYPE_NORMAL"><CONFIG_INFO><CONFIG name="DEFFONTNAME" value="Verdana"/></CONFIG_INFO></CONTAINER>
        <CONTROL name="After" type="CTRL_TYPE_TEXT"><FONT/></CONTROL>)"), 1);
    // The size changes only between loads. Before and After keep -16, so a font's default is fixed
    // when its definition loads.
    XmlConfigSystem::Instance()->SetConfigInfo("DEFFONTSIZE.value", "9");
    // Next takes Verdana, which W's CONFIG_INFO left in the configuration, and the new size 9
    // (-12).
    ASSERT_EQ(LoadGui(R"(<CONTROL name="Next" type="CTRL_TYPE_TEXT"><FONT italic="1"/></CONTROL>)"), 1);
    const struct {
        const char* name;
        const char* face;
        LONG height;
    } cases[] = {{"Before", "Tahoma", -16}, {"After", "Verdana", -16}, {"Next", "Verdana", -12}};
    for (const auto& c : cases) {
        const XmlDescriptorProperty* property = Prop(c.name);
        ASSERT_NE(property, nullptr) << c.name;
        EXPECT_STREQ(property->GetFont().lfFaceName, c.face) << c.name;
        EXPECT_EQ(property->GetFont().lfHeight, c.height) << c.name;
    }
}

// Blocks of sizes around the grain, up to and past the largest pooled size,
// enough to fill several chunks: with chunks made as needed, and with some
// prepared ahead on a second thread that stops while the blocks live.
TEST(XmlObjectPool, BlocksOfEverySizeStayApartAndComeBack)
{
    for (const bool warming : {false, true}) {
        SCOPED_TRACE(warming ? "warming" : "plain");
        // In the warming pass the second thread starts ahead of any allocation. It stops after
        // round 0's allocations, while those blocks are still live.
        if (warming) XmlObjectPool::StartWarming(512 * 1024);
        std::vector<std::pair<unsigned char*, std::size_t>> blocks;
        for (int round = 0; round < 2; ++round) {
            for (int repeat = 0; repeat < 12; ++repeat) {
                // Sizes 1, 38, ... 2073: 57 sizes a repeat, times 12 repeats, gives 684 blocks a
                // round.
                for (std::size_t size = 1; size <= 2100; size += 37) {
                    auto* block = static_cast<unsigned char*>(XmlObjectPool::Allocate(size));
                    // Each block is filled with the low byte of its index, so two blocks sharing
                    // memory would break the uniform fill checked below.
                    std::memset(block, static_cast<int>(blocks.size() & 0xFF), size);
                    blocks.emplace_back(block, size);
                }
            }
            if (round == 0) XmlObjectPool::StopWarming();
            // Free every other block, so the second round reuses them.
            for (std::size_t i = round; i < blocks.size(); i += 2) {
                // Free is given the same size the block was allocated with. Round 0 frees even
                // positions and round 1 frees odd ones, so each round's frees mix older blocks
                // with new ones.
                XmlObjectPool::Free(blocks[i].first, blocks[i].second);
                blocks[i].first = nullptr;
            }
            std::erase_if(blocks, [](const auto& block) { return block.first == nullptr; });
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                const auto [block, size] = blocks[i];
                // A block is intact when every byte equals its first byte, so the count of
                // block[0] must equal the block's size.
                EXPECT_EQ(std::count(block, block + size, block[0]), static_cast<std::ptrdiff_t>(size)) << size;
            }
        }
        // The blocks still alive are freed with their sizes before the next pass starts.
        for (const auto& [block, size] : blocks) XmlObjectPool::Free(block, size);
    }
}

TEST_F(UITest, BackgroundAttributes)
{
    struct {
        const char* bg;
        DWORD bkmode;
        int bufferx;
        bool hasColor;
    } const cases[] = {
        {"<BG image='img'/>", TRANSPARENT, -1, false},
        {"<BG bkmode='0'/>", TRANSPARENT, -1, false},
        {"<BG bkmode='OPAQUE'/>", OPAQUE, -1, false},
        {"<BG bkmode='ALPHABLEND|OPAQUE' bufferx='0'/>", 4 | OPAQUE, 0, false},
        {"<BG color='#102030' bufferx='7'/>", TRANSPARENT, 7, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(LoadGui(std::string("<CONTROL name='B' type='CTRL_TYPE_PICTURE'>") + c.bg + "</CONTROL>"), 1);
        const XmlDescriptorProperty* property = Prop("B");
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetBkMode(), c.bkmode) << c.bg;
        EXPECT_EQ(property->GetBufferX(), c.bufferx) << c.bg;
        EXPECT_EQ(property->GetBufferY(), -1) << c.bg;
        EXPECT_EQ(property->HasBgColor(), c.hasColor) << c.bg;
    }
    // B now holds the last case, the one with a colour. "#102030" reads as red 0x10, green 0x20,
    // blue 0x30.
    EXPECT_EQ(Prop("B")->GetBgColor(), RGB(0x10, 0x20, 0x30));
    // frame='true' reads back as 1, and the other attributes are kept as written.
    ASSERT_EQ(LoadGui("<CONTROL name='F' type='CTRL_TYPE_PICTURE'><BG image='i' frame='true' icon='ic' region='1' buffer='#PARENT' alphablend='128'/></CONTROL>"), 1);
    const XmlDescriptorProperty* full = Prop("F");
    EXPECT_EQ(full->GetBgImage(), "i");
    EXPECT_EQ(full->GetFrame(), 1);
    EXPECT_EQ(full->GetIcon(), "ic");
    EXPECT_EQ(full->GetRegion(), 1);
    EXPECT_EQ(full->GetBuffer(), "#PARENT");
    EXPECT_EQ(full->GetAlphaBlend(), 128);
}

TEST_F(UITest, ColorsStartFromTheSystemColours)
{
    ASSERT_EQ(LoadGui("<CONTROL name='C' type='CTRL_TYPE_TEXT'><COLORS text='#FF0000' track='#000001'/></CONTROL>"
                      "<CONTROL name='D' type='CTRL_TYPE_TEXT'/>"), 1);
    const XmlDescriptorProperty* colored = Prop("C");
    EXPECT_EQ(colored->GetColor(UI_COLOR_TEXT), RGB(255, 0, 0));
    // "#000001" gives blue 1, so the hex is read red, green, blue in that order.
    EXPECT_EQ(colored->GetColor(UI_COLOR_TRACK), RGB(0, 0, 1));
    // Entries not named in COLORS keep their system colour.
    EXPECT_EQ(colored->GetColor(UI_COLOR_FACE3D), GetSysColor(COLOR_BTNFACE));
    const XmlDescriptorProperty* plain = Prop("D");
    // The system colour each UI_COLOR index starts from, in index order. Several indices share one
    // system colour.
    const int system[UI_COLOR_COUNT] = {COLOR_BTNFACE,     COLOR_3DLIGHT,      COLOR_BTNHIGHLIGHT,  COLOR_BTNSHADOW,
                                        COLOR_3DDKSHADOW,  COLOR_MENU,         COLOR_MENUTEXT,      COLOR_WINDOW,
                                        COLOR_WINDOWTEXT,  COLOR_GRAYTEXT,     COLOR_HIGHLIGHT,     COLOR_HIGHLIGHTTEXT,
                                        COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,   COLOR_BTNFACE,       COLOR_ACTIVECAPTION,
                                        COLOR_WINDOW,      COLOR_ACTIVECAPTION, COLOR_WINDOW};
    for (int i = 0; i < UI_COLOR_COUNT; ++i) EXPECT_EQ(plain->GetColor(static_cast<KelColor>(i)), GetSysColor(system[i])) << i;
}

// Definitions with equal colours and fonts share one copy: a change to one of
// them must not reach the other.
TEST_F(UITest, EqualColoursAndFontsStayApartWhenOneChanges)
{
    ASSERT_EQ(LoadGui("<CONTROL name='A' type='CTRL_TYPE_TEXT'><COLORS text='#FF0000'/><FONT name='Arial' size='9'/></CONTROL>"
                      "<CONTROL name='B' type='CTRL_TYPE_TEXT'><COLORS text='#FF0000'/><FONT name='Arial' size='9'/></CONTROL>"),
              1);
    XmlDescriptorProperty* changed = Prop("A");
    // GetColors returns a copy, so the change reaches A only through SetColors. The same holds for
    // the font below.
    CKelColorSet colors = changed->GetColors();
    colors[UI_COLOR_TEXT] = RGB(0, 0, 255);
    changed->SetColors(colors);
    LOGFONTA font = changed->GetFont();
    font.lfWeight = FW_BOLD;
    changed->SetFont(font);

    const XmlDescriptorProperty* kept = Prop("B");
    EXPECT_EQ(changed->GetColor(UI_COLOR_TEXT), RGB(0, 0, 255));
    // B was defined with the same red, and it must keep red after A's change.
    EXPECT_EQ(kept->GetColor(UI_COLOR_TEXT), RGB(255, 0, 0));
    EXPECT_EQ(changed->GetFont().lfWeight, FW_BOLD);
    EXPECT_EQ(kept->GetFont().lfWeight, FW_NORMAL);
    EXPECT_STREQ(kept->GetFont().lfFaceName, "Arial");
}

TEST_F(UITest, CommandsInDocumentOrder)
{
    ASSERT_EQ(LoadGui(R"(
        <CONTAINER name="W" type="CTRL_TYPE_NORMAL" customwnd="ScriptWnd">
            <COMMAND msg="WM_LBUTTONDOWN" name="Ok" module="mod" action="Act" method="Go"/>
            <COMMAND notify="BN_CLICKED" name="W.Ok" method="Click"/>
        </CONTAINER>)"), 1);
    const XmlDescriptorProperty* property = Prop("W");
    // The commands are kept in document order.
    ASSERT_EQ(property->GetCommandCount(), 2);
    const _st_XMLCOMMANDINFO* first = property->GetCommand(0);
    EXPECT_EQ(first->msg, WM_LBUTTONDOWN);
    EXPECT_EQ(first->notify, 0);
    EXPECT_EQ(first->name, "Ok");
    EXPECT_EQ(first->module, "mod");
    EXPECT_EQ(first->action, "Act");
    EXPECT_EQ(first->method, "Go");
    const _st_XMLCOMMANDINFO* second = property->GetCommand(1);
    EXPECT_EQ(second->msg, 0);
    EXPECT_EQ(second->notify, BN_CLICKED);
    // The second COMMAND gives no action, so it takes the container's customwnd "ScriptWnd". An
    // unset msg or notify reads 0.
    EXPECT_EQ(second->action, "ScriptWnd");
    // An index past the end or below zero yields nullptr.
    EXPECT_EQ(property->GetCommand(2), nullptr);
    EXPECT_EQ(property->GetCommand(-1), nullptr);
}

TEST_F(UITest, ContainerTitleCaptionResizeAndDialogValues)
{
    ASSERT_EQ(LoadGui(R"(
        <CONTAINER name="D" type="CTRL_TYPE_DIALOG" resid="101" modal="true">
            <TITLE text="Hello" icon="ico" x="4" y="5"/>
            <COORDCAPTION x="1" y="2" cx="100" cy="20"/>
            <RESIZE x="16#" y="16#" cx="16" cy="16" mode="RESIZE_TYPE_RIGHT|RESIZE_TYPE_BOTTOM" image="grip"/>
        </CONTAINER>)"), 1);
    auto* dialog = Prop<XmlDialogContainerProperty>("D");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->resid, 101);
    EXPECT_EQ(dialog->modal, 1);
    EXPECT_EQ(dialog->titleText, "Hello");
    EXPECT_EQ(dialog->titleIcon, "ico");
    EXPECT_EQ(dialog->titlePos.x, 4);
    EXPECT_EQ(dialog->titlePos.y, 5);
    // COORDCAPTION and RESIZE follow COORD's rule, right = x + cx: 1+100 = 101 and 16+16 = 32.
    EXPECT_TRUE(SameRect(dialog->captionRect, RECT{1, 2, 101, 22}));
    EXPECT_TRUE(SameRect(dialog->resizeRect, RECT{16, 16, 32, 32}));
    // "16#" marks x but stores 16. cx has no '#', so its mark stays 0.
    EXPECT_EQ(dialog->resizeMarks.x, 1);
    EXPECT_EQ(dialog->resizeMarks.cx, 0);
    // The mode holds the two RESIZE_TYPE flags OR'd together.
    EXPECT_EQ(dialog->resizeMode, 12u);
    EXPECT_EQ(dialog->resizeImage, "grip");
}

TEST_F(UITest, SameQualifiedNameTwiceRegistersTheLater)
{
    ASSERT_EQ(LoadGui(R"(
        <CONTAINER name="W" type="CTRL_TYPE_NORMAL">
            <CONTROL name="Twice" type="CTRL_TYPE_BUTTON" sound="first"/>
            <CONTROL name="Twice" type="CTRL_TYPE_BUTTON" sound="second"/>
        </CONTAINER>)"), 1);
    // Lookup by name returns the later definition.
    EXPECT_EQ(Prop<XmlControlProperty>("W.Twice")->GetSound(), "second");
    ASSERT_EQ(Find("W")->GetChildren().size(), 2u);
    // Both definitions stay among W's children. They share one id because the id follows the
    // qualified name.
    EXPECT_EQ(Find("W")->GetChildren()[0]->GetProperty()->GetID(), Prop("W.Twice")->GetID());
}

// Once every 16-bit id is taken, a new name gets none: its load fails and
// says why (its COMMANDs could never fire), while names that have an id still
// load, replacing their earlier definition.
TEST_F(UITest, NamesPastTheLastIdFailTheLoad)
{
    // Early gets its id before the ids run out.
    ASSERT_EQ(LoadGui(R"(<CONTAINER name="Early" type="CTRL_TYPE_NORMAL" caption="early"/>)"), 1);
    XmlIDGenerator* ids = XmlIDGenerator::Instance();
    // Ids are taken until CreateID returns 0, the sign that none is left.
    for (int n = 0; ids->CreateID(("filler" + std::to_string(n)).c_str()) != 0; ++n) {
    }
    // A name that already has an id still loads, and its new definition replaces the old caption.
    ASSERT_EQ(LoadGui(R"(<CONTAINER name="Early" type="CTRL_TYPE_NORMAL" caption="again"/>)"), 1);
    EXPECT_EQ(Prop("Early")->GetCaption(), "again");
    RecordingObserver observer;
    Scripts()->SetObserver(&observer);
    // Late gets no id, so the load fails. It stops there, so Other is never defined even though it
    // comes after.
    EXPECT_EQ(LoadGui(R"(
        <CONTAINER name="Late" type="CTRL_TYPE_NORMAL" caption="first"/>
        <CONTAINER name="Other" type="CTRL_TYPE_NORMAL" caption="other"/>)"), 0);
    Scripts()->SetObserver(nullptr);
    // The observer records exactly one failure, with its reason.
    ASSERT_EQ(observer.failures.size(), 1u);
    EXPECT_NE(observer.failures[0].reason.find("no command id left for \"Late\""), std::string::npos)
        << observer.failures[0].reason;
    EXPECT_EQ(Find("Late").Get(), nullptr);
    EXPECT_EQ(Find("Other").Get(), nullptr) << "the load stopped at the first";
    EXPECT_NE(Find("Early").Get(), nullptr);
}

TEST_F(UITest, ReplacedParentStaysValidForItsChildren)
{
    ASSERT_EQ(LoadGui(R"(
        <CONTAINER name="W" type="CTRL_TYPE_NORMAL"><CONTROL name="Child" type="CTRL_TYPE_TEXT"/></CONTAINER>
        <CONTAINER name="W" type="CTRL_TYPE_DIALOG"/>)"), 1);
    // W is redefined as a dialog after its child was built. The child still points at the first W
    // descriptor, which stays alive though "W" now names the second.
    const XmlDescriptor* parent = Prop("W.Child")->GetParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_NE(parent, Find("W").Get());
    EXPECT_EQ(parent->GetProperty()->GetName(), "W");
    // The old descriptor still holds its one child.
    EXPECT_EQ(parent->GetChildren().size(), 1u);
}

TEST_F(UITest, WalkStopsAtWhatNoDescriptorTakes)
{
    RecordingObserver observer;
    Scripts()->SetObserver(&observer);
    struct {
        const char* what;
        const char* body;
        const char* reason;
    } const cases[] = {
        {"no type", "<CONTROL name='A' type='CTRL_TYPE_TEXT'/><CONTROL name='B'/><CONTROL name='C' type='CTRL_TYPE_TEXT'/>",
         "CONTROL without type"},
        {"unknown type", "<CONTROL name='A' type='CTRL_TYPE_TEXT'/><CONTAINER name='B' type='CTRL_TYPE_NOPE'/><CONTROL name='C' type='CTRL_TYPE_TEXT'/>",
         "CONTAINER of unknown type CTRL_TYPE_NOPE"},
        {"dialog as control",
         "<CONTROL name='A' type='CTRL_TYPE_TEXT'/><CONTROL name='B' type='CTRL_TYPE_DIALOG'/><CONTROL name='C' type='CTRL_TYPE_TEXT'/>",
         "CONTROL of type CTRL_TYPE_DIALOG where that type does not fit"},
        {"coord outside any window", "<CONTROL name='A' type='CTRL_TYPE_TEXT'/><CONTAINER name='X' type='CTRL_TYPE_NORMAL'><CONTROL name='Y' type='CTRL_TYPE_TEXT'><TITLE text='t'/></CONTROL></CONTAINER><CONTROL name='C' type='CTRL_TYPE_TEXT'/>",
         "TITLE after the first child of its CONTAINER or CONTROL, or outside one"},
        {"unknown element", "<CONTROL name='A' type='CTRL_TYPE_TEXT'><SHAPE/></CONTROL><CONTROL name='C' type='CTRL_TYPE_TEXT'/>",
         "unknown element SHAPE in GUI_INFO"},
    };
    for (const auto& c : cases) {
        // The script system is released and initialised again so each case starts without the
        // previous case's definitions. The observer is then set again on it.
        XmlScript::Release();
        XmlScript::Instance()->Init();
        Scripts()->SetObserver(&observer);
        observer.failures.clear();
        EXPECT_EQ(LoadGui(c.body), 0) << c.what;
        EXPECT_TRUE(Find("A")) << c.what;
        EXPECT_EQ(Prop("A")->GetName(), "A") << c.what;
        EXPECT_FALSE(Find("B")) << c.what;
        EXPECT_FALSE(Find("C")) << c.what;
        ASSERT_FALSE(observer.failures.empty()) << c.what;
        // The first failure's reason must match exactly, and its line must be positive.
        EXPECT_EQ(observer.failures.front().reason, c.reason) << c.what;
        EXPECT_GT(observer.failures.front().line, 0) << c.what;
    }
    Scripts()->SetObserver(nullptr);
}

TEST_F(UITest, NestedSectionsStillGoToTheirLoaders)
{
    // An IMAGE_INFO section within the GUI text goes to its own loader and does not fail the load,
    // and A is still defined.
    EXPECT_EQ(LoadGui("<CONTROL name='A' type='CTRL_TYPE_TEXT'/><IMAGE_INFO><IMAGE name='y'/></IMAGE_INFO>"), 1);
    EXPECT_TRUE(Find("A"));
}
