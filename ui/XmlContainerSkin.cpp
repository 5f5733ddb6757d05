#include "ui/XmlContainerSkin.h"

#include "ui/XmlContainer.h"
#include "ui/XmlDraw.h"
#include "wnd/KelDC.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlStringTSystem.h"

CKelPtr<CKelImage> LoadRegistryImage(const std::string& name)
{
    if (name.empty()) return {};
    const std::string file = XmlImageSystem::Instance()->FindImageFile(name.c_str());
    return file.empty() ? CKelPtr<CKelImage>() : LoadImage(file.c_str());
}

void XmlContainerSkin::Load(const XmlContainerProperty& property)
{
    background_ = LoadRegistryImage(property.GetBgImage());
    grip_ = LoadRegistryImage(property.resizeImage);
    titleIcon_ = LoadRegistryImage(property.titleIcon);
    titleText_ = property.titleText.empty() ? std::string()
                                            : XmlStringTSystem::Instance()->FindString(property.titleText.c_str());
}

void XmlContainerSkin::Paint(HWND hwnd, const XmlContainerProperty& property, CKelImage* buffer) const
{
    CKelPaintDC dc(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    const XmlDraw& draw = XmlDraw::Instance();
    draw.DrawBackground(dc.Get(), hwnd, client, property, buffer, background_.Get(), grip_.Get());
    draw.DrawTitle(dc.Get(), hwnd, titleText_, property, titleIcon_.Get());
}

LRESULT XmlContainerSkin::HitTest(HWND hwnd, const XmlContainerProperty& property, LPARAM point, LRESULT hit)
{
    if (!property.hit || IsZoomed(hwnd)) return hit;
    const RECT& caption = property.captionRect;
    if (IsRectEmpty(&caption)) return HTCAPTION;
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ScreenToClient(hwnd, &at);
    return PtInRect(&caption, at) ? HTCAPTION : hit;
}

void XmlContainerSkin::SetIcons(HWND hwnd, const XmlContainerProperty& property)
{
    if (property.GetIcon().empty()) return;
    const std::string file = XmlImageSystem::Instance()->FindImageFile(property.GetIcon().c_str());
    const char* path = file.empty() ? property.GetIcon().c_str() : file.c_str();
    const auto load = [path](int cx, int cy) {
        return reinterpret_cast<LPARAM>(LoadImageA(nullptr, path, IMAGE_ICON, cx, cy, LR_LOADFROMFILE | LR_SHARED));
    };
    if (const LPARAM big = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON))) {
        SendMessageA(hwnd, WM_SETICON, ICON_BIG, big);
    }
    if (const LPARAM small = load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))) {
        SendMessageA(hwnd, WM_SETICON, ICON_SMALL, small);
    }
}

std::string XmlContainerSkin::Caption(const XmlContainerProperty& property)
{
    return property.GetCaption().empty() ? std::string()
                                         : XmlStringTSystem::Instance()->FindString(property.GetCaption().c_str());
}

void XmlContainerSkin::SetTitleText(HWND hwnd, std::string text)
{
    titleText_ = std::move(text);
    if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
}
