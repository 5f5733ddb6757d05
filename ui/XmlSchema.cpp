/*
 * Describes the resource-file format as data: element descriptors made of attribute descriptors,
 * grouped into scopes for each file section and each window type. Sections() and WindowTypes()
 * build their scope lists on first call and point at this file's element constants, which live for
 * the whole program. The Find functions look up scopes, elements and attributes by name. Example
 * turns a scope into sample XML, either from a hand-written text or from each attribute's sample,
 * else a default by kind.
 */
#include "ui/XmlSchema.h"

#include "xml/XmlElement.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using K = XmlValueKind;
using T = XmlTypeTable;

// Builds one attribute descriptor. absent is the text telling what happens when the attribute is
// left out; sample, when given, is what Example writes for it.
XmlSchemaAttribute A(std::string_view name, K kind, std::string_view absent, std::string_view note = {},
                     std::string_view sample = {})
{
    XmlSchemaAttribute attribute;
    attribute.name = name;
    attribute.kind = kind;
    attribute.absent = absent;
    attribute.note = note;
    attribute.sample = sample;
    return attribute;
}

// An attribute whose value is looked up in a type table; without a sample, SampleOf uses the
// table's first entry.
XmlSchemaAttribute Tabled(std::string_view name, K kind, T table, std::string_view absent,
                          std::string_view note = {}, std::string_view sample = {})
{
    XmlSchemaAttribute attribute = A(name, kind, absent, note, sample);
    attribute.table = table;
    return attribute;
}

// An attribute limited to the '|'-separated keywords; the first keyword is its default sample.
XmlSchemaAttribute Keyword(std::string_view name, std::string_view keywords, std::string_view absent,
                           std::string_view note = {})
{
    XmlSchemaAttribute attribute = A(name, K::Keyword, absent, note);
    attribute.keywords = keywords;
    return attribute;
}

// Takes the same keyword list as Keyword; only the kind is switched to Words after the descriptor
// is built.
XmlSchemaAttribute Words(std::string_view name, std::string_view keywords, std::string_view absent,
                         std::string_view note = {})
{
    XmlSchemaAttribute attribute = Keyword(name, keywords, absent, note);
    attribute.kind = K::Words;
    return attribute;
}

// The x, y, cx, cy quartet, all with one note. The default Coord kind samples "10"; image
// rectangles pass Int instead.
std::vector<XmlSchemaAttribute> Rect(std::string_view note, K kind = K::Coord)
{
    return {A("x", kind, "0", note), A("y", kind, "0", note), A("cx", kind, "0", note), A("cy", kind, "0", note)};
}

// The 19 colours of COLORS, in colour-set order, with the system colour each
// starts from and what it paints in a window and in a menu.
std::vector<XmlSchemaAttribute> Colors(bool menu)
{
    // Columns are the attribute name, the system colour it starts from (which becomes the absent
    // text), its use in windows and its use in menus. An empty menu column means menus do not use
    // the colour.
    static const char* const kNames[][4] = {
        {"face3d", "COLOR_BTNFACE",
         "face of drawn buttons, scroll bar parts, list headers and combo boxes; fill of progress bars and colour "
         "selectors; background of TEXT and LINK controls drawn OPAQUE and of a disabled edit",
         "background of the icon column (xpstyle) and of checked icons"},
        {"light3d", "COLOR_3DLIGHT", "light outer edge of raised frames; fill of the selected colour swatch", ""},
        {"highlight3d", "COLOR_BTNHIGHLIGHT", "light inner edge of frames; outline of the selected colour swatch",
         "light half of separators and icon frames; disabled icons"},
        {"shadow3d", "COLOR_BTNSHADOW", "dark inner edge of frames; swatch outlines; text of a disabled combo box",
         "dark half of separators and icon frames; disabled icons"},
        {"dkshadow3d", "COLOR_3DDKSHADOW", "dark outer edge of frames; border of edits and combo boxes", ""},
        {"menu", "COLOR_MENU", "not used by windows", "background of the items"},
        {"menutext", "COLOR_MENUTEXT", "not used by windows", "item text and check marks"},
        {"window", "COLOR_WINDOW",
         "background of edits, lists, list cells and combo boxes, and of custom-drawn controls without an image", ""},
        {"text", "COLOR_WINDOWTEXT", "text; scroll bar arrows", ""},
        {"graytext", "COLOR_GRAYTEXT", "text of a disabled edit; arrows of a disabled scroll bar", "disabled item text"},
        {"highlight", "COLOR_HIGHLIGHT", "background of the selected list row and combo box item",
         "background of the item under the pointer"},
        {"highlighttext", "COLOR_HIGHLIGHTTEXT", "text of the selected row or item and of a focused combo box",
         "text of the item under the pointer"},
        {"btnhighlight", "COLOR_BTNHIGHLIGHT", "not used by windows", "embossed shadow of disabled item text"},
        {"btnshadow", "COLOR_BTNSHADOW", "not used", ""},
        {"btnface", "COLOR_BTNFACE", "not used", ""},
        {"activate", "COLOR_ACTIVECAPTION", "background of a focused combo box's text", ""},
        {"focus", "COLOR_WINDOW", "background of an edit while it has the focus", ""},
        {"hover", "COLOR_ACTIVECAPTION", "link text under the pointer; border of an edit or combo box under it", ""},
        {"track", "COLOR_WINDOW", "scroll bar track", ""},
    };
    std::vector<XmlSchemaAttribute> attributes;
    for (const auto& name : kNames) {
        const char* note = menu ? name[3] : name[2];
        // Only the menu column has empty entries, so the fallback note appears only when menu is
        // true.
        attributes.push_back(A(name[0], K::Color, name[1], *note ? note : "not used by menus"));
    }
    return attributes;
}

// a is taken by value and extended, leaving the caller's lists untouched; a type's extra
// attributes are appended after the shared ones.
std::vector<XmlSchemaAttribute> Join(std::vector<XmlSchemaAttribute> a, const std::vector<XmlSchemaAttribute>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- sections -------------------------------------------------------------

const XmlSchemaElement kConfig{
    "CONFIG",
    "One configuration entry: every attribute, \"name\" included, is stored under \"<name>.<attribute>\". "
    "Without \"name\" the element is skipped.",
    {A("name", K::Text, "element skipped", "the entry's name", "DEFFONTNAME"),
     A("value", K::Text, "not stored", "the usual attribute; any other name is stored the same way", "Tahoma")},
    true};
// Listed in the CONFIG_INFO section beside CONFIG, so includes are described together with
// configuration entries.
const XmlSchemaElement kFile{
    "FILE",
    "Loads another resource file at this point; its root element picks its section loader. Includes nest up "
    "to 64 deep; a cycle is an error.",
    {A("file", K::File, "error", "file name, appended to the folder as it is", "strings.xml"),
     A("specificpath", K::Bool, "false: common folder", "true: the specific folder"),
     A("encrypt", K::Bool, "false: plain", "true: the file is enciphered (`kelpack encode`)", "false")}};
// The id is the key that XmlResolve::Text looks a caption or tooltip up by.
const XmlSchemaElement kStringTable{
    "STRINGTABLE",
    "One string. Text is code-page bytes as the system's ANSI code page reads them, not UTF-8; \"\\r\" and "
    "\"\\n\" in it become line breaks when looked up.",
    {A("id", K::Text, "entry skipped", "the id captions and tooltips name", "IDS_OK"),
     A("value", K::Text, "entry skipped", "the text", "OK")}};
// RECT and REGION sit after IMAGE in the IMAGE_INFO section, matching their notes that refer to
// the image before them.
const XmlSchemaElement kImage{
    "IMAGE",
    "One image name. RECT and REGION elements after it (nested or following) belong to it.",
    {A("name", K::Text, "error", "the name windows use", "button.ok"),
     A("file", K::File, "the name", "image file (BMP, PNG, JPEG, GIF...) or http:// URL", "ok.png"),
     A("specificpath", K::Bool, "false: common folder", "true: the specific folder"),
     Tabled("drawtype", K::Flags, T::DrawType, "0", "how the image is drawn", "TRANSPARENT"),
     A("alphavalue", K::Int, "0", "constant alpha 0-255"),
     A("maskcolor", K::Color, "none", "colour drawn transparent"),
     A("count", K::Int, "0", "number of cells of an image strip or animation"),
     A("delay", K::Int, "0", "milliseconds per animation cell")}};
// Cell and region rectangles are plain pixel ints, not Coord, so their samples are "4" rather than
// "10".
const XmlSchemaElement kImageRect{"RECT", "A cell of the image before it.", Rect("pixels in the image file", K::Int)};
const XmlSchemaElement kImageRegion{"REGION", "A region rectangle of the image before it.",
                                    Rect("pixels in the image file", K::Int)};
const XmlSchemaElement kSound{
    "SOUND",
    "One sound name. WAV, Ogg Vorbis and .psn files play.",
    {A("name", K::Text, "error", "the name controls and scripts use", "click"),
     A("file", K::File, "the name", "sound file", "click.wav"),
     A("specificpath", K::Bool, "false: common folder", "true: the specific folder"),
     Words("effect", "fadein|fadeout|vibration|speedx2|speedx3|speedx4", "none", "effects"),
     A("volume", K::Int, "configuration VOLUME.value", "0-100"),
     A("delaytime", K::Int, "0", "milliseconds before it plays")}};
// The item limit stated here is the value of XmlMenu::kMaxItems.
const XmlSchemaElement kMenu{
    "MENU",
    "A menu; its POPUP and ITEM children nest to any depth. COLORS and IMAGELIST must come before its first "
    "POPUP or ITEM. A menu or POPUP holds at most 4096 POPUPs and ITEMs: with more, CreateMenu gives no menu. "
    "Items are drawn on the COLORS menu colour in the menutext colour, in either look.",
    {A("name", K::Text, "empty", "name; children are named \"<menu>.<popup>.<item>\"", "Main"),
     A("xpstyle", K::Bool, "false", "flat drawing")}};
// Uses the menu column of the colour table; the window COLORS element below uses the window
// column.
const XmlSchemaElement kMenuColors{"COLORS", "Colours of the menu before it; those left out keep the system's.",
                                   Colors(true)};
const XmlSchemaElement kMenuImageList{
    "IMAGELIST",
    "Icon strip of the menu before it.",
    {A("image", K::Image, "none", "image name or file"), A("maskcolor", K::Color, "none", "transparent colour"),
     A("cx", K::Int, "0", "icon width"), A("cy", K::Int, "0", "icon height")}};
// POPUP and ITEM share this attribute list; each call returns a fresh copy for its element.
std::vector<XmlSchemaAttribute> MenuNode()
{
    return {A("name", K::Text, "empty", "name below its parent", "Open"),
            A("caption", K::Literal, "empty", "the text shown, as written"),
            Tabled("flag", K::Flags, T::MenuFlags, "0", "menu flags"),
            A("iconindex", K::Int, "-1: no icon", "cell of the IMAGELIST strip")};
}
// POPUP and ITEM differ only in tag and note.
const XmlSchemaElement kPopup{"POPUP", "A submenu.", MenuNode()};
const XmlSchemaElement kMenuItem{"ITEM", "A menu command.", MenuNode()};

// ---- shared window elements ----------------------------------------------

std::vector<XmlSchemaAttribute> WindowAttributes()
{
    // Attributes that every CONTAINER and CONTROL takes; in Example, the type attribute is sampled
    // with the scope's own name.
    return {Tabled("type", K::Constant, T::CtrlType, "error", "the window type"),
            A("name", K::Text, "empty", "name; the qualified name is \"<parent>.<name>\"", "Sample"),
            Tabled("style", K::Flags, T::Style, "0", "window styles", "WS_CHILD|WS_VISIBLE"),
            Tabled("exstyle", K::Flags, T::ExStyle, "0", "extended window styles"),
            Tabled("align", K::Flags, T::Align, "0: COORD as given", "placement in the parent; beats far-edge marks",
                   "HALIGN_CENTER"),
            A("caption", K::StringId, "empty", "window text: a string id or the text itself"),
            A("tooltip", K::StringId, "empty", "tooltip text: a string id or the text itself"),
            A("customwnd", K::Text, "empty", "custom window class; also the default COMMAND action")};
}

// hit is the one addition to the shared window attributes for a plain container.
const XmlSchemaElement kContainer{
    "CONTAINER",
    "A window of its own (top level, or a child container). Its own elements come before its first CONTROL.",
    Join(WindowAttributes(), {A("hit", K::Bool, "false", "the whole window drags it")})};
// Uses the CONTAINER tag like kContainer, so a dialog is written with the same tag plus resid and
// modal.
const XmlSchemaElement kDialog{
    "CONTAINER",
    "A dialog. Its own elements come before its first CONTROL.",
    Join(WindowAttributes(), {A("hit", K::Bool, "false", "the whole window drags it"),
                              A("resid", K::Int, "0", "dialog template id of the application"),
                              A("modal", K::Bool, "false", "true: opened modal")})};
// kControl heads every control scope and becomes the outer tag of that scope's example.
const XmlSchemaElement kControl{
    "CONTROL",
    "A child window. Its elements come before the next CONTROL or CONTAINER.",
    Join(WindowAttributes(), {A("sound", K::Sound, "none", "sound played on a click")})};

// The rectangle whose far-edge marks are applied, unlike COORDCAPTION, which reads them without
// applying them.
const XmlSchemaElement kCoord{"COORD", "Position and size in the parent's client area.",
                              Rect("pixels; a '#' after the number counts it from the parent's far edge")};
const XmlSchemaElement kFont{
    "FONT",
    "The window's font.",
    {A("name", K::Text, "configuration DEFFONTNAME.value", "face name", "Tahoma"),
     A("size", K::Int, "configuration DEFFONTSIZE.value", "points at 96 dpi", "9"),
     A("bold", K::Bool, "false", {}), A("italic", K::Bool, "false", {}), A("underline", K::Bool, "false", {}),
     A("strikeout", K::Bool, "false", {}),
     Tabled("quality", K::Value, T::Value, "0", "a *_QUALITY name or number", "ANTIALIASED_QUALITY")}};
// The progress bar reads the buffer value as a plain image, not by the background-buffer rule
// described here.
const XmlSchemaElement kBg{
    "BG",
    "Background and shape.",
    {A("image", K::Image, "none", "background image"),
     A("frame", K::Bool, "false", "the image is a frame: its cells stretch around the window"),
     A("icon", K::Image, "none", "window icon (an IMAGE name, whose file is an icon)"),
     A("region", K::Bool, "false", "the window takes the shape of the image's REGION rectangles or frame"),
     Tabled("bkmode", K::Flags, T::DrawType, "TRANSPARENT", "background mode; 0 keeps TRANSPARENT"),
     A("buffer", K::Buffer, "none",
       "what is drawn behind the window's own drawing: an image, a colour, #PARENT (the parent's background "
       "under the window) or #SELF (the colour key)", "#PARENT"),
     A("alphablend", K::Int, "0: opaque", "constant alpha 1-255 of a layered window"),
     A("bufferx", K::Int, "-1", "x of the buffer image"), A("buffery", K::Int, "-1", "y of the buffer image"),
     A("color", K::Color, "none", "background colour")}};
const XmlSchemaElement kColors{"COLORS",
                               "Colours of the window's own drawing; those left out keep the system's. A control "
                               "drawn from images uses only the colours its type reads.",
                               Colors(false)};
// module and action fall back as their absent texts say: to the first module offering the element,
// and to the window's customwnd.
const XmlSchemaElement kCommand{
    "COMMAND",
    "Calls a script method when a message arrives. For WM_COMMAND and WM_NOTIFY \"name\" picks the control; "
    "any other message fires whatever the name.",
    {Tabled("msg", K::Constant, T::Message, "0", "the window message", "WM_COMMAND"),
     Tabled("notify", K::Constant, T::NotifyCode, "0", "notification code (0 matches a click)", "BN_CLICKED"),
     A("name", K::Text, "empty", "the control, relative to this window or qualified", "Sample"),
     A("module", K::Text, "empty: first module offering the element", "module of the target element"),
     A("action", K::Text, "the window's customwnd", "element called", "ScriptElement"),
     A("method", K::Text, "empty", "method called", "OnCommand")}};
const XmlSchemaElement kTitle{
    "TITLE",
    "Title text and icon drawn on the window.",
    {A("text", K::StringId, "empty", "string id or text"), A("icon", K::Image, "none", "title icon"),
     A("x", K::Int, "0", {}), A("y", K::Int, "0", {})}};
const XmlSchemaElement kCoordCaption{"COORDCAPTION", "The area that drags the window.",
                                     Rect("pixels; '#' marks are read but not applied")};
// Rect's four attributes come first, followed by mode and image.
const XmlSchemaElement kResize{
    "RESIZE",
    "The resize grip.",
    Join(Rect("pixels; '#' counts from the far edge"),
         {Tabled("mode", K::Flags, T::ResizeType, "RESIZE_TYPE_NONE", "edges that resize", "RESIZE_TYPE_RIGHT"),
          A("image", K::Image, "none", "grip image")})};

// ---- control elements -----------------------------------------------------

const XmlSchemaElement kScroll{
    "SCROLL",
    "Skin of the horizontal or vertical scroll bar.",
    {Tabled("type", K::Flags, T::Style, "horizontal", "SBS_VERT: the vertical bar", "SBS_VERT"),
     A("backimage", K::Image, "none", {}), A("upimage", K::Image, "none", {}),
     A("downimage", K::Image, "none", {}), A("thumbtopimage", K::Image, "none", {}),
     A("thumbgripimage", K::Image, "none", {}), A("thumbbottomimage", K::Image, "none", {}),
     A("scrollsize", K::Int, "0", "bar thickness"), A("pixthumbsize", K::Int, "0", "thumb size in pixels"),
     A("minthumbsize", K::Int, "0", "smallest thumb"), A("btnsize", K::Int, "0", "arrow button size")}};
const XmlSchemaElement kLimitText{"LIMITTEXT", "Most characters the user may type.",
                                  {A("value", K::Int, "0: no limit", {})}};
const XmlSchemaElement kIme{"IME", "Input method mode.",
                            {Tabled("code", K::Value, T::Value, "0", "an IME_CMODE_ name or number", "IME_CMODE_ALPHANUMERIC")}};
// Unlike the rich edit's STRING, this name is a literal, not a string id.
const XmlSchemaElement kEditString{"STRING", "Initial text; \"\\r\\n\" in it becomes a line break.",
                                   {A("name", K::Literal, "empty", {})}};
// Shared by the four rich-edit contents, which XmlRichEdit appends in definition order. Only
// IMAGE's name is an image; the others are string ids resolved through the string tables.
std::vector<XmlSchemaAttribute> RichContent(K nameKind)
{
    return {A("name", nameKind, "empty", nameKind == K::Image ? "the image" : "the text, RTF or link text"),
            A("target", K::Text, "empty", "link target"), A("color", K::Color, "none", "text colour"),
            Tabled("align", K::Flags, T::Align, "0", "paragraph alignment", "HALIGN_LEFT")};
}
const XmlSchemaElement kRichString{
    "STRING", "Appends text. A line longer than 16384 bytes is shown broken after every 16384 bytes.",
    RichContent(K::StringId)};
const XmlSchemaElement kRichRtf{"RTF", "Appends RTF text.", RichContent(K::StringId)};
const XmlSchemaElement kRichImage{"IMAGE", "Appends an image.", RichContent(K::Image)};
const XmlSchemaElement kRichLink{"LINK", "Appends a link.", RichContent(K::StringId)};
const XmlSchemaElement kComboImage{"IMAGE", "Box and drop button images.",
                                   {A("bkimage", K::Image, "none", {}), A("dropimage", K::Image, "none", {})}};
const XmlSchemaElement kComboItem{
    "ITEM",
    "One entry of the list.",
    {A("name", K::StringId, "empty", "text"), A("height", K::Int, "0", "row height"),
     A("select", K::Bool, "false", "initially selected"), A("data", K::Text, "empty", "item data")}};
const XmlSchemaElement kDropSize{"DROPSIZE", "Size of the drop-down list.",
                                 {A("cx", K::Int, "0", {}), A("cy", K::Int, "0", {})}};
const XmlSchemaElement kItemSize{"ITEMSIZE", "Size of one item.", {A("cx", K::Int, "0", {}), A("cy", K::Int, "0", {})}};
const XmlSchemaElement kButtonToolTip{
    "TOOLTIP",
    "A tooltip window (a CTRL_TYPE_TOOLTIP control) shown by this button. It only shows: its hiding never "
    "changes a check box's or radio button's check.",
    {A("name", K::Text, "none", "the tooltip control's qualified name"), A("offsetx", K::Int, "0", {}),
     A("offsety", K::Int, "0", {}), A("click", K::Bool, "false", "show on click"),
     A("hover", K::Bool, "false", "show on hover")}};
const XmlSchemaElement kToggle{
    "TOGGLE",
    "One state of a toggle button; clicks step through the states.",
    {A("image", K::Image, "none", "image of the state"), A("tooltip", K::StringId, "empty", "tooltip of the state"),
     A("target", K::Text, "empty", "name the state reports"), A("click", K::Bool, "false", {})}};
const XmlSchemaElement kItemData{"ITEMDATA", "Data the button carries.", {A("value", K::Text, "empty", {})}};
// Read by the radio button, which shows the named sibling while it is checked and hides it
// otherwise.
const XmlSchemaElement kTab{"TAB", "The window this radio button shows.", {A("target", K::Text, "empty", {})}};
// Stored by the picture loader as linkTarget; a non-empty value makes a picture box react to
// clicks.
const XmlSchemaElement kLinkTarget{"LINK", "Click target.", {A("target", K::Text, "empty", "URL or name")}};
const XmlSchemaElement kLayer{"LAYER", "One layer of the avatar.",
                              {A("id", K::Int, "0", {}), A("url", K::Text, "empty", "image URL or file")}};
// Read by the picture loader through the draw-mode type table.
const XmlSchemaElement kDrawMode{"DRAWMODE", "Animation timer of the picture.",
                                 {Tabled("mode", K::Constant, T::DrawMode, "0", {})}};
const XmlSchemaElement kTickerScroll{
    "SCROLLINFO",
    "Scrolling of the messages.",
    {Tabled("type", K::Constant, T::TickerType, "TICKER_TYPE_NONE", "direction", "TICKER_TYPE_RIGHT2LEFT"),
     A("speed", K::Int, "30", "milliseconds per tick"), A("tick", K::Int, "2", "pixels per tick"),
     A("stay", K::Int, "5000", "milliseconds a message stays")}};
const XmlSchemaElement kTickerMargin{
    "MARGIN",
    "Inner margin.",
    {A("left", K::Int, "0", {}), A("top", K::Int, "0", {}), A("right", K::Int, "0", {}), A("bottom", K::Int, "0", {})}};
const XmlSchemaElement kExpandDelta{"EXPANDDELTA", "Growth when expanded.",
                                    {A("cx", K::Int, "0", {}), A("cy", K::Int, "0", {})}};
const XmlSchemaElement kTickerButtons{
    "BUTTONS",
    "Images of the ticker's buttons.",
    {A("maximage", K::Image, "none", {}), A("closeimage", K::Image, "none", {}),
     A("restoreimage", K::Image, "none", {}), A("normalimage", K::Image, "none", {})}};
const XmlSchemaElement kTickerMessage{
    "MESSAGE",
    "One message.",
    {A("id", K::Int, "0", {}), A("name", K::StringId, "empty", "text"), A("target", K::Text, "empty", "link target"),
     Tabled("timeout", K::Value, T::Value, "0", "milliseconds or a value name", "5000")}};
const XmlSchemaElement kColorEntity{"COLORENTITY", "One colour of the palette (at most 64).",
                                    {A("color", K::Color, "none", {})}};
const XmlSchemaElement kInitColor{"INITCOLOR", "The colour first selected.", {A("color", K::Color, "none", {})}};
const XmlSchemaElement kLangText{"LANGTEXT", "Text of the selector.", {A("name", K::StringId, "empty", {})}};
const XmlSchemaElement kTrack{
    "TRACK",
    "What the tip follows.",
    {A("focus", K::Bool, "unchanged", "the focused control"), A("mouse", K::Bool, "unchanged", "the mouse")}};
const XmlSchemaElement kDropShadow{"DROPSHADOW", "Shadow under the tip.", {A("value", K::Bool, "false", {})}};
const XmlSchemaElement kNavigate{"NAVIGATE", "Page opened first.", {A("url", K::Text, "empty", {})}};
const XmlSchemaElement kLoading{
    "LOADING",
    "Image shown while a page loads.",
    {A("image", K::Image, "none", {}), A("x", K::Int, "0", {}), A("y", K::Int, "0", {})}};
const XmlSchemaElement kLineInfo{"LINEINFO", "Line spacing.", {A("gap", K::Int, "0", "pixels between lines")}};
const XmlSchemaElement kMarginInfo{"MARGININFO", "Inner margin.", {A("left", K::Int, "0", {}), A("top", K::Int, "0", {})}};
// ITEM only opens a piece; the elements that follow fill it until the next ITEM.
const XmlSchemaElement kFormatItem{
    "ITEM",
    "Starts a piece of the flow; the TEXT, FONT, IMAGE, NUMBER and TARGET elements after it describe it.",
    {Keyword("type", "TEXT|LINK|LINKIMAGE|IMAGE|PICTURE|NUMBER", "element not taken", "kind of piece"),
     A("yoffset", K::Int, "0", "vertical shift")}};
const XmlSchemaElement kFormatText{
    "TEXT",
    "Text of a TEXT or LINK item.",
    {A("name", K::StringId, "empty", "the text"), A("textcolor", K::Color, "none", {}),
     A("hovercolor", K::Color, "none", "colour under the mouse"), A("bkcolor", K::Color, "none", {}),
     Tabled("bkmode", K::Flags, T::DrawType, "0", {})}};
const XmlSchemaElement kFormatImage{
    "IMAGE",
    "Image of a LINKIMAGE, IMAGE, PICTURE or NUMBER item (a NUMBER's digit strip); index and count for IMAGE, "
    "grayscale for PICTURE, colours for NUMBER, bkmode for PICTURE and NUMBER.",
    {A("name", K::Image, "none", {}), A("index", K::Int, "0", "first cell"), A("count", K::Int, "0", "cells"),
     A("grayscale", K::Bool, "false", {}), Tabled("bkmode", K::Flags, T::DrawType, "0", {}),
     A("bkcolor", K::Color, "none", {}), A("textcolor", K::Color, "none", {})}};
// The digits are a string id or literal text; the digit strip comes from the IMAGE element before
// this one.
const XmlSchemaElement kFormatNumber{
    "NUMBER",
    "Digits of a NUMBER item; its digit strip is the IMAGE before.",
    {A("name", K::StringId, "empty", "the digits", "42"),
     A("gap", K::Int, "0", "pixels between digits")}};
const XmlSchemaElement kFormatTarget{"TARGET", "Link target of a LINK or LINKIMAGE item.",
                                     {A("name", K::Text, "empty", {})}};
// Matches the number-draw loader's TILEINFO, which reads only image and gap.
const XmlSchemaElement kNumberTile{"TILEINFO", "Digit image strip.",
                                   {A("image", K::Image, "none", {}), A("gap", K::Int, "0", "pixels between digits")}};
// The text-draw loader also reads text, but takes smcx and lgcx only when both are present.
// Otherwise it leaves both widths at 0, which the absent text calls the cell width.
const XmlSchemaElement kTextTile{
    "TILEINFO",
    "Character image strip.",
    {A("image", K::Image, "none", {}), A("gap", K::Int, "0", "pixels between characters"),
     A("text", K::Text, "empty", "the characters of the strip, in cell order"),
     A("smcx", K::Int, "cell width", "width of narrow characters (needs lgcx)"),
     A("lgcx", K::Int, "cell width", "width of wide characters (needs smcx)")}};
const XmlSchemaElement kPosition{"POSITION", "Where the drawing starts.", {A("x", K::Int, "0", {}), A("y", K::Int, "0", {})}};
// The number-draw ALIGN also accepts text-draw names through alsoTable; the two margins are listed
// before align.
std::vector<XmlSchemaAttribute> DrawAlign(T table, std::string_view sample)
{
    XmlSchemaAttribute align = Tabled("align", K::Flags, table, "0", {}, sample);
    if (table == T::NumberDrawAlign) align.alsoTable = T::TextDrawAlign;
    return {A("hmargin", K::Int, "0", {}), A("vmargin", K::Int, "0", {}), align};
}
const XmlSchemaElement kNumberAlign{"ALIGN", "Alignment of the digits (NDA_ or TDA_ names).",
                                    DrawAlign(T::NumberDrawAlign, "NDA_RIGHT")};
const XmlSchemaElement kTextAlign{"ALIGN", "Alignment of the text.", DrawAlign(T::TextDrawAlign, "TDA_HCENTER")};
// upper and lower are always assigned, while step and pos change only when present, hence
// "unchanged" as their absent text.
const XmlSchemaElement kProgressInfo{
    "PROGRESSINFO",
    "Range and position.",
    {A("upper", K::Int, "0", {}), A("lower", K::Int, "0", {}), A("step", K::Int, "unchanged", {}),
     A("pos", K::Int, "unchanged", {})}};
const XmlSchemaElement kListImageList{
    "IMAGELIST",
    "Icon strip for the cells.",
    {A("image", K::Image, "none", {}), A("maskcolor", K::Color, "none", {}), A("cx", K::Int, "0", {}),
     A("cy", K::Int, "0", {})}};
const XmlSchemaElement kListView{"LISTVIEW", "Background image of the list.", {A("image", K::Image, "none", {})}};
const XmlSchemaElement kHeader{"HEADER", "Starts a header row; COLUMN elements follow.",
                               {A("height", K::Int, "0", {}), A("image", K::Image, "none", {})}};
const XmlSchemaElement kColumn{"COLUMN", "A column of the header before it; ELEMENT cells follow.",
                               {A("width", K::Int, "0", {})}};
const XmlSchemaElement kListItem{
    "LISTITEM",
    "A row; ELEMENT cells follow.",
    {A("height", K::Int, "ITEMSIZE cy", {}), A("image", K::Image, "none", {}),
     A("select", K::Bool, "false", {}), A("data", K::Text, "empty", {})}};
const XmlSchemaElement kListElement{
    "ELEMENT",
    "A cell of the COLUMN or LISTITEM before it; FONT, BG and COLORS after it apply to the cell, and a "
    "LCTYPE_COMBOBOX cell takes the combo box elements.",
    {Tabled("type", K::Constant, T::ListCellType, "0", {}, "LCTYPE_TEXT"),
     A("caption", K::StringId, "empty", {}), A("imageIndex", K::Int, "0", "cell of the IMAGELIST strip"),
     Tabled("align", K::Flags, T::ListAlign, "0", {}, "LCA_LEFT|LCA_VCENTER"), A("hmargin", K::Int, "0", {}),
     A("vmargin", K::Int, "0", {}), A("cx", K::Int, "0", {}), A("cy", K::Int, "0", {})}};

// A section scope never carries a hand-written example; Example builds one from its elements.
XmlSchemaScope Section(std::string_view name, std::string_view note, std::vector<const XmlSchemaElement*> elements)
{
    return {name, XmlSchemaScopeKind::Section, note, std::move(elements), {}};
}

// The scope keeps the address of own, so own must live as long as the scope, as kContainer and
// kDialog do. Because own is listed first, it becomes the outer tag in Example.
XmlSchemaScope Container(std::string_view name, const XmlSchemaElement& own, std::string_view note)
{
    return {name, XmlSchemaScopeKind::Container, note,
            {&own, &kCoord, &kFont, &kBg, &kColors, &kTitle, &kCommand, &kCoordCaption, &kResize},
            {}};
}

// The common window elements come first, with kControl at the front as the outer tag, followed by
// the type's own elements in the order given.
XmlSchemaScope Control(std::string_view name, std::string_view note, std::vector<const XmlSchemaElement*> own,
                       std::string_view example = {})
{
    std::vector<const XmlSchemaElement*> elements{&kControl, &kCoord, &kFont, &kBg, &kColors, &kCommand};
    elements.insert(elements.end(), own.begin(), own.end());
    return {name, XmlSchemaScopeKind::Control, note, std::move(elements), example};
}

// Cells are ELEMENTs of the HEADER's COLUMN or of a LISTITEM; FONT, BG and
// COLORS after an ELEMENT are the cell's, and a combo box cell takes the
// combo box elements.
constexpr std::string_view kListExample =
    R"(<CONTROL type="CTRL_TYPE_LISTVIEW" name="Players" style="WS_CHILD|WS_VISIBLE|LCS_REPORT" exstyle="WS_EX_CLIENTEDGE" align="HALIGN_LEFT" caption="IDS_PLAYERS" tooltip="IDS_PLAYERS_TIP" customwnd="PlayerList" sound="click">
  <COORD x="10" y="40" cx="10#" cy="40#"/>
  <FONT name="Tahoma" size="9" bold="false" italic="false" underline="false" strikeout="false" quality="DEFAULT_QUALITY"/>
  <BG image="list.bg" frame="true" icon="list.icon" region="false" bkmode="OPAQUE" buffer="list.buffer" alphablend="0" bufferx="0" buffery="0" color="white"/>
  <COLORS text="black" highlight="navy" highlighttext="white"/>
  <COMMAND msg="WM_NOTIFY" notify="NM_DBLCLK" name="Players" module="" action="Lobby" method="OnPlayer"/>
  <IMAGELIST image="list.icons" maskcolor="#FF00FF" cx="16" cy="16"/>
  <LISTVIEW image="list.view"/>
  <ITEMSIZE cx="200" cy="20"/>
  <SCROLL type="SBS_VERT" backimage="scroll.back" upimage="scroll.up" downimage="scroll.down" thumbtopimage="scroll.top" thumbgripimage="scroll.grip" thumbbottomimage="scroll.bottom" scrollsize="12" pixthumbsize="0" minthumbsize="8" btnsize="12"/>
  <HEADER height="20" image="list.header"/>
  <COLUMN width="120"/>
  <ELEMENT type="LCTYPE_TEXT" caption="IDS_NAME" imageIndex="0" align="LCA_LEFT|LCA_VCENTER" hmargin="4" vmargin="0" cx="120" cy="20"/>
  <FONT name="Tahoma" size="9" bold="true"/>
  <BG image="list.cell" frame="false" color="silver"/>
  <COLORS text="navy"/>
  <COLUMN width="80"/>
  <ELEMENT type="LCTYPE_TEXT" caption="IDS_TEAM" cx="80" cy="20"/>
  <LISTITEM height="20" image="list.row" select="true" data="1"/>
  <ELEMENT type="LCTYPE_IMAGE" imageIndex="2" cx="120" cy="20"/>
  <ELEMENT type="LCTYPE_COMBOBOX" cx="80" cy="20"/>
  <IMAGE bkimage="combo.back" dropimage="combo.drop"/>
  <ITEM name="Red" height="18" select="true" data="red"/>
  <DROPSIZE cx="80" cy="100"/>
  <ITEMSIZE cx="80" cy="18"/>
  <LIMITTEXT value="16"/>
</CONTROL>
)";

// FONT belongs to the TEXT or LINK item before it; TEXT, IMAGE, NUMBER and
// TARGET are taken only by the kinds of item that have them.
constexpr std::string_view kFormatDrawExample =
    R"(<CONTROL type="CTRL_TYPE_FORMATDRAW" name="News" style="WS_CHILD|WS_VISIBLE" exstyle="WS_EX_TRANSPARENT" align="HALIGN_CENTER" caption="IDS_NEWS" tooltip="IDS_NEWS_TIP" customwnd="NewsView" sound="click">
  <COORD x="10" y="10" cx="10#" cy="40"/>
  <BG image="news.bg" frame="false" icon="news.icon" region="false" bkmode="TRANSPARENT" buffer="news.buffer" alphablend="0" bufferx="0" buffery="0" color="black"/>
  <COLORS text="white" hover="yellow"/>
  <COMMAND msg="WM_LBUTTONDOWN" notify="NM_CLICK" name="News" module="" action="Lobby" method="OnNews"/>
  <LINEINFO gap="2"/>
  <MARGININFO left="4" top="2"/>
  <ITEM type="TEXT" yoffset="0"/>
  <TEXT name="Welcome " textcolor="white" hovercolor="yellow" bkcolor="black" bkmode="TRANSPARENT"/>
  <FONT name="Tahoma" size="10" bold="true" italic="false" underline="false" strikeout="false" quality="ANTIALIASED_QUALITY"/>
  <ITEM type="LINK" yoffset="0"/>
  <TEXT name="news" textcolor="aqua" hovercolor="yellow"/>
  <TARGET name="http://example.com/news"/>
  <ITEM type="IMAGE" yoffset="2"/>
  <IMAGE name="news.icons" index="1" count="4"/>
  <ITEM type="PICTURE"/>
  <IMAGE name="news.photo" grayscale="true" bkmode="OPAQUE"/>
  <ITEM type="NUMBER"/>
  <IMAGE name="news.digits" bkmode="TRANSPARENT" bkcolor="red" textcolor="white"/>
  <NUMBER name="42" gap="1"/>
  <ITEM type="LINKIMAGE"/>
  <IMAGE name="news.more"/>
  <TARGET name="More"/>
</CONTROL>
)";

// Strips leading and trailing bytes up to and including space, control characters among them: "
// CTRL_TYPE_EDIT\r\n" gives "CTRL_TYPE_EDIT".
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// Picks the value Example writes for an attribute: the attribute's own sample when it has one,
// otherwise a fixed value chosen by kind.
std::string SampleOf(const XmlSchemaScope& scope, const XmlSchemaAttribute& attribute)
{
    if (!attribute.sample.empty()) return std::string(attribute.sample);
    switch (attribute.kind) {
    case K::Text: return "text";
    case K::Literal: return "Text";
    case K::StringId: return "IDS_SAMPLE";
    case K::Image:
    case K::Buffer: return "sample.image";
    case K::Sound: return "sample.sound";
    case K::File: return "sample.xml";
    case K::Int: return "4";
    case K::Bool: return "true";
    case K::Color: return "#336699";
    case K::Coord: return "10";
    case K::Value: return "0";
    case K::Keyword:
    // Takes the text before the first '|', or all of it when there is none: "fadein|fadeout|..."
    // gives "fadein".
    case K::Words: return std::string(attribute.keywords.substr(0, attribute.keywords.find('|')));
    case K::Flags:
    case K::Constant:
        // The type attribute takes the scope's name, so each window type's example names its own
        // type.
        if (attribute.table == T::CtrlType) return std::string(scope.name);
        // Returns on the first entry of the table; an empty table yields an empty sample.
        for (const auto& entry : XmlType::Instance()->GetTable(attribute.table)) return std::string(entry.name);
        return {};
    }
    return {};
}

} // namespace

namespace XmlSchema {

const std::vector<XmlSchemaScope>& Sections()
{
    // Built once, on the first call; the order here is the order in which FindSection searches the
    // sections.
    static const std::vector<XmlSchemaScope> sections{
        Section("CONFIG_INFO", "Configuration values and the files to load.", {&kConfig, &kFile}),
        Section("STRINGTABLE_INFO", "Strings by id.", {&kStringTable}),
        Section("IMAGE_INFO", "Image names and their files.", {&kImage, &kImageRect, &kImageRegion}),
        Section("SOUND_INFO", "Sound names and their files.", {&kSound}),
        Section("MENU_INFO", "Menus.", {&kMenu, &kMenuColors, &kMenuImageList, &kPopup, &kMenuItem}),
        Section("GUI_INFO", "Window definitions: CONTAINER and CONTROL trees (see the window types).",
                {&kContainer, &kControl}),
    };
    return sections;
}

const std::vector<XmlSchemaScope>& WindowTypes()
{
    // Built once, on the first call; the GUI_INFO example nests each type's example in this order.
    static const std::vector<XmlSchemaScope> types{
        Container("CTRL_TYPE_NORMAL", kContainer, "A skinned window of its own class."),
        Container("CTRL_TYPE_DIALOG", kDialog, "A dialog, modal or modeless."),
        Control("CTRL_TYPE_LISTVIEW", "A list with header columns, rows and cells of several kinds.",
                {&kListImageList, &kListView, &kHeader, &kColumn, &kListItem, &kListElement, &kItemSize, &kScroll,
                 &kComboImage, &kComboItem, &kDropSize, &kLimitText},
                kListExample),
        Control("CTRL_TYPE_RICHEDIT", "A rich edit box filled with text, RTF, images and links.",
                {&kRichString, &kRichRtf, &kRichImage, &kRichLink, &kLimitText, &kIme, &kScroll}),
        Control("CTRL_TYPE_COMBOBOX", "A skinned combo box.",
                {&kComboImage, &kComboItem, &kDropSize, &kItemSize, &kLimitText, &kScroll}),
        Control("CTRL_TYPE_EDIT", "A skinned edit box.", {&kEditString, &kLimitText, &kIme, &kScroll}),
        Control("CTRL_TYPE_GROUP", "A group box.", {}),
        Control("CTRL_TYPE_TEXT", "Static text.", {}),
        Control("CTRL_TYPE_LINK", "A text link; its colour under the mouse is COLORS hover.", {}),
        Control("CTRL_TYPE_BUTTON", "An image button, optionally a toggle.", {&kToggle, &kItemData, &kButtonToolTip}),
        Control("CTRL_TYPE_CHECK",
                "An image check box: BS_AUTOCHECKBOX is added to the style, unless the style declares BS_3STATE or "
                "BS_AUTO3STATE, which is kept (a three-state box steps unchecked, checked, indeterminate; "
                "indeterminate answers BM_GETCHECK 2).",
                {&kButtonToolTip}),
        Control("CTRL_TYPE_RADIO", "An image radio button that can show a tab page.", {&kTab, &kButtonToolTip}),
        Control("CTRL_TYPE_AVATAR", "Layered pictures.", {&kLinkTarget, &kLayer}),
        Control("CTRL_TYPE_PICTURE", "A picture, animated when its image has cells.", {&kLinkTarget, &kDrawMode}),
        Control("CTRL_TYPE_TICKER", "Scrolling messages.",
                {&kTickerScroll, &kTickerMargin, &kExpandDelta, &kTickerButtons, &kTickerMessage}),
        Control("CTRL_TYPE_SELCOLOR", "A colour selector.", {&kColorEntity, &kInitColor, &kLangText}),
        Control("CTRL_TYPE_SCROLL", "A skinned scroll bar.", {&kScroll}),
        Control("CTRL_TYPE_TOOLTIP", "A tooltip window that buttons show.", {&kTrack, &kDropShadow}),
        Control("CTRL_TYPE_WEB", "An embedded browser.", {&kScroll, &kNavigate, &kLoading}),
        Control("CTRL_TYPE_FORMATDRAW",
                "Mixed text, links, images and numbers in one flow. FONT applies to the TEXT or LINK item before it; "
                "the control itself takes no FONT.",
                {&kLineInfo, &kMarginInfo, &kFormatItem, &kFormatText, &kFormatImage, &kFormatNumber, &kFormatTarget},
                kFormatDrawExample),
        Control("CTRL_TYPE_TEXTDRAW", "Text drawn from a character image strip; the caption is the text.",
                {&kLinkTarget, &kDrawMode, &kTextTile, &kPosition, &kTextAlign}),
        Control("CTRL_TYPE_NUMBERDRAW", "A number drawn from a digit image strip; the caption is the number.",
                {&kLinkTarget, &kDrawMode, &kNumberTile, &kPosition, &kNumberAlign}),
        Control("CTRL_TYPE_PROGRESS", "A progress bar: BG buffer is the whole bar drawn behind (COLORS face3d fills it without one), BG image is "
                "tiled over the filled part; without a BG image the system draws the bar.",
                {&kProgressInfo}),
    };
    return types;
}

std::string_view TableTitle(XmlTypeTable table)
{
    static constexpr std::string_view kTitles[] = {
        "extended window styles", "window and control styles", "alignment", "control types", "list cell types",
        "list cell alignment", "text draw alignment", "number draw alignment", "ticker types", "draw types",
        "resize types", "general values", "window messages", "notification codes", "timer draw modes",
        "menu flags",
    };
    // Keeps the titles in step with the table enum: adding a table without a title fails to
    // compile.
    static_assert(std::size(kTitles) == static_cast<size_t>(T::Count));
    // Titles are indexed by the enum's order; Count yields an empty view.
    return table == T::Count ? std::string_view() : kTitles[static_cast<int>(table)];
}

// Section names are compared with SameLetters, unlike the exact comparison used by FindWindowType
// and FindAttribute.
const XmlSchemaScope* FindSection(std::string_view name)
{
    for (const XmlSchemaScope& scope : Sections()) {
        // Both names are copied into strings because SameLetters takes C strings, and a
        // string_view need not end in a terminator.
        if (XmlElement::SameLetters(std::string(scope.name).c_str(), std::string(name).c_str())) return &scope;
    }
    return nullptr;
}

// Null text finds nothing. Surrounding whitespace is trimmed, but the rest must match exactly,
// case included.
const XmlSchemaScope* FindWindowType(const char* typeText)
{
    if (!typeText) return nullptr;
    const std::string_view name = Trim(typeText);
    for (const XmlSchemaScope& scope : WindowTypes()) {
        if (scope.name == name) return &scope;
    }
    return nullptr;
}

// Returns the first match in the scope's order, so where two elements share a tag, the one listed
// earlier is found.
const XmlSchemaElement* FindElement(const XmlSchemaScope& scope, std::string_view name)
{
    const std::string wanted(name);
    for (const XmlSchemaElement* element : scope.elements) {
        if (XmlElement::SameLetters(std::string(element->name).c_str(), wanted.c_str())) return element;
    }
    return nullptr;
}

// Attribute names are matched exactly; the result is null when the element has no attribute of
// that name.
const XmlSchemaAttribute* FindAttribute(const XmlSchemaElement& element, std::string_view name)
{
    const auto found = std::find_if(element.attributes.begin(), element.attributes.end(),
                                    [name](const XmlSchemaAttribute& attribute) { return attribute.name == name; });
    return found == element.attributes.end() ? nullptr : &*found;
}

// Produces the scope's sample XML with every line indented by indent spaces; nested window types
// go two spaces deeper.
std::string Example(const XmlSchemaScope& scope, int indent)
{
    const std::string pad(static_cast<size_t>(indent), ' ');
    std::string text;
    // A hand-written example is used as it stands, only re-indented line by line.
    if (!scope.example.empty()) {
        for (std::string_view rest = scope.example; !rest.empty();) {
            const size_t end = rest.find('\n');
            text += pad + std::string(rest.substr(0, end)) + "\n";
            // A last line without a newline still gets one. The examples here end in a newline, so
            // no empty line is added.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        return text;
    }
    auto attributes = [&](const XmlSchemaElement& element) {
        std::string line;
        for (const XmlSchemaAttribute& attribute : element.attributes) {
            line += " " + std::string(attribute.name) + "=\"" + SampleOf(scope, attribute) + "\"";
        }
        return line;
    };
    // Window scopes open with their first element's tag and attributes; sections open with the
    // bare scope name.
    const bool window = scope.kind != XmlSchemaScopeKind::Section;
    const std::string outer(window ? scope.elements.front()->name : scope.name);
    text += pad + "<" + outer + (window ? attributes(*scope.elements.front()) : std::string()) + ">\n";
    // GUI_INFO writes none of its own elements; instead, each window type's example follows in
    // turn.
    if (scope.name == "GUI_INFO") {
        for (const XmlSchemaScope& type : WindowTypes()) text += Example(type, indent + 2);
    } else {
        for (const XmlSchemaElement* element : scope.elements) {
            // The first element already opened the example, so it is not written again inside.
            if (window && element == scope.elements.front()) continue;
            text += pad + "  <" + std::string(element->name) + attributes(*element) + "/>\n";
        }
    }
    text += pad + "</" + outer + ">\n";
    return text;
}

} // namespace XmlSchema
