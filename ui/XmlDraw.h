#pragma once
#include "action/KelPtr.h"
#include "action/KelSingleton.h"

#include <windows.h>

#include <string>

class CKelImage;
class XmlContainerProperty;

// Paints what the two container windows share: the background (buffer image,
// colour, background image, resize grip) and the title (icon and text).
class XmlDraw : public CKelSingleton<XmlDraw> {
public:
    void DrawBackground(HDC hdc, HWND hwnd, const RECT& rect, const XmlContainerProperty& property,
                        CKelImage* buffer, CKelImage* background, CKelImage* grip) const;
    void DrawTitle(HDC hdc, HWND hwnd, const std::string& text, const XmlContainerProperty& property,
                   CKelImage* icon) const;

    // The resize grip rectangle in the window's client area.
    static RECT GripRect(HWND hwnd, const XmlContainerProperty& property);
};
