/*
 * Sets up a plain picture box and defines the picture-box script operations, one of which other
 * picture-box controls reuse.
 */
#include "ui/XmlPicture.h"

int XmlPicture::OnCreated()
{
    SetupPicture();
    SetupBuffer();
    return 1;
}

// Script operations ------------------------------------------------------------

namespace {

bool SetToolTip(CKelPictureBox& box, XmlControlCall& call)
{
    box.SetToolTipText(call.Text(XmlControlArg::kText));
    return true;
}

bool SetImage(CKelPictureBox& box, XmlControlCall& call)
{
    CKelPtr<CKelImage> image;
    // The box's own ready message is passed so that a remote image can tell the box when it
    // arrives; a failed argument leaves the old image in place.
    if (!XmlControlOps::ImageArg(call, box.GetSafeHwnd(), CKelPictureBox::WM_IMAGE_READY, image)) return false;
    box.SetImage(std::move(image));
    return true;
}

const XmlControlOp kPictureOps[] = {
    XmlOp<SetImage>("SetImage"),
    XmlOp<SetToolTip>("SetToolTip"),
};

} // namespace

// Lets controls built on other picture-box types, such as the number draw, offer this same tooltip
// operation.
bool XmlPictureBoxSetToolTip(XmlWnd& control, XmlControlCall& call)
{
    return XmlOpOf<CKelPictureBox, SetToolTip>(control, call);
}

XmlControlOpList XmlPicture::ScriptOps()
{
    return XmlOps(kPictureOps);
}
