#include "ui/XmlAvatar.h"

#include "ui/XmlResolve.h"

#include <cstdlib>

int XmlAvatar::Create(HWND parent)
{
    return CreateChild(parent, [this](const XmlAvatarControlProperty& property, const RECT& rect, HWND parentWnd,
                                      UINT id) {
        return CreateBox(property.GetCreateStyle(), property.GetExStyle(), rect, parentWnd, id);
    });
}

int XmlAvatar::OnCreated()
{
    const XmlAvatarControlProperty& property = Prop();
    std::vector<Layer> layers;
    // A registered image name gives its file; anything else is a path or URL.
    for (const _st_LAYERINFO& layer : property.layers) layers.push_back({layer.id, 0, XmlResolve::ImageFile(layer.url)});
    const std::string sound = XmlResolve::SoundFile(property.GetSound());
    // Clickable when something is meant to happen on a click.
    const bool clickable = !property.linkTarget.empty() || !sound.empty() || (property.GetStyle() & SS_NOTIFY);
    Setup(layers, XmlResolve::Image(property.GetBgImage(), GetSafeHwnd(), WM_IMAGE_READY),
          XmlResolve::Text(property.GetToolTip()), sound, false, clickable, property.GetColors());
    if (!property.GetBuffer().empty()) SetBackground(BufferImage());
    return 1;
}

// Script operations ------------------------------------------------------------

namespace {

// "layers": the URL or image name of each layer, named by its slot.
bool SetLayers(CKelAvatarBox& box, XmlControlCall& call)
{
    std::vector<CKelAvatarBox::Layer> layers;
    for (const auto& [name, url] : call.Arg(XmlControlArg::kLayers).GetChildren()) {
        char* end = nullptr;
        const long part = std::strtol(name.c_str(), &end, 10);
        if (name.empty() || *end || part < 0 || part >= CKelAvatarDraw::kLayerCount) return false;
        layers.push_back({static_cast<int>(part), 0, XmlResolve::ImageFile(url->AsString())});
    }
    box.SetLayers(layers);
    return true;
}

const XmlControlOp kAvatarOps[] = {
    XmlOp<SetLayers>("SetLayers"),
};

} // namespace

XmlControlOpList XmlAvatar::ScriptOps()
{
    return XmlOps(kAvatarOps);
}
