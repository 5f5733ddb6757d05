#pragma once
#include "action/KelFont.h"
#include "action/KelGdiHandle.h"
#include "action/KelPtr.h"
#include "action/KelVariant.h"
#include "controls/KelNumberDraw.h"
#include "services/KelImage.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One clickable area of the view: the item's table inside the content and
// where one of its pieces went.
struct LINKFMTINFO {
    CKelVariant* item = nullptr;
    RECT rect{};
};

// Rich content a script builds as one table, flowed left to right and
// wrapped at the right edge: texts, links, image cells, pictures, link
// images and image-font numbers. The layout is worked out once per content,
// size or arrived image and kept; painting and hit testing only read it, so
// a repaint for a hover costs no measuring.
class CKelFormatDraw {
public:
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    // A line of text is measured in runs of at most this many bytes; a longer
    // line goes on in the next run, on the same line when there is room.
    static constexpr size_t kMaxRunBytes = 1023;

    enum class Kind { Text, Link, LinkImage, Image, Picture, LinkPicture, Number };

    // One laid-out piece: a piece of a text line, or an item's image.
    struct Piece {
        int item = 0;       // index into Items()
        RECT box{};         // where it goes, in client coordinates
        size_t offset = 0;  // text pieces: bytes of the item's text
        size_t length = 0;
    };

    // An item as the layout read it from its table.
    struct Item {
        CKelVariant* table = nullptr;
        Kind kind = Kind::Text;
        bool visible = true;
        bool hcenter = false;
        std::string text;
        CKelPtr<CKelFont> font;
        CKelPtr<CKelFont> hoverFont;
        COLORREF textColour = 0;
        COLORREF hoverColour = 0;
        COLORREF bkColour = 0;
        int bkMode = 0;
        CKelPtr<CKelImage> image;
        CKelGdiHandle<HBITMAP> keyed;  // the image over the colour key, for keyed blits
        RECT source{};                 // the cell of the image shown
        bool grayscale = false;
        std::unique_ptr<CKelNumberDraw> number;
    };

    CKelFormatDraw();
    ~CKelFormatDraw();
    CKelFormatDraw(const CKelFormatDraw&) = delete;
    CKelFormatDraw& operator=(const CKelFormatDraw&) = delete;

    // A deep copy of table without its "baseinfo", which gives the line gap,
    // margins, background image (remote ones tell window when they arrive)
    // and background colour.
    void SetContent(HWND window, const CKelVariant& table);
    // The content being shown; callers keep it alive across calls that may
    // replace it.
    const std::shared_ptr<CKelVariant>& Content() const { return content_; }
    void SetRect(const RECT& rect);
    const RECT& Rect() const { return rect_; }
    // Drops the layout and the links; the next paint lays out again.
    void ResetLinks();
    bool LinksRecorded() const { return laidOut_; }

    // Lays out when the layout is stale, then paints the pieces that meet
    // clip (all without one); hovered is the item table whose links show
    // their hover look (a hovered link without "hoverunderline" gets it, set
    // to 1).
    void Draw(HDC dc, CKelVariant* hovered = nullptr, const RECT* clip = nullptr);
    // Lays out with dc's measurements when the layout is stale.
    void Layout(HDC dc);
    // The item of the first recorded link holding point, or null.
    CKelVariant* HitTest(POINT point) const;

    const std::vector<Item>& Items() const { return items_; }
    const std::vector<Piece>& Pieces() const { return pieces_; }
    const std::vector<LINKFMTINFO>& Links() const { return links_; }
    // The text a text piece shows.
    std::string_view PieceText(const Piece& piece) const;

private:
    struct Pen;

    void LayItem(HDC dc, CKelVariant& table, Pen& pen);
    void LayText(HDC dc, Item& item, int yOffset, Pen& pen);
    void LayBox(Item& item, SIZE size, int yOffset, Pen& pen);
    void AddPiece(const Item& item, const RECT& box, size_t offset, size_t length);

    void DrawBackground(HDC dc) const;
    void DrawPiece(HDC dc, const Piece& piece, const CKelVariant* hovered) const;
    void DrawText(HDC dc, const Piece& piece, const Item& item, bool hovered) const;
    void DrawPicture(HDC dc, const Piece& piece, const Item& item) const;

    std::shared_ptr<CKelVariant> content_;
    CKelVariant baseInfo_;
    int lineGap_ = 0;
    POINT margin_{};
    bool hasBkColour_ = false;
    COLORREF bkColour_ = 0;
    CKelPtr<CKelImage> bkImage_;
    HWND window_ = nullptr;
    RECT rect_{};

    bool laidOut_ = false;
    std::vector<Item> items_;
    std::vector<Piece> pieces_;
    std::vector<LINKFMTINFO> links_;
};
