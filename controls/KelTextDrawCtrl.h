#pragma once
#include "controls/KelDrawText.h"
#include "controls/KelPictureBox.h"
#include "controls/KelTextDraw.h"

#include <string>
#include <utility>

// A picture box that draws one run of text with an image-font engine over its
// background and image: measured, placed by the alignment rule, inked in the
// colour set's text colour and, when OPAQUE, backed by its face3d colour.
// Every change repaints the box.
template <class Engine>
class CKelAlignedDrawCtrl : public CKelPictureBox {
public:
    const std::string& GetText() const { return text_; }
    void SetBkMode(int mode) { Change([&] { bkMode_ = mode; }); }
    void SetPosition(POINT position) { Change([&] { placement_.position = position; }); }
    void SetAlignment(DWORD flags, int xMargin, int yMargin)
    {
        Change([&] {
            placement_.flags = flags;
            placement_.margin = {xMargin, yMargin};
        });
    }
    // Where the text goes in the client area now.
    POINT TextOrigin() const
    {
        RECT client{};
        GetClientRect(GetSafeHwnd(), &client);
        return placement_.Place(client, engine_.Measure(text_));
    }

protected:
    // Runs change under the painting lock (the animation timer may paint from
    // another thread), then repaints.
    template <class F>
    void Change(F&& change)
    {
        {
            CKelLockGuard guard(PaintLock());
            change();
        }
        if (const HWND hwnd = GetSafeHwnd()) InvalidateRect(hwnd, nullptr, TRUE);
    }
    void SetTextNow(std::string text) { Change([&] { text_ = std::move(text); }); }
    Engine& GetEngine() { return engine_; }

    void DrawContent(HDC dc, const RECT& rect) override
    {
        if (text_.empty()) return;
        const POINT at = placement_.Place(rect, engine_.Measure(text_));
        const CKelColorSet& colors = GetColors();
        engine_.Draw(dc, at.x, at.y, text_, colors[UI_COLOR_TEXT], colors[UI_COLOR_FACE3D], bkMode_);
    }

private:
    std::string text_;
    Engine engine_;
    int bkMode_ = TRANSPARENT;
    CKelTextPlacement placement_;
};

// The window that shows one text in an image font.
class CKelTextDrawCtrl : public CKelAlignedDrawCtrl<CKelTextDraw> {
public:
    void SetText(std::string text) { SetTextNow(std::move(text)); }
    void SetStrip(CKelPtr<CKelImage> image, std::string glyphs, int gap);
    void SetCells(int half, int full);
};
