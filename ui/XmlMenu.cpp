#include "ui/XmlMenu.h"

#include "ui/XmlResolve.h"
#include "xml/XmlMenuSystem.h"

namespace {

// The MENU at the top of the node's tree; null for an unattached POPUP.
const XmlMenuContainer* RootMenu(const XmlMenuDescriptor& node)
{
    const XmlMenuDescriptor* top = &node;
    while (top->GetParent()) top = top->GetParent();
    return dynamic_cast<const XmlMenuContainer*>(top);
}

// The root's icon strip cut into cells; null when it names no usable image.
std::shared_ptr<const CKelMenuImages> LoadImages(const XmlMenuContainer& root)
{
    if (root.GetImage().empty()) return nullptr;
    const CKelPtr<CKelImage> image = XmlResolve::Image(root.GetImage());
    if (!image) return nullptr;
    const COLORREF mask = root.GetImageMaskColor();
    auto images = std::make_shared<const CKelMenuImages>(*image, root.GetImageWidth(), root.GetImageHeight(),
                                                         (mask & 0xFF000000) ? KEL_MENU_NO_MASK : mask);
    return images->Count() > 0 ? images : nullptr;
}

} // namespace

XmlMenu::XmlMenu(const XmlMenuDescriptor& descriptor, int depth) : descriptor_(descriptor), depth_(depth) {}

int XmlMenu::Build()
{
    if (dynamic_cast<const XmlMenuItemContainer*>(&descriptor_)) return 0;
    // A MENU too gives a popup menu: shown as a popup, a menu bar's own
    // items could be neither clicked nor chosen by key.
    if (!CreatePopupMenu()) return 0;

    CKelMenuSettings& settings = CKelMenuSettings::Get();
    const XmlMenuContainer* root = RootMenu(descriptor_);
    settings.colours = root ? root->GetColors() : XmlMenuContainer::DefaultColors();
    settings.look = !root || root->IsXPStyle() ? MENU_LOOK_XP : MENU_LOOK_CLASSIC;
    // Every build starts without icons: another menu's strip never shows here.
    SetImages(root ? XmlMenuSystem::Instance()->MenuImages(root, [root] { return LoadImages(*root); }) : nullptr);
    if (GetImages()) settings.imageSize = GetImages()->CellSize();
    return AddItems();
}

int XmlMenu::AddItems()
{
    if (descriptor_.GetChildren().size() > kMaxItems) return 0;
    for (const XmlMenuDescriptor* child : descriptor_.GetChildren()) {
        const auto* node = dynamic_cast<const XmlMenuPopupContainer*>(child);
        if (!node) return 0;
        const char* caption = node->GetCaption().c_str();
        if (dynamic_cast<const XmlMenuItemContainer*>(node)) {
            // Id 0 means the id generator ran out: the item would turn into a
            // separator nobody asked for.
            if (node->GetID() == 0 && !(node->GetFlags() & MF_SEPARATOR)) return 0;
            if (!AppendItem(caption, node->GetFlags(), node->GetID(), node->GetIconIndex())) return 0;
            continue;
        }
        std::unique_ptr<XmlMenu> sub = CreateSubMenu(*node);
        if (!sub || !AppendSubMenu(std::move(sub), caption, node->GetFlags(), node->GetIconIndex())) return 0;
    }
    return 1;
}

std::unique_ptr<XmlMenu> XmlMenu::CreateSubMenu(const XmlMenuDescriptor& popup)
{
    if (depth_ >= kMaxDepth) return nullptr;
    auto sub = std::make_unique<XmlMenu>(popup, depth_ + 1);
    sub->SetImages(GetImages());
    if (!sub->CreatePopupMenu() || !sub->AddItems()) return nullptr;
    return sub;
}
