#pragma once
#include "action/KelPtr.h"
#include "controls/KelCursor.h"
#include "services/KelImage.h"

#include <windows.h>

#include <string>

class XmlContainerProperty;

// What the normal window and the dialog keep for their look: title text,
// background, grip and title icon images; their painting, caption dragging
// and window icons.
class XmlContainerSkin {
public:
    // Images through the image registry, title text through the string tables.
    void Load(const XmlContainerProperty& property);
    // Background and title of the client area, on into when given (a
    // WM_PRINTCLIENT DC: controls ask for the pixels under them), else painted.
    void Paint(HWND hwnd, const XmlContainerProperty& property, CKelImage* buffer, HDC into = nullptr) const;
    // HTCAPTION inside the caption rectangle (anywhere when it is empty) when
    // the window may be dragged; the default answer otherwise.
    static LRESULT HitTest(HWND hwnd, const XmlContainerProperty& property, LPARAM point, LRESULT hit);
    // The BG icon, large and small.
    static void SetIcons(HWND hwnd, const XmlContainerProperty& property);
    // The caption through the string tables.
    static std::string Caption(const XmlContainerProperty& property);

    // The resize grip's share of mouse messages and WM_SETCURSOR; true when
    // the message is consumed (a cursor was shown), else default handling follows.
    bool OnMouseMessage(HWND hwnd, const XmlContainerProperty& property, UINT msg, LPARAM lparam);
    // Null restores the arrow.
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }

    void SetTitleText(HWND hwnd, std::string text);
    const std::string& GetTitleText() const { return titleText_; }
    void SetBackground(CKelPtr<CKelImage> image) { background_ = std::move(image); }

private:
    void OnMouseMove(HWND hwnd, const XmlContainerProperty& property, LPARAM point);
    void OnButtonDown(HWND hwnd, const XmlContainerProperty& property, LPARAM point);
    void OnButtonUp(HWND hwnd, const XmlContainerProperty& property, LPARAM point);

    std::string titleText_;
    CKelPtr<CKelImage> background_;
    CKelPtr<CKelImage> grip_;
    CKelPtr<CKelImage> titleIcon_;
    bool resizing_ = false;
    POINT startPoint_{};
    RECT startRect_{};
    DWORD resizeMode_ = 0;
    HCURSOR cursor_ = nullptr;
    HCURSOR sizeCursor_ = KelSystemCursor(IDC_SIZENS);
};
