/*
 * Makes and places the real child windows of window elements. CreateChild asks the type's
 * MakeWindow for a hidden child, and the process-wide manager adopts it into a shared_ptr that
 * copies of the element share. The registry holds weak pointers, so it tracks children without
 * keeping them alive. Place moves and shows a child only when its rectangle fits wholly inside the
 * visible clip.
 */
#include "controls/KelListWindowElement.h"

#include "controls/KelButton.h"
#include "controls/KelComboBox.h"

#include <algorithm>

CKelWindowElementMgr& CKelWindowElementMgr::Instance()
{
    static CKelWindowElementMgr instance;
    return instance;
}

std::shared_ptr<CKelWindow> CKelWindowElementMgr::Adopt(std::unique_ptr<CKelWindow> child)
{
    // The handle is read before release because the deleter erases the registry entry under this
    // key.
    const HWND hwnd = child->GetSafeHwnd();
    std::shared_ptr<CKelWindow> shared(child.release(), [this, hwnd](CKelWindow* window) {
        children_.erase(hwnd);
        // The last holder may go while the child is inside its own handler
        // (a click whose notification made the script close the window).
        window->Dispose();
    });
    // The entry is a weak_ptr, so it does not count as a holder in UseCount.
    children_[hwnd] = shared;
    return shared;
}

long CKelWindowElementMgr::UseCount(HWND hwnd) const
{
    const auto found = children_.find(hwnd);
    return found == children_.end() ? 0 : found->second.use_count();
}

bool LCWINDOWELEMENT::CreateChild(HWND parent, UINT id)
{
    // A live child is kept, so a repeated call does not make a second one.
    if (HasWindow()) return true;
    // Negative sizes are clamped to 0 for creation: a size of -5x20 creates a 0x20 window.
    const RECT rect{0, 0, std::max(0L, size_.cx), std::max(0L, size_.cy)};
    std::unique_ptr<CKelWindow> window = MakeWindow(parent, id, rect);
    // On failure child_ is left unchanged.
    if (!window || !window->GetSafeHwnd()) return false;
    child_ = CKelWindowElementMgr::Instance().Adopt(std::move(window));
    return true;
}

bool LCWINDOWELEMENT::HasWindow() const
{
    const HWND child = GetChild();
    // IsWindow catches a child that was destroyed while a holder still has its pointer.
    return child && IsWindow(child);
}

bool LCWINDOWELEMENT::Place(const RECT* cell, const RECT* clip)
{
    // Hidden is set first, so every early return leaves the element marked hidden.
    shown_ = false;
    if (!cell || !clip || !HasWindow()) return false;
    const POINT at = Align(*cell, size_);
    const RECT rect{at.x, at.y, at.x + size_.cx, at.y + size_.cy};
    // A partial fit is not shown: with a clip bottom of 100, a rectangle reaching 110 leaves the
    // child as it is.
    if (rect.left < clip->left || rect.top < clip->top || rect.right > clip->right || rect.bottom > clip->bottom) {
        return false;
    }
    const HWND child = GetChild();
    RECT now{};
    GetWindowRect(child, &now);
    // GetWindowRect gives screen coordinates; mapping them to the parent's client area makes them
    // comparable with rect.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&now), 2);
    // SetWindowPos is called only when the child has moved, changed size or is hidden.
    if (!EqualRect(&now, &rect) || !IsWindowVisible(child)) {
        SetWindowPos(child, nullptr, rect.left, rect.top, size_.cx, size_.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    shown_ = true;
    return true;
}

std::unique_ptr<CKelWindow> LCWINDOWELEMENT::MakeWindow(HWND parent, UINT id, const RECT& rect)
{
    if (!CKelWindow::RegisterWindowClass(kClassName, 0, nullptr, nullptr)) return nullptr;
    auto window = std::make_unique<CKelWindow>();
    // Without WS_VISIBLE the child stays hidden until Place shows it.
    if (!window->Create(kClassName, "", WS_CHILD | WS_TABSTOP, 0, rect, parent, id)) return nullptr;
    return window;
}

std::unique_ptr<CKelWindow> LCBUTTONBASEELEMENT::MakeWindow(HWND parent, UINT id, const RECT& rect)
{
    auto button = std::make_unique<CKelButton>();
    if (!button->CreateButton(caption_.c_str(), style_, rect, parent, id)) return nullptr;
    if (image_) button->Setup(image_, std::string(), std::string());
    return button;
}

std::unique_ptr<CKelWindow> LCCOMBOBOXELEMENT::MakeWindow(HWND parent, UINT id, const RECT& rect)
{
    auto combo = std::make_unique<CKelComboBox>();
    if (!combo->CreateCombo(kStyle, rect, parent, id)) return nullptr;
    // The setup runs once on the new combo box, before it is adopted.
    if (setup_) setup_(*combo);
    return combo;
}
