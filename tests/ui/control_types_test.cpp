// The elements of each control type and where they land.
#include "tests/ui/UITestSupport.h"
#include "ui/XmlAvatarControl.h"
#include "ui/XmlButtonControl.h"
#include "ui/XmlComboBoxControl.h"
#include "ui/XmlEditControl.h"
#include "ui/XmlFormatDrawControl.h"
#include "ui/XmlListControl.h"
#include "ui/XmlPictureControl.h"
#include "ui/XmlProgressControl.h"
#include "ui/XmlSelectColorControl.h"
#include "ui/XmlTickerControl.h"
#include "ui/XmlToolTipControl.h"
#include "ui/XmlWebControl.h"

namespace {

// Wraps inner elements in a CONTROL named X; each load under X replaces the descriptor before it,
// so every Prop("X") reads the latest control, and LoadGui answers 1 when the fragment loads and 0
// when it is refused.
std::string Control(const char* type, const std::string& inner)
{
    return std::string("<CONTROL name='X' type='") + type + "'>" + inner + "</CONTROL>";
}

} // namespace

TEST_F(UITest, ButtonFamily)
{
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_BUTTON", R"(
        <TOGGLE image="a" tooltip="ta" target="pa"/><TOGGLE image="b" click="false"/>
        <TOOLTIP name="Tip" offsetx="3" offsety="4" click="true"/><ITEMDATA value="42"/>)")), 1);
    auto* button = Prop<XmlButtonControlProperty>("X");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->toggles.size(), 2u);
    EXPECT_EQ(button->toggles[0]->target, "pa");
    // click defaults to 1 when absent; click="false" gives 0.
    EXPECT_EQ(button->toggles[0]->click, 1);
    EXPECT_EQ(button->toggles[1]->click, 0);
    EXPECT_EQ(button->tooltipLink.name, "Tip");
    EXPECT_EQ(button->tooltipLink.offset.y, 4);
    // TOOLTIP attributes fill tooltipLink: click="true" gives 1 and the missing hover stays 0.
    EXPECT_EQ(button->tooltipLink.click, 1);
    EXPECT_EQ(button->tooltipLink.hover, 0);
    EXPECT_EQ(button->itemData, "42");

    // Each row pairs a type and style attribute with the create style it must yield: check boxes
    // without a 3-state style become BS_AUTOCHECKBOX (BS_CHECKBOX included), radio adds
    // BS_AUTORADIOBUTTON, a plain button keeps only what is given and rich edit adds WS_CHILD.
    struct {
        const char* type;
        const char* style;
        DWORD created;
    } const styles[] = {
        {"CTRL_TYPE_CHECK", "BS_PUSHLIKE", BS_PUSHLIKE | BS_AUTOCHECKBOX},
        {"CTRL_TYPE_CHECK", "", BS_AUTOCHECKBOX},
        {"CTRL_TYPE_CHECK", "BS_3STATE", BS_3STATE},
        {"CTRL_TYPE_CHECK", "BS_AUTO3STATE|BS_PUSHLIKE", BS_AUTO3STATE | BS_PUSHLIKE},
        {"CTRL_TYPE_CHECK", "BS_CHECKBOX", BS_AUTOCHECKBOX},
        {"CTRL_TYPE_RADIO", "WS_GROUP", WS_GROUP | BS_AUTORADIOBUTTON},
        {"CTRL_TYPE_BUTTON", "BS_PUSHLIKE", BS_PUSHLIKE},
        {"CTRL_TYPE_RICHEDIT", "ES_MULTILINE", ES_MULTILINE | WS_CHILD},
    };
    for (const auto& s : styles) {
        // Reloading under the name S each time replaces the previous row's control.
        ASSERT_EQ(LoadGui(std::string("<CONTROL name='S' type='") + s.type + "' style='" + s.style + "'/>"), 1);
        EXPECT_EQ(Prop<XmlControlProperty>("S")->GetCreateStyle(), s.created) << s.type << " " << s.style;
    }
    // TAB is accepted in a radio control and its target lands in tabTarget.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_RADIO", "<TAB target='Page'/><TOOLTIP name='T' hover='1'/>")), 1);
    auto* radio = Prop<XmlRadioControlProperty>("X");
    EXPECT_EQ(radio->tabTarget, "Page");
    EXPECT_EQ(radio->tooltipLink.hover, 1);
    EXPECT_FALSE(radio->StartsChecked());
    // The same TAB element makes a check control fail to load.
    EXPECT_EQ(LoadGui(Control("CTRL_TYPE_CHECK", "<TAB target='Page'/>")), 0);
}

TEST_F(UITest, ProgressPictureAndDrawnDigits)
{
    // Without PROGRESSINFO the range is 0 to 100 with step 10.
    ASSERT_EQ(LoadGui("<CONTROL name='P' type='CTRL_TYPE_PROGRESS'/>"), 1);
    auto* fresh = Prop<XmlProgressControlProperty>("P");
    EXPECT_EQ(fresh->lower, 0);
    EXPECT_EQ(fresh->upper, 100);
    EXPECT_EQ(fresh->step, 10);
    // PROGRESSINFO without a step keeps the default of 10.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_PROGRESS", "<PROGRESSINFO lower='5' upper='50' pos='7'/>")), 1);
    auto* progress = Prop<XmlProgressControlProperty>("X");
    EXPECT_EQ(progress->lower, 5);
    EXPECT_EQ(progress->upper, 50);
    EXPECT_EQ(progress->step, 10);
    EXPECT_EQ(progress->pos, 7);

    // DRAW_MODE_MMTIMER maps to drawMode 1, and the ALIGN vmargin lands in margin.y.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_NUMBERDRAW", R"(<LINK target="t"/><DRAWMODE mode="DRAW_MODE_MMTIMER"/>
        <TILEINFO image="digits" gap="2"/><POSITION x="3" y="4"/><ALIGN hmargin="1" vmargin="2" align="NDA_RIGHT"/>)")), 1);
    auto* number = Prop<XmlNumberDrawControlProperty>("X");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->linkTarget, "t");
    EXPECT_EQ(number->drawMode, 1);
    EXPECT_EQ(number->tileImage, "digits");
    EXPECT_EQ(number->gap, 2);
    EXPECT_EQ(number->position.y, 4);
    EXPECT_EQ(number->margin.y, 2);
    // Only that some alignment was set is checked, not its value.
    EXPECT_NE(number->align, 0u);

    // smcx and lgcx are kept only together; either one alone leaves both widths 0.
    struct {
        const char* tile;
        int small, large;
    } const tiles[] = {
        {"<TILEINFO image='c' text='abc' smcx='6'/>", 0, 0},
        {"<TILEINFO image='c' text='abc' lgcx='9'/>", 0, 0},
        {"<TILEINFO image='c' text='abc' smcx='6' lgcx='9'/>", 6, 9},
    };
    for (const auto& t : tiles) {
        ASSERT_EQ(LoadGui(Control("CTRL_TYPE_TEXTDRAW", t.tile)), 1);
        auto* text = Prop<XmlTextDrawControlProperty>("X");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->tileText, "abc") << t.tile;
        EXPECT_EQ(text->smallWidth, t.small) << t.tile;
        EXPECT_EQ(text->largeWidth, t.large) << t.tile;
    }
}

TEST_F(UITest, TickerDefaultsAndMessages)
{
    // Defaults without SCROLLINFO: speed 30, tick 2, stay 5000.
    ASSERT_EQ(LoadGui("<CONTROL name='T' type='CTRL_TYPE_TICKER'/>"), 1);
    auto* plain = Prop<XmlTickerControlProperty>("T");
    EXPECT_EQ(plain->speed, 30);
    EXPECT_EQ(plain->tick, 2);
    EXPECT_EQ(plain->stay, 5000);
    // TICKER_TYPE_BOTTOM2TOP becomes scrollType 4, the tick of 7 overrides its default while speed
    // and stay keep theirs, and timeout="INFINITE" becomes the INFINITE constant.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_TICKER", R"(<SCROLLINFO type="TICKER_TYPE_BOTTOM2TOP" tick="7"/>
        <MARGIN left="1" top="2" right="3" bottom="4"/><EXPANDDELTA cx="5" cy="6"/>
        <BUTTONS maximage="mx" closeimage="cl"/><MESSAGE id="3" name="m" target="t" timeout="INFINITE"/>)")), 1);
    auto* ticker = Prop<XmlTickerControlProperty>("X");
    EXPECT_EQ(ticker->scrollType, 4);
    EXPECT_EQ(ticker->speed, 30);
    EXPECT_EQ(ticker->tick, 7);
    EXPECT_EQ(ticker->stay, 5000);
    EXPECT_EQ(ticker->margin.bottom, 4);
    EXPECT_EQ(ticker->expandDelta.cy, 6);
    EXPECT_EQ(ticker->closeImage, "cl");
    ASSERT_EQ(ticker->messages.size(), 1u);
    EXPECT_EQ(ticker->messages[0]->timeout, INFINITE);
}

TEST_F(UITest, SelectColorKeepsAtMost256Colours)
{
    std::string entries;
    // 257 entries: 256 of #000001 and a last #0000FF. Only the first 256 are kept, so the last
    // kept colour is RGB(0, 0, 1); the colours read in #RRGGBB order, as #010203 becomes RGB(1, 2,
    // 3).
    for (int i = 0; i < 257; ++i) entries += "<COLORENTITY color='#0000" + std::string(i == 256 ? "FF" : "01") + "'/>";
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_SELCOLOR", entries + "<INITCOLOR color='#010203'/><LANGTEXT name='pick'/>")), 1);
    auto* select = Prop<XmlSelectColorControlProperty>("X");
    ASSERT_EQ(select->colors.size(), 256u);
    EXPECT_EQ(select->colors.back(), RGB(0, 0, 1));
    EXPECT_EQ(select->initColor, RGB(1, 2, 3));
    EXPECT_EQ(select->langText, "pick");
}

TEST_F(UITest, WebToolTipAvatarEditCombo)
{
    // The first SCROLL, typed SBS_VERT, fills the vertical bar; the second, with no type, fills
    // the horizontal one.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_WEB", R"(<SCROLL type="SBS_VERT" upimage="up" btnsize="12"/>
        <SCROLL upimage="left"/><NAVIGATE url="http://x/"/><LOADING image="spin" x="1" y="2"/>)")), 1);
    auto* web = Prop<XmlWebControlProperty>("X");
    EXPECT_EQ(web->scroll.vertical.upImage, "up");
    EXPECT_EQ(web->scroll.vertical.btnSize, 12);
    EXPECT_EQ(web->scroll.horizontal.upImage, "left");
    EXPECT_EQ(web->url, "http://x/");
    EXPECT_EQ(web->loadingPos.y, 2);

    // Only mouse tracking is turned off; focus tracking stays 1.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_TOOLTIP", "<TRACK mouse='false'/><DROPSHADOW value='true'/>")), 1);
    auto* tip = Prop<XmlToolTipControlProperty>("X");
    EXPECT_EQ(tip->trackFocus, 1);
    EXPECT_EQ(tip->trackMouse, 0);
    EXPECT_EQ(tip->dropShadow, 1);

    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_AVATAR", "<LINK target='l'/><LAYER id='1' url='u1'/><LAYER id='2' url='u2'/>")), 1);
    auto* avatar = Prop<XmlAvatarControlProperty>("X");
    ASSERT_EQ(avatar->layers.size(), 2u);
    EXPECT_EQ(avatar->layers[1].url, "u2");

    // Inside the raw string the name holds backslash-r and backslash-n as plain text, and the
    // loader turns them into real CR and LF, as the expected text shows.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_EDIT", R"(<LIMITTEXT value="20"/><STRING name="a\r\nb"/><IME code="IME_CMODE_NATIVE"/>)")), 1);
    auto* edit = Prop<XmlEditControlProperty>("X");
    EXPECT_EQ(edit->limitText, 20);
    EXPECT_EQ(edit->text, "a\r\nb");
    EXPECT_EQ(edit->imeMode, static_cast<DWORD>(IME_CMODE_NATIVE));
    ASSERT_EQ(LoadGui("<CONTROL name='E' type='CTRL_TYPE_EDIT'/>"), 1);
    EXPECT_EQ(Prop<XmlEditControlProperty>("E")->imeMode, 0xF0000000u);

    // STRING, RTF and LINK become three contents in document order, with #FF0000 read as RGB(255,
    // 0, 0); LIMITTEXT sets limitText instead of adding a fourth.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_RICHEDIT", R"(<STRING name="s" color="#FF0000"/><RTF name="r"/><LINK name="l" target="t"/><LIMITTEXT value="9"/>)")), 1);
    auto* rich = Prop<XmlRichEditControlProperty>("X");
    ASSERT_EQ(rich->contents.size(), 3u);
    EXPECT_EQ(rich->contents[0]->color, RGB(255, 0, 0));
    EXPECT_EQ(rich->contents[2]->kind, _st_XMLRICHEDITCONTENTS::Link);
    EXPECT_EQ(rich->limitText, 9);

    // select="true" gives 1 on the item; DROPSIZE and ITEMSIZE land in separate sizes.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_COMBOBOX", R"(<IMAGE bkimage="bk" dropimage="dr"/><ITEM name="one" select="true" data="1"/>
        <DROPSIZE cx="10" cy="100"/><ITEMSIZE cx="10" cy="18"/><LIMITTEXT value="3"/>)")), 1);
    auto* combo = Prop<XmlComboBoxControlProperty>("X");
    EXPECT_EQ(combo->dropImage, "dr");
    ASSERT_EQ(combo->items.size(), 1u);
    EXPECT_EQ(combo->items[0]->select, 1);
    EXPECT_EQ(combo->dropSize.cy, 100);
    EXPECT_EQ(combo->itemSize.cy, 18);
}

TEST_F(UITest, FormatDrawItemsTakeTheElementsOfTheirKind)
{
    // The FONT below gives no size, so its height of -12 follows from this default size of 9; the
    // config has to be set before loading.
    XmlConfigSystem::Instance()->SetConfigInfo("DEFFONTSIZE.value", "9");
    // Each ITEM opens an item, and the elements after it, up to the next ITEM, attach to it.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_FORMATDRAW", R"(<LINEINFO gap="3"/><MARGININFO left="4" top="5"/>
        <ITEM type="TEXT" yoffset="2"/><TEXT name="hello" textcolor="#010101"/><FONT bold="true"/>
        <ITEM type="LINKIMAGE"/><IMAGE name="pic"/><TARGET name="go"/>
        <ITEM type="NUMBER"/><IMAGE name="n" bkmode="OPAQUE"/><NUMBER name="digits" gap="1"/>)")), 1);
    auto* view = Prop<XmlFormatDrawControlProperty>("X");
    EXPECT_EQ(view->lineGap, 3);
    EXPECT_EQ(view->margin.y, 5);
    ASSERT_EQ(view->items.size(), 3u);
    const auto& text = *view->items[0];
    EXPECT_EQ(text.yOffset, 2);
    EXPECT_EQ(text.text, "hello");
    ASSERT_TRUE(text.font.has_value());
    // 700 is the bold weight.
    EXPECT_EQ(text.font->lfWeight, 700);
    EXPECT_EQ(text.font->lfHeight, -12);
    EXPECT_EQ(view->items[1]->image, "pic");
    EXPECT_EQ(view->items[1]->target, "go");
    EXPECT_EQ(view->items[2]->bkMode, static_cast<DWORD>(OPAQUE));
    EXPECT_EQ(view->items[2]->numberImage, "digits");

    // Refused: FONT before any ITEM, FONT or TEXT in an IMAGE item, TARGET in a TEXT item, and an
    // unknown item type.
    const char* const refused[] = {
        "<FONT size='9'/>",
        "<ITEM type='IMAGE'/><FONT size='9'/>",
        "<ITEM type='IMAGE'/><TEXT name='x'/>",
        "<ITEM type='TEXT'/><TARGET name='x'/>",
        "<ITEM type='CIRCLE'/>",
    };
    for (const char* inner : refused) EXPECT_EQ(LoadGui(Control("CTRL_TYPE_FORMATDRAW", inner)), 0) << inner;
}

TEST_F(UITest, ListStructureFollowsTheOrderOfElements)
{
    // Where an element lands depends on what precedes it: ITEMSIZE and COLORS before any HEADER or
    // LISTITEM set the list's own values, COLORS after an ELEMENT colours that element, ITEMSIZE
    // and ITEM after a combo-box ELEMENT fill that cell's combo, and a SCROLL goes to the combo
    // while one is open, otherwise to the list.
    ASSERT_EQ(LoadGui(Control("CTRL_TYPE_LISTVIEW", R"(
        <COLUMN width="99"/>
        <ITEMSIZE cx="0" cy="22"/>
        <IMAGELIST image="icons" maskcolor="#FF00FF" cx="16" cy="15"/><LISTVIEW image="back"/>
        <COLORS text="#000102"/>
        <HEADER height="20" image="head"/>
        <COLUMN width="50"/><ELEMENT type="LCTYPE_TEXT" caption="Name" align="LCA_LEFT" cx="5"/><COLORS text="#030303"/>
        <LISTITEM data="d"/><ELEMENT type="LCTYPE_COMBOBOX"/><ITEMSIZE cx="1" cy="2"/><ITEM name="first"/><SCROLL upimage="u"/>
        <LISTITEM height="40"/><SCROLL upimage="own"/><BG image="listbg"/>)")), 1);
    auto* list = Prop<XmlListControlProperty>("X");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->imageListImage, "icons");
    EXPECT_EQ(list->imageListSize.cy, 15);
    EXPECT_EQ(list->listImage, "back");
    ASSERT_EQ(list->headers.size(), 1u);
    // The COLUMN before HEADER does not show up among the header's columns; only the width-50 one
    // after HEADER does.
    ASSERT_EQ(list->headers[0]->columns.size(), 1u);
    const auto& column = *list->headers[0]->columns[0];
    EXPECT_EQ(column.width, 50);
    ASSERT_EQ(column.elements.size(), 1u);
    EXPECT_EQ(column.elements[0]->caption, "Name");
    EXPECT_EQ(column.elements[0]->colors[UI_COLOR_TEXT], RGB(3, 3, 3));
    // The list-level COLORS #000102 stays RGB(0, 1, 2) despite the element's own #030303.
    EXPECT_EQ(list->GetColor(UI_COLOR_TEXT), RGB(0, 1, 2));
    ASSERT_EQ(list->items.size(), 2u);
    // The first item sets no height and matches the 22 of the list's ITEMSIZE; the second sets 40.
    EXPECT_EQ(list->items[0]->height, 22);
    EXPECT_EQ(list->items[1]->height, 40);
    ASSERT_EQ(list->items[0]->elements.size(), 1u);
    auto* comboCell = dynamic_cast<XmlListControlComboBoxElementProperty*>(list->items[0]->elements[0].get());
    ASSERT_NE(comboCell, nullptr);
    EXPECT_EQ(comboCell->combo.itemSize.cy, 2);
    ASSERT_EQ(comboCell->combo.items.size(), 1u);
    EXPECT_EQ(comboCell->combo.scroll.horizontal.upImage, "u");
    // The cell's ITEMSIZE with cy 2 leaves the list's 22 unchanged.
    EXPECT_EQ(list->itemSize.cy, 22);
    EXPECT_EQ(list->scroll.horizontal.upImage, "own");
    EXPECT_EQ(list->GetBgImage(), "listbg");

    // Refused: an ELEMENT outside HEADER and LISTITEM, an ELEMENT directly under HEADER with no
    // COLUMN, an ITEM with no combo-box cell to take it, and DROPSIZE after a text cell.
    const char* const refused[] = {
        "<ELEMENT type='LCTYPE_TEXT'/>",
        "<HEADER/><ELEMENT type='LCTYPE_TEXT'/>",
        "<LISTITEM/><ITEM name='x'/>",
        "<LISTITEM/><ELEMENT type='LCTYPE_TEXT'/><DROPSIZE cx='1' cy='1'/>",
    };
    for (const char* inner : refused) EXPECT_EQ(LoadGui(Control("CTRL_TYPE_LISTVIEW", inner)), 0) << inner;
}
