/*
 * Builds a scroll bar skin from the image names and sizes a SCROLL element gave, resolving each
 * image through XmlResolve::Image.
 */
#include "ui/XmlScroll.h"

#include "ui/XmlResolve.h"

CKelScrollSkin XmlScrollSkin(const _st_XMLSCROLLSKIN& skin, HWND bar)
{
    const auto image = [bar](const std::string& name) {
        // Without a bar there is no window to tell, so 0 is passed as the ready message.
        return XmlResolve::Image(name, bar, bar ? CKelScrollBar::WM_IMAGE_READY : 0);
    };
    CKelScrollSkin made;
    made.background = image(skin.backImage);
    made.firstArrow.SetImage(image(skin.upImage));
    made.secondArrow.SetImage(image(skin.downImage));
    made.thumbStart = image(skin.thumbTopImage);
    made.thumbMiddle = image(skin.thumbGripImage);
    made.thumbEnd = image(skin.thumbBottomImage);
    // btnSize becomes the arrow length, scrollSize the thickness, and pixThumbSize the fixed thumb
    // length.
    made.arrowLength = skin.btnSize;
    made.fixedThumbLength = skin.pixThumbSize;
    made.minThumbLength = skin.minThumbSize;
    made.thickness = skin.scrollSize;
    return made;
}
