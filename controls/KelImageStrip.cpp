/*
 * Treats the image as four equal frames side by side and draws the frame for a state at its own
 * size. A missing or unloaded image gives an empty frame, and Draw then returns FALSE before it
 * touches the image.
 */
#include "controls/KelImageStrip.h"

SIZE CKelImageStrip::FrameSize() const
{
    if (!image_ || !image_->EnsureLoaded()) return SIZE{};
    return SIZE{image_->Width() / kStateCount, image_->Height()};
}

RECT CKelImageStrip::Frame(State state) const
{
    const SIZE size = FrameSize();
    // An out-of-range state falls back to the normal frame; e.g. in a 200-pixel-wide image
    // kPressed starts at x 100.
    const int index = state >= kNormal && state < kStateCount ? state : kNormal;
    const LONG left = size.cx * index;
    return RECT{left, 0, left + size.cx, size.cy};
}

BOOL CKelImageStrip::Draw(HDC dc, int x, int y, State state) const
{
    const RECT frame = Frame(state);
    const INT cx = frame.right - frame.left;
    const INT cy = frame.bottom - frame.top;
    if (!dc || cx <= 0 || cy <= 0) return FALSE;
    return image_->DrawStretched(dc, Gdiplus::Rect(x, y, cx, cy), Gdiplus::Rect(frame.left, frame.top, cx, cy));
}
