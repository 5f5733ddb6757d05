/*
 * Turns a script-built content table into positioned pieces, then paints them and finds links
 * under a point. SetContent copies the table and reads its base settings. Layout reads items "0"
 * onward into Item records and places each with a Pen that flows left to right and wraps at the
 * right edge, recording pieces and link boxes. Draw lays out first when the layout is stale, then
 * paints the background and each piece. ResetLinks clears items, pieces and links together because
 * pieces index items and links point into the content.
 */
#include "controls/KelFormatDraw.h"

#include "action/KelString.h"
#include "controls/KelTextDrawString.h"
#include "services/KelDraw.h"
#include "wnd/KelDC.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Numbers from the content are held to this range, so sums of positions,
// sizes and gaps stay far inside int.
constexpr long long kValueLimit = 1 << 24;
// Pen coordinates are clamped to 2^28, so a pen value plus any clamped content value (at most
// 2^24) still stays below 2^31.
constexpr long long kPenLimit = 1 << 28;

// Clamps before narrowing, so Saturate(3000000000) gives 268435456 instead of a wrapped int.
int Saturate(long long value, long long limit = kPenLimit)
{
    return static_cast<int>(std::clamp(value, -limit, limit));
}

// Reading never creates a member: a missing one reads as empty.
const CKelVariant* Member(const CKelVariant& table, std::string_view name)
{
    return table.Find(name);
}

// Converts any variant to a 64-bit integer; a missing value or a failed conversion reads as 0, so
// a non-numeric string reads as 0.
long long Number(const CKelVariant* value)
{
    if (!value) return 0;
    VARIANT converted;
    VariantInit(&converted);
    // VariantChangeType takes a non-const source pointer, so the const is cast away for the call.
    auto* source = const_cast<VARIANTARG*>(static_cast<const VARIANTARG*>(value));
    if (FAILED(VariantChangeType(&converted, source, 0, VT_I8))) return 0;
    return converted.llVal;
}

int Int(const CKelVariant& table, std::string_view name)
{
    // A height of 1000000000 reads as 16777216.
    return Saturate(Number(Member(table, name)), kValueLimit);
}

COLORREF Colour(const CKelVariant& table, std::string_view name)
{
    // The cast keeps the low 32 bits of the number, so a negative value wraps instead of being
    // clamped.
    return static_cast<COLORREF>(Number(Member(table, name)));
}

std::string String(const CKelVariant* value)
{
    if (!value) return {};
    // AsString is called on a copy, so the conversion never touches the content table.
    CKelVariant copy(*value);
    return copy.AsString();
}

std::string String(const CKelVariant& table, std::string_view name) { return String(Member(table, name)); }

// Absent means visible; present, visible when non-zero.
bool Visible(const CKelVariant& table)
{
    const CKelVariant* visible = Member(table, "visible");
    return !visible || Number(visible) != 0;
}

// The font a "font" table describes; underline < 0 keeps the table's.
CKelPtr<CKelFont> FontOf(const CKelVariant* font, int underline = -1)
{
    const CKelVariant empty;
    const CKelVariant& table = font ? *font : empty;
    std::string face = String(table, "facename");
    // LOGFONT holds LF_FACESIZE (32) bytes with the terminator, so a 40-byte name is cut to 31
    // bytes.
    if (face.size() >= LF_FACESIZE) face.resize(LF_FACESIZE - 1);
    // Int clamps first, and then the cast keeps the low byte, so 256 reads as 0.
    const auto byte = [&table](std::string_view name) { return static_cast<BYTE>(Int(table, name)); };
    return CKelFont::Get(Int(table, "height"), Int(table, "weight"), byte("italic"),
                         underline < 0 ? byte("underline") : static_cast<BYTE>(underline), byte("strikeout"),
                         byte("quality"), face.c_str(), false);
}

// The longest prefix of text of at most limit bytes that ends between two
// characters; a lead byte at the very end stands alone, so the walk never
// reads past the text.
size_t CharBoundary(std::string_view text, size_t limit)
{
    // For a 1-byte char followed by a 2-byte char and a limit of 2, the walk stops at 1, because
    // the next boundary, 3, passes the limit.
    size_t at = 0;
    while (at < text.size()) {
        const size_t next = at + CKelTextDrawString::CharLength(text, at);
        if (next > limit) break;
        at = next;
    }
    return at;
}

// One measured stretch of a line: its byte count and pixel width in the selected font.
struct Run {
    size_t bytes = 0;
    int cx = 0;
    bool whole = false;  // every byte measured fits: the run limit ended it, not the edge
};

// Width of the first bytes bytes in dc's current font; if the call fails, the width stays 0.
Run Measure(HDC dc, std::string_view text, size_t bytes)
{
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(bytes), &size);
    return {bytes, static_cast<int>(size.cx), false};
}

// The characters of text that fit in room: one call measures the whole run
// (measuring prefix by prefix costs hundreds of times more).
Run Fit(HDC dc, std::string_view text, int room)
{
    // The run is capped at kMaxRunBytes and cut back to a character boundary, so a run never
    // splits a character.
    const size_t length = CharBoundary(text, std::min(text.size(), CKelFormatDraw::kMaxRunBytes));
    int fit = 0;
    SIZE size{};
    if (length == 0 ||
        !GetTextExtentExPointA(dc, text.data(), static_cast<int>(length), std::max(room, 0), &fit, nullptr, &size)) {
        // Empty text or a failed call gives an empty Run, which LayText treats as nothing fitting.
        return {};
    }
    // The whole run fits, so size.cx is already its width.
    if (fit >= static_cast<int>(length)) return {length, static_cast<int>(size.cx), true};
    // Only part fits: fit is cut back to a character boundary and measured again, because size
    // holds the whole run's width. For example, fit 6 landing inside a double-byte char gives 5
    // bytes.
    const size_t bytes = CharBoundary(text, static_cast<size_t>(std::max(fit, 0)));
    return bytes ? Measure(dc, text, bytes) : Run{};
}

// Writes the laid-out box into the item's own table under "display", creating the children if
// needed, so the script can read back where the item went.
void WriteDisplay(CKelVariant& table, const RECT& box)
{
    CKelVariant& display = table.Child("display");
    display.Child("left").SetInt(box.left);
    display.Child("top").SetInt(box.top);
    display.Child("right").SetInt(box.right);
    display.Child("bottom").SetInt(box.bottom);
}

bool IsLink(CKelFormatDraw::Kind kind)
{
    using Kind = CKelFormatDraw::Kind;
    // Only these kinds record link boxes in AddPiece.
    return kind == Kind::Link || kind == Kind::LinkImage || kind == Kind::LinkPicture;
}

// "type" is compared exactly: a lower-case type draws nothing.
bool KindOf(const std::string& type, CKelFormatDraw::Kind& kind)
{
    using Kind = CKelFormatDraw::Kind;
    static const struct {
        const char* name;
        Kind kind;
    } kKinds[] = {
        {"TEXT", Kind::Text},   {"LINK", Kind::Link},       {"LINKIMAGE", Kind::LinkImage},
        {"IMAGE", Kind::Image}, {"LINKPICTURE", Kind::LinkPicture}, {"PICTURE", Kind::Picture},
        {"NUMBER", Kind::Number},
    };
    for (const auto& entry : kKinds) {
        if (type == entry.name) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

} // namespace

// Where the next item goes.
struct CKelFormatDraw::Pen {
    // Next item's left edge; starts at lineStart and moves right by each item's width.
    int x = 0;
    int y = 0;
    // Where every line begins: the rect's left plus the left margin.
    int lineStart = 0;
    // The wrap edge: the rect's right, with no margin.
    int right = 0;
    int lineGap = 0;
    int lineHeight = 0;  // the tallest item on the line so far

    void NewLine()
    {
        x = lineStart;
        // For example, y 10, a tallest item of 16 and a gap of 2 put the next line at y 28.
        y = Saturate(static_cast<long long>(y) + lineHeight + lineGap);
        lineHeight = 0;
    }
    // Keeps the tallest height seen since the last NewLine.
    void Grow(long long height) { lineHeight = std::max(lineHeight, Saturate(height)); }
    void Advance(int width) { x = Saturate(static_cast<long long>(x) + width); }
    // A box of that size at the pen, moved down by yOffset.
    RECT Box(int yOffset, int cx, int cy) const
    {
        const int top = Saturate(static_cast<long long>(y) + yOffset);
        return {x, top, Saturate(static_cast<long long>(x) + cx), Saturate(static_cast<long long>(top) + cy)};
    }
    // Something wider than the room left still goes on a line of its own.
    bool Fits(int width) const { return static_cast<long long>(x) + width <= right || x <= lineStart; }
};

CKelFormatDraw::CKelFormatDraw() = default;
CKelFormatDraw::~CKelFormatDraw() = default;

void CKelFormatDraw::SetContent(HWND window, const CKelVariant& table)
{
    // The content is held by shared_ptr so Content() can hand callers a reference that outlives a
    // later SetContent.
    auto content = std::make_shared<CKelVariant>(table);
    const CKelVariant* base = Member(*content, "baseinfo");
    // base points into content, so baseinfo is copied out before the child is removed.
    baseInfo_ = base ? *base : CKelVariant();
    content->RemoveChild("baseinfo");

    window_ = window;
    lineGap_ = Int(baseInfo_, "linegap");
    margin_ = {Int(baseInfo_, "leftmargin"), Int(baseInfo_, "topmargin")};
    // Presence decides the fill, so a bkcolor of 0 (black) still fills the background.
    hasBkColour_ = Member(baseInfo_, "bkcolor") != nullptr;
    bkColour_ = Colour(baseInfo_, "bkcolor");
    const std::string bkImage = String(baseInfo_, "bkimage");
    bkImage_ = bkImage.empty() ? CKelPtr<CKelImage>() : LoadImage(bkImage.c_str(), window, WM_IMAGE_READY);
    content_ = std::move(content);
    // Items and links hold pointers into the old table, so the layout is dropped before anything
    // reads them.
    ResetLinks();
}

void CKelFormatDraw::SetRect(const RECT& rect)
{
    // An unchanged rect keeps the layout; any change forces a fresh one.
    if (EqualRect(&rect, &rect_)) return;
    rect_ = rect;
    ResetLinks();
}

void CKelFormatDraw::ResetLinks()
{
    laidOut_ = false;
    links_.clear();
    pieces_.clear();
    items_.clear();
}

std::string_view CKelFormatDraw::PieceText(const Piece& piece) const
{
    // piece.item indexes items_; offset and length are bytes of that item's text.
    return std::string_view(items_[static_cast<size_t>(piece.item)].text).substr(piece.offset, piece.length);
}

void CKelFormatDraw::Layout(HDC dc)
{
    // laidOut_ is set before the content check, so an empty view is not laid out again on every
    // paint.
    if (laidOut_) return;
    ResetLinks();
    laidOut_ = true;
    if (!content_) return;
    Pen pen;
    // Text and boxes start at the rect's top-left plus the margins.
    pen.lineStart = pen.x = Saturate(static_cast<long long>(rect_.left) + margin_.x);
    pen.y = Saturate(static_cast<long long>(rect_.top) + margin_.y);
    pen.right = rect_.right;
    pen.lineGap = lineGap_;
    // Items are named "0" up to the count less one; a missing name is skipped.
    const int count = content_->ChildCount();
    for (int i = 0; i < count; ++i) {
        // Only names below the child count are tried: children "0" and "2" give a count of 2, so
        // "2" is never laid out.
        if (CKelVariant* item = content_->Find(std::to_string(i))) LayItem(dc, *item, pen);
    }
}

void CKelFormatDraw::LayItem(HDC dc, CKelVariant& table, Pen& pen)
{
    Item item;
    // An unknown type returns before anything is recorded, so it takes no space.
    if (!KindOf(String(table, "type"), item.kind)) return;
    item.table = &table;
    item.visible = Visible(table);
    const int yOffset = Int(table, "yoffset");

    // An empty name, a failed load or an image that cannot load now all give null, and the image
    // kinds then drop the item.
    const auto loadImage = [this, &table]() {
        const std::string name = String(table, "image");
        if (name.empty()) return CKelPtr<CKelImage>();
        CKelPtr<CKelImage> image = LoadImage(name.c_str(), window_, WM_IMAGE_READY);
        return image && image->EnsureLoaded() ? image : CKelPtr<CKelImage>();
    };

    SIZE size{};
    switch (item.kind) {
    case Kind::Text:
    case Kind::Link: {
        item.text = String(table, "text");
        const CKelVariant* font = Member(table, "font");
        item.font = FontOf(font);
        item.textColour = Colour(table, "textcolor");
        item.bkColour = Colour(table, "bkcolor");
        item.bkMode = Int(table, "bkmode");
        if (item.kind == Kind::Text) {
            item.hcenter = Int(table, "hcenter") != 0;
        } else {
            // Hovered links are underlined unless the item says otherwise.
            const CKelVariant* underline = Member(table, "hoverunderline");
            item.hoverColour = Colour(table, "hovercolor");
            // hoverunderline present gives 0 or 1; absent gives 1. Either way the value is never
            // negative, so it always overrides the table's underline.
            item.hoverFont = FontOf(font, underline ? (Number(underline) != 0) : 1);
        }
        // The item is pushed first because AddPiece takes the last index of items_ as the piece's
        // item, and LayText works on that stored copy.
        items_.push_back(std::move(item));
        LayText(dc, items_.back(), yOffset, pen);
        return;
    }
    case Kind::Image: {
        item.image = loadImage();
        if (!item.image) return;
        // At least one cell, so the division never divides by zero.
        const int cells = std::max(Int(table, "count"), 1);
        const int index = Int(table, "index");
        // For an image 100 wide with count 4, cells are 25 wide, and index 2 shows source 50..75.
        size = {item.image->Width() / cells, item.image->Height()};
        // An index outside the strip keeps its place and shows nothing.
        if (index >= 0 && index < cells) item.source = {size.cx * index, 0, size.cx * (index + 1), size.cy};
        item.keyed.Reset(KeyedCopy(*item.image, CKelImage::kColourKey));
        break;
    }
    case Kind::Picture:
    case Kind::LinkPicture:
        item.image = loadImage();
        if (!item.image) return;
        size = {item.image->Width(), item.image->Height()};
        item.source = {0, 0, size.cx, size.cy};
        item.grayscale = Int(table, "grayscale") != 0;
        item.bkMode = Int(table, "bkmode");
        // A keyed copy is made only for a non-grey transparent picture; otherwise DrawPicture uses
        // the image itself.
        if (!item.grayscale && item.bkMode == TRANSPARENT) {
            item.keyed.Reset(KeyedCopy(*item.image, CKelImage::kColourKey));
        }
        break;
    case Kind::LinkImage:
        // Two frames side by side: normal, hover.
        item.image = loadImage();
        if (!item.image) return;
        // The box is one frame wide; source starts on the left (normal) frame, and DrawPiece
        // shifts it for hover.
        size = {item.image->Width() / 2, item.image->Height()};
        item.source = {0, 0, size.cx, size.cy};
        item.keyed.Reset(KeyedCopy(*item.image, CKelImage::kColourKey));
        break;
    case Kind::Number:
        item.number = std::make_unique<CKelNumberDraw>();
        item.number->Set(loadImage(), Int(table, "gap"));
        item.text = String(table, "number");
        item.textColour = Colour(table, "textcolor");
        item.bkColour = Colour(table, "bkcolor");
        item.bkMode = Int(table, "bkmode");
        // The box size comes from the number drawer's measure of the number string.
        size = item.number->Measure(item.text);
        break;
    }
    // Pushed before LayBox for the same indexing reason as the text kinds.
    items_.push_back(std::move(item));
    LayBox(items_.back(), size, yOffset, pen);
}

void CKelFormatDraw::LayText(HDC dc, Item& item, int yOffset, Pen& pen)
{
    // The item's font is selected so the metrics and extents below are in the font the text is
    // drawn with.
    const CKelSelectObject font(dc, item.font ? item.font->Handle() : nullptr);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const int height = metrics.tmHeight;
    // The box is tmHeight tall, but the line grows by leading and yOffset too: tmHeight 16,
    // leading 2 and yOffset 3 give a line of 21 with the box at y+3.
    const long long lineHeight = static_cast<long long>(metrics.tmHeight) + metrics.tmExternalLeading + yOffset;
    const std::string_view text = KelWholeCharacters(item.text);

    size_t lineStart = 0;
    for (;;) {
        // Each '\n' ends a line; the text between feeds is wrapped separately.
        const size_t feed = text.find('\n', lineStart);
        const size_t end = feed == std::string_view::npos ? text.size() : feed;
        // An empty line still takes its height.
        if (lineStart == end) pen.Grow(lineHeight);
        for (size_t at = lineStart; at < end;) {
            const std::string_view rest = text.substr(at, end - at);
            // Room is what is left between the pen and the right edge.
            Run run = Fit(dc, rest, pen.right - pen.x);
            if (run.bytes == 0) {
                if (pen.x > pen.lineStart) {
                    // Wrap, then try the same rest again on the fresh line; at does not move.
                    pen.NewLine();
                    continue;
                }
                // Not even one character fits a whole line: it gets one anyway.
                run = Measure(dc, rest, CKelTextDrawString::CharLength(rest, 0));
            }
            AddPiece(item, pen.Box(yOffset, run.cx, height), at, run.bytes);
            pen.Advance(run.cx);
            pen.Grow(lineHeight);
            at += run.bytes;
            // A run cut by the edge wraps; a run cut only by kMaxRunBytes goes on at the same
            // line. For example, a 1500-byte line that fits goes on after its first 1023 bytes
            // without wrapping.
            if (at < end && !run.whole) pen.NewLine();
        }
        if (feed == std::string_view::npos) break;
        // Each feed starts a new line, and the next line begins just past it.
        pen.NewLine();
        lineStart = feed + 1;
    }
}

void CKelFormatDraw::LayBox(Item& item, SIZE size, int yOffset, Pen& pen)
{
    // Boxes wrap whole; they are never split.
    if (!pen.Fits(size.cx)) pen.NewLine();
    const RECT box = pen.Box(yOffset, size.cx, size.cy);
    AddPiece(item, box, 0, 0);
    // Display boxes are written for pictures and for visible image cells, but not for link images
    // or numbers.
    if (item.kind == Kind::Picture || item.kind == Kind::LinkPicture || (item.kind == Kind::Image && item.visible)) {
        WriteDisplay(*item.table, box);
    }
    pen.Advance(size.cx);
    pen.Grow(static_cast<long long>(size.cy) + yOffset);
}

void CKelFormatDraw::AddPiece(const Item& item, const RECT& box, size_t offset, size_t length)
{
    // The index is the last item pushed, so every caller pushes the item first.
    pieces_.push_back({static_cast<int>(items_.size()) - 1, box, offset, length});
    // Every piece of a link is clickable, drawn or not.
    if (IsLink(item.kind)) links_.push_back({item.table, box});
}

CKelVariant* CKelFormatDraw::HitTest(POINT point) const
{
    // Boxes are checked in recording order, so the first of any overlapping boxes wins.
    for (const LINKFMTINFO& link : links_) {
        if (PtInRect(&link.rect, point)) return link.item;
    }
    return nullptr;
}

void CKelFormatDraw::Draw(HDC dc, CKelVariant* hovered, const RECT* clip)
{
    Layout(dc);
    // Hovering a link records the underline it is shown with.
    if (hovered && !Member(*hovered, "hoverunderline")) {
        const auto link = std::find_if(items_.begin(), items_.end(),
                                       [hovered](const Item& item) { return item.table == hovered; });
        // Written once into the content table, so later draws find hoverunderline already set.
        if (link != items_.end() && link->kind == Kind::Link) hovered->Child("hoverunderline").SetInt(1);
    }
    // Pieces change the font, colours and modes, so the DC is saved and restored around them.
    const int saved = SaveDC(dc);
    DrawBackground(dc);
    for (const Piece& piece : pieces_) {
        RECT common{};
        // Without a clip every piece paints; with one, only pieces whose box meets it.
        if (!clip || IntersectRect(&common, &piece.box, clip)) DrawPiece(dc, piece, hovered);
    }
    RestoreDC(dc, saved);
}

void CKelFormatDraw::DrawBackground(HDC dc) const
{
    // An image drawn at the rect's origin replaces the colour fill; if DrawAt fails, the colour is
    // used instead.
    if (bkImage_ && bkImage_->DrawAt(dc, rect_.left, rect_.top)) return;
    if (!hasBkColour_) return;
    const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(bkColour_));
    FillRect(dc, &rect_, brush.Get());
}

void CKelFormatDraw::DrawPiece(HDC dc, const Piece& piece, const CKelVariant* hovered) const
{
    const Item& item = items_[static_cast<size_t>(piece.item)];
    // An invisible item keeps its place and its link boxes but paints nothing.
    if (!item.visible) return;
    const bool hover = hovered && item.table == hovered;
    switch (item.kind) {
    case Kind::Text:
    case Kind::Link:
        DrawText(dc, piece, item, hover);
        break;
    case Kind::Image:
        // An index outside the strip left source empty, so nothing is drawn.
        if (!IsRectEmpty(&item.source)) {
            DrawTransparent(dc, item.keyed.Get(), piece.box.left, piece.box.top, &item.source, CKelImage::kColourKey);
        }
        break;
    case Kind::LinkImage: {
        RECT source = item.source;
        // Moves one frame right: a 20-wide frame 0..20 becomes 20..40, the hover frame.
        if (hover) OffsetRect(&source, source.right - source.left, 0);
        DrawTransparent(dc, item.keyed.Get(), piece.box.left, piece.box.top, &source, CKelImage::kColourKey);
        break;
    }
    case Kind::Picture:
    case Kind::LinkPicture:
        DrawPicture(dc, piece, item);
        break;
    case Kind::Number:
        item.number->Draw(dc, piece.box.left, piece.box.top, item.text, item.textColour, item.bkColour, item.bkMode);
        break;
    }
}

void CKelFormatDraw::DrawText(HDC dc, const Piece& piece, const Item& item, bool hovered) const
{
    // Only links get a hover font, so other items keep their own.
    const CKelPtr<CKelFont>& font = hovered && item.hoverFont ? item.hoverFont : item.font;
    const CKelSelectObject select(dc, font ? font->Handle() : nullptr);
    // Text items never change colour on hover.
    SetTextColor(dc, hovered && item.kind == Kind::Link ? item.hoverColour : item.textColour);
    SetBkColor(dc, item.bkColour);
    // Only an explicit opaque mode fills behind the text.
    SetBkMode(dc, item.bkMode == OPAQUE ? OPAQUE : TRANSPARENT);
    const int width = piece.box.right - piece.box.left;
    // Centres the piece between its box left and the rect's right: left 10, width 40 and right 200
    // give x 85.
    const int x = item.hcenter ? piece.box.left + (rect_.right - piece.box.left - width) / 2 : piece.box.left;
    const std::string_view text = PieceText(piece);
    TextOutA(dc, x, piece.box.top, text.data(), static_cast<int>(text.size()));
}

void CKelFormatDraw::DrawPicture(HDC dc, const Piece& piece, const Item& item) const
{
    const RECT& box = piece.box;
    // Grey pictures are drawn through a GDI+ colour matrix at 1:1, with the source rect the same
    // size as the box.
    if (item.grayscale) {
        Gdiplus::ColorMatrix matrix = GreyMatrix();
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&matrix);
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        item.image->DrawStretched(dc, Gdiplus::Rect(box.left, box.top, width, height),
                                  Gdiplus::Rect(0, 0, width, height), Gdiplus::UnitPixel, &attributes);
    } else if (item.keyed) {
        DrawTransparent(dc, item.keyed.Get(), box.left, box.top, &item.source, CKelImage::kColourKey);
    } else {
        item.image->DrawAt(dc, box.left, box.top);
    }
}
