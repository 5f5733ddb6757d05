#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "services/KelColorSet.h"

#include <span>

class CKelImage;

// The module's GDI drawing operations. Each leaves the device context as it
// found it; opacity runs from 0 to 255 (opaque); the key is the colour left out.

// The format of a 32-bit top-down DIB of width x height (rows from the top,
// a DWORD per pixel, 0x00RRGGBB).
BITMAPINFO TopDownDibInfo(int width, int height);

// The image drawn over the key colour into a 24-bit top-down DIB, for keyed
// blits: TransparentBlt compares whole pixels, and the opaque alpha byte of a
// 32-bit copy never matches the key (measured under Wine), so transparent
// pixels would be drawn in the key colour. Null when the image has no pixels.
HBITMAP KeyedCopy(CKelImage& image, COLORREF key);

// srcRect null: the whole bitmap.
BOOL DrawOpaque(HDC hdc, HBITMAP bitmap, int x, int y, const RECT* srcRect, BYTE opacity = 255);
BOOL DrawTransparent(HDC hdc, HBITMAP bitmap, int x, int y, const RECT* srcRect, COLORREF key, BYTE opacity = 255);
// The transparent copy built from a mask, without TransparentBlt.
BOOL DrawMasked(HDC hdc, HBITMAP bitmap, int x, int y, const RECT* srcRect, COLORREF key, BYTE opacity = 255);

// A monochrome mask, white where the bitmap has the key colour; those pixels
// of the bitmap itself turn black, so the bitmap can be ORed over the mask.
HBITMAP CreateMask(HBITMAP bitmap, COLORREF key);
// A screen-compatible copy of srcRect (the whole bitmap when null).
HBITMAP CopyBitmap(HBITMAP bitmap, const RECT* srcRect = nullptr);
// Copies rect of source into the same rect of dest.
BOOL CopyBitmapArea(HBITMAP dest, HBITMAP source, const RECT& rect);
// A bitmap compatible with hdc (the screen when null), filled when a colour is given.
HBITMAP CreateFilledBitmap(HDC hdc, int width, int height, const COLORREF* colour = nullptr);
// The image over the key colour, drawn transparently onto the background colour.
HBITMAP ComposeOnColour(Gdiplus::Bitmap& image, COLORREF background, COLORREF key, const RECT* srcRect = nullptr);

// A frame from a bitmap cut into 3 x 3 equal cells: edges and centre tiled,
// corners last.
void DrawNineGrid(HDC hdc, const RECT& rect, HBITMAP bitmap);
// The same with the nine cells given as image rectangles, in the order centre,
// top, bottom, left, right, top-left, top-right, bottom-right, bottom-left.
// Cells sit at their own coordinates, offset by the rectangle's top-left.
BOOL DrawNineCellFrame(HDC hdc, const RECT& rect, std::span<const RECT> cells, HBITMAP bitmap);
// The nine cells when cells holds exactly nine, else (none or another count)
// the equal grid.
void DrawImageFrame(HDC hdc, const RECT& rect, std::span<const RECT> cells, CKelImage& image);

// The region of the pixels that differ from the key (keepOthers) or equal it;
// null when no pixel qualifies.
HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF key, BOOL keepOthers = TRUE);

// Pixels of frame that the window styles imply.
int FrameWidth(DWORD style, DWORD exStyle);

// A one-pixel box: top and left in the first colour, bottom and right in the second.
void DrawBox(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);

// The frame the window styles imply (FrameWidth rings), drawn inside rect with
// the first five colours of the set: dark-shadow rings, then the client edge,
// static edge or modal frame outlines from the inside out.
void DrawStyleFrame(HDC hdc, const RECT& rect, DWORD style, DWORD exStyle, const CKelColorSet& colors);

// The image repeated over rect from its top-left corner, cut at the far edges.
void TileImage(HDC hdc, const RECT& rect, CKelImage& image);

// The one grey look of pictures, list cells and avatars: saturation 0 with
// the luminance weights of linear RGB (0.3086, 0.6094, 0.0820).
Gdiplus::ColorMatrix GreyMatrix();
