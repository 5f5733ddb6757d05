#include "ui/XmlWeb.h"

#include "ui/XmlResolve.h"
#include "ui/XmlScroll.h"

int XmlWeb::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlWebControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateClient(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlWeb::OnCreated()
{
    const XmlWebControlProperty& property = Prop();
    const HWND hwnd = GetSafeHwnd();
    // The bars are made when first shown: their remote images tell this window.
    Setup(property.GetColors(), XmlScrollSkin(property.scroll.vertical, hwnd),
          XmlScrollSkin(property.scroll.horizontal, hwnd));
    SetImages(XmlResolve::Image(property.GetBgImage(), hwnd, WM_IMAGE_READY),
              property.GetBuffer().empty() ? CKelPtr<CKelImage>() : BufferImage(),
              XmlResolve::Image(property.loadingImage, hwnd, WM_IMAGE_READY));
    if (!property.url.empty()) NavigateLater(property.url);
    return 1;
}
