/*
 * Gives every descriptor-made window its common behaviour: it links the object to its descriptor
 * and registers it by name, builds the descriptor's children, and subclasses the window with
 * RouteProc. RouteProc runs the matching COMMAND entries on each message before the common
 * handlers for size, close and menu measuring, then hands the message to the layer's procedure. A
 * close is held back while a modal child runs and posted again once the last one stops. Window
 * regions come from REGION rectangles, a drawn frame or the key-coloured pixels of the background,
 * and the background buffer is cut from the parent's or a named image.
 */
#include "ui/XmlWnd.h"

#include "action/KelGdiHandle.h"
#include "services/KelDraw.h"
#include "services/KelImage.h"
#include "ui/XmlResolve.h"
#include "ui/XmlControlOps.h"
#include "ui/XmlUIFactory.h"
#include "ui/XmlUISystem.h"
#include "wnd/KelDC.h"
#include "wnd/KelDialog.h"
#include "wnd/KelMenu.h"
#include "xml/XmlIDGenerator.h"
#include "xml/XmlImageInfo.h"
#include "xml/XmlType.h"

#include <commctrl.h>

#include <algorithm>
#include <span>

namespace {

// A point packed as mouse messages and GetMessagePos pack it (signed words).
POINT PointOf(DWORD packed)
{
    // The casts keep the sign for coordinates left of or above the origin: packed 0xFFF6000A gives
    // x 10, y -10.
    return POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

// GetName returns a reference, so the empty name for a window without property must outlive the
// call.
const std::string kNoName;

} // namespace

XmlWnd::~XmlWnd()
{
    // A window that outlives its object must not route into it.
    Unsubclass();
    ReleaseWindowless();
    // Children may outlive this object; with parent_ cleared their CreatingParent falls back to
    // the descriptor instead of this object.
    for (XmlWnd* child : children_) child->parent_ = nullptr;
    if (!descriptor_) return;
    // Later children must not find this object through the descriptor.
    if (descriptor_->GetWindow() == AsWnd()) descriptor_->SetWindow(nullptr);
    // At module unload the layer may destroy windows after the UI system went.
    if (XmlUISystem* ui = XmlUISystem::Peek()) ui->UnregisterWnd(this);
}

void XmlWnd::SetDescriptor(const CKelPtr<XmlDescriptor>& descriptor)
{
    descriptor_ = descriptor;
    // descriptor_ is assigned first so GetName reads the new descriptor's name; a null descriptor
    // only clears the link and registers nothing.
    if (descriptor_) XmlUISystem::Instance()->RegisterWnd(GetName(), AsWnd());
}

void XmlWnd::SetUserData(const CKelVariant* data)
{
    // Null leaves the current user data unchanged.
    if (data) userData_.CopyFrom(*data);
}

XmlDescriptorProperty* XmlWnd::GetProperty() const
{
    return descriptor_ ? descriptor_->GetProperty().Get() : nullptr;
}

const std::string& XmlWnd::GetName() const
{
    const XmlDescriptorProperty* property = GetProperty();
    return property ? property->GetName() : kNoName;
}

void XmlWnd::AddChild(XmlWnd* child)
{
    // Null and a child already listed are ignored, so adopting a child twice lists it once.
    if (child && std::find(children_.begin(), children_.end(), child) == children_.end()) {
        children_.push_back(child);
    }
}

void XmlWnd::RemoveChild(XmlWnd* child)
{
    // Removes every occurrence; a pointer not listed changes nothing.
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

XmlWnd* XmlWnd::FindChild(const std::string& name) const
{
    // Children carry qualified names: for window "main" and name "ok" the match is "main.ok"; only
    // direct children are searched.
    const std::string qualified = GetName() + "." + name;
    for (XmlWnd* child : children_) {
        if (child->GetName() == qualified) return child;
    }
    return nullptr;
}

void XmlWnd::AddModalChild(HWND hwnd)
{
    if (hwnd) modalChildren_.push_back(hwnd);
}

void XmlWnd::RemoveModalChild(HWND hwnd)
{
    modalChildren_.erase(std::remove(modalChildren_.begin(), modalChildren_.end(), hwnd), modalChildren_.end());
    // Without a deferred close, removing the child is all there is to do.
    if (!closePending_) return;
    // Only children still running modal hold the close back; ones listed but ended do not.
    const bool running = std::any_of(modalChildren_.begin(), modalChildren_.end(),
                                     [](HWND child) { return CKelDialog::IsRunningModal(child); });
    if (running) return;
    // Cleared before posting, so OnClose can defer again if another modal child starts before the
    // close arrives.
    closePending_ = false;
    if (const HWND self = GetHwnd()) PostMessageA(self, WM_CLOSE, 0, 0);
}

void XmlWnd::PostClose()
{
    const HWND hwnd = GetHwnd();
    // The flag is set only when the post succeeded; RouteProc clears it when WM_CLOSE arrives.
    if (hwnd && PostMessageA(hwnd, WM_CLOSE, 0, 0)) closePosted_ = true;
}

CKelWindow* XmlWnd::AsWnd() const
{
    // Cached: while the object is being destroyed the cast no longer finds it.
    if (!window_) window_ = dynamic_cast<CKelWindow*>(const_cast<XmlWnd*>(this));
    return window_;
}

HWND XmlWnd::GetHwnd() const
{
    const CKelWindow* window = AsWnd();
    return window ? window->GetSafeHwnd() : nullptr;
}

XmlWnd* XmlWnd::FromHwnd(HWND hwnd)
{
    // Reads the window property Subclass stored; a window never subclassed here has none and gives
    // null.
    return hwnd ? static_cast<XmlWnd*>(GetPropA(hwnd, kPropName)) : nullptr;
}

XmlWnd* XmlWnd::FromObject(CKelObject* object)
{
    return dynamic_cast<XmlWnd*>(object);
}

int XmlWnd::StartUp()
{
    const HWND hwnd = GetHwnd();
    XmlDescriptorProperty* property = GetProperty();
    // Start-up needs both the window and the descriptor's property; either missing fails with 0.
    if (!hwnd || !property) return 0;

    const LOGFONTA lf = property->GetFont();
    // The font object is kept in font_ so its handle stays valid while the window uses it; TRUE
    // asks for a redraw.
    font_ = CKelFont::Get(lf.lfHeight, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfQuality,
                          lf.lfFaceName, false);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_->Handle()), TRUE);

    // Children are made before subclassing, so messages this window gets while they are created
    // reach the layer's procedure without firing its COMMAND entries.
    CreateChildren();
    if (!Subclass()) return 0;

    // WS_EX_TOPMOST only applies to top-level windows, so a child asking for it is raised to the
    // top of its siblings instead.
    if ((property->GetStyle() & WS_CHILD) && (property->GetExStyle() & WS_EX_TOPMOST)) {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // The window type's own start-up decides the final result.
    return OnCreated();
}

void XmlWnd::CreateChildren()
{
    // Only called from StartUp after the property check, so descriptor_ is set here.
    XmlUISystem* ui = XmlUISystem::Instance();
    // The descriptor's children find their parent through its window field.
    descriptor_->SetWindow(AsWnd());
    for (const XmlDescriptor* childDescriptor : descriptor_->GetChildren()) {
        // A child that fails to be created is skipped, so one failure does not stop its siblings.
        XmlWnd* child = ui->CreateWindowByName(childDescriptor->GetProperty()->GetName(), nullptr, nullptr);
        if (!child) continue;
        // Set only after creation; during creation the child found this window through the
        // descriptor.
        child->parent_ = this;
        AddChild(child);
    }
}

bool XmlWnd::AdoptWindowless(XmlWnd* child)
{
    // Refused for null, for itself, and when this object has no window whose end would free the
    // child.
    if (!child || child == this || !GetHwnd()) return false;
    child->parent_ = this;
    AddChild(child);
    // windowless_ owns the child from here until ReleaseWindowless.
    windowless_.emplace_back(child);
    return true;
}

void XmlWnd::ReleaseWindowless()
{
    // Each one takes itself out of children_ as it goes.
    std::vector<std::unique_ptr<XmlWnd>> released;
    // Swapping first empties windowless_ before any child destructor runs, so their work never
    // touches the list being cleared.
    released.swap(windowless_);
    released.clear();
}

BOOL XmlWnd::Subclass()
{
    // Installing twice would make RouteProc its own previous procedure, so an already subclassed
    // window returns at once.
    if (previousProc_) return TRUE;
    const HWND hwnd = GetHwnd();
    previousProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&XmlWnd::RouteProc)));
    // SetWindowLongPtr returns the old procedure; null means the subclass failed.
    if (!previousProc_) return FALSE;
    // RouteProc finds the object only through this property, so without it the subclass is rolled
    // back.
    if (SetPropA(hwnd, kPropName, this)) return TRUE;
    Unsubclass();
    return FALSE;
}

void XmlWnd::Unsubclass()
{
    const HWND hwnd = GetHwnd();
    // Nothing to undo when never subclassed or when the window is already gone.
    if (!previousProc_ || !hwnd) return;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    RemovePropA(hwnd, kPropName);
    // Cleared so a second call does nothing and Subclass can install again.
    previousProc_ = nullptr;
}

bool XmlWnd::Matches(const _st_XMLCOMMANDINFO& command, UINT msg, UINT id, UINT notify) const
{
    // An entry needs the same message and notify code and a non-empty name.
    if (static_cast<UINT>(command.msg) != msg || static_cast<UINT>(command.notify) != notify) return false;
    if (command.name.empty()) return false;
    const XmlWnd* child = FindChild(command.name);
    // A direct child named by the entry is checked first; otherwise the id generated for the name
    // decides, so an entry still matches a control without a window object here, e.g. name "ok"
    // with generated id 1001 matches a WM_COMMAND whose low word is 1001.
    if (child && static_cast<UINT>(child->GetProperty()->GetID()) == id) return true;
    return XmlIDGenerator::Instance()->FindID(command.name.c_str()) == id;
}

void XmlWnd::FireCommands(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    const XmlDescriptorProperty* property = GetProperty();
    // WM_NULL only wakes message loops; it would match every entry without a msg.
    if (msg == WM_NULL || !property || property->GetCommandCount() == 0) return;

    // WM_COMMAND and WM_NOTIFY entries match by control id and notify code; any other message
    // matches by msg alone.
    bool keyed = false;
    UINT id = 0;
    UINT notify = 0;
    HWND source = nullptr;
    if (msg == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        // Id 0, a null header or a sender already destroyed drops the notification.
        if (wparam == 0 || !header || (header->hwndFrom && !IsWindow(header->hwndFrom))) return;
        const XmlWnd* from = header->hwndFrom ? FromHwnd(header->hwndFrom) : nullptr;
        // A control made here may keep its notification from the parent's entries.
        if (from && !from->NotifiesScript(*header)) return;
        keyed = true;
        id = static_cast<UINT>(wparam);
        notify = header->code;
        source = header->hwndFrom;
    } else if (msg == WM_COMMAND) {
        const HWND control = reinterpret_cast<HWND>(lparam);
        // Menu and accelerator commands carry a null control and pass; id 0 or a destroyed control
        // is dropped.
        if (LOWORD(wparam) == 0 || (control && !IsWindow(control))) return;
        keyed = true;
        id = LOWORD(wparam);
        notify = HIWORD(wparam);
        source = control;
    }

    // The script may destroy the window: the commands belong to the
    // descriptor, which the firing keeps alive.
    const CKelPtr<XmlDescriptor> keep = descriptor_;
    XmlUISystem* ui = XmlUISystem::Instance();
    // Built once, on the first matching entry, and shared by every call after it.
    std::optional<CKelVariant> details;
    for (int i = 0; i < property->GetCommandCount(); ++i) {
        const _st_XMLCOMMANDINFO* command = property->GetCommand(i);
        const bool fires = keyed ? Matches(*command, msg, id, notify) : static_cast<UINT>(command->msg) == msg;
        if (!fires) continue;
        if (!details) DescribeEventOf(hwnd, source, msg, wparam, lparam, details.emplace());
        // Each entry's call gets a fresh answer, so one script's answer never carries into the
        // next.
        CKelVariant answer;
        ui->ExecuteCommand(command, hwnd, wparam, lparam, *details, answer);
        // A script that destroyed the window has released this object too.
        if (!IsWindow(hwnd)) return;
        // The answer goes to the notifying control while the notification is still being sent.
        if (XmlWnd* control = source ? FromHwnd(source) : nullptr) control->TakeAnswer(msg, wparam, lparam, answer);
        // Taking the answer may destroy the window as well, so it is checked again before the next
        // entry.
        if (!IsWindow(hwnd)) return;
    }
}

void XmlWnd::DescribeEventOf(HWND hwnd, HWND source, UINT msg, WPARAM wparam, LPARAM lparam, CKelVariant& details)
{
    // The wheel messages are left out because their lparam holds screen, not client, coordinates.
    const bool mouse = (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL);
    bool pointer = mouse;
    if (msg == WM_NOTIFY) {
        // FireCommands has already checked the header for null before any entry fires.
        const UINT code = reinterpret_cast<const NMHDR*>(lparam)->code;
        // Only the click codes count; their position comes from GetMessagePos, the screen position
        // of the last message retrieved.
        pointer = code == NM_CLICK || code == NM_RCLICK || code == NM_DBLCLK || code == NM_RDBLCLK;
    }
    if (pointer) {
        // Client coordinates of the window whose entry fires, and the screen's.
        POINT client{};
        POINT screen{};
        if (mouse) {
            // E.g. lparam 0x00140032 gives client 50,20; with the client origin at screen 100,200
            // the screen point is 150,220.
            client = PointOf(static_cast<DWORD>(lparam));
            screen = client;
            ClientToScreen(hwnd, &screen);
        } else {
            const DWORD at = GetMessagePos();
            screen = PointOf(at);
            client = screen;
            ScreenToClient(hwnd, &client);
        }
        details.Child(XmlControlArg::kX).SetInt(client.x);
        details.Child(XmlControlArg::kY).SetInt(client.y);
        details.Child(XmlControlArg::kScreenX).SetInt(screen.x);
        details.Child(XmlControlArg::kScreenY).SetInt(screen.y);
    }
    // The control that sent a WM_COMMAND or WM_NOTIFY adds its own children; other messages have
    // no source.
    if (const XmlWnd* control = source ? FromHwnd(source) : nullptr) control->DescribeEvent(msg, wparam, lparam, details);
}

LRESULT CALLBACK XmlWnd::RouteProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    XmlWnd* self = FromHwnd(hwnd);
    // Without the property there is no object, and the message gets 0 without reaching any
    // procedure.
    if (!self) return 0;
    // Copied now because Unsubclass in WM_NCDESTROY clears the field while that message still
    // needs the layer's procedure.
    const WNDPROC previous = self->previousProc_;

    // Firing may close the window; the object lives until its WM_NCDESTROY
    // has been routed, which cannot happen before this call returns to it.
    self->FireCommands(hwnd, msg, wparam, lparam);
    // A window a script destroyed is not passed the message.
    if (!IsWindow(hwnd)) return 0;

    LRESULT result = 0;
    switch (msg) {
    case WM_SIZE:
        // Each common handler either consumes the message with its result or lets it go on to the
        // layer's procedure.
        if (self->OnSize(msg, wparam, lparam, &result)) return result;
        break;
    case WM_CLOSE:
        // Arrival clears the posted flag whether or not OnClose defers the close.
        self->closePosted_ = false;
        if (self->OnClose(msg, wparam, lparam, &result)) return result;
        break;
    case WM_MEASUREITEM:
        if (self->OnMeasureItem(hwnd, msg, wparam, lparam, &result)) return result;
        break;
    case WM_DRAWITEM:
        if (self->OnDrawItem(msg, wparam, lparam, &result)) return result;
        break;
    case WM_NCDESTROY:
        // The layer's procedure below releases the object (OnFinalRelease)
        // once no handler of the window runs any more.
        self->Unsubclass();
        // Windowless children are freed before the layer's procedure may release this object.
        self->ReleaseWindowless();
        return CallWindowProcA(previous, hwnd, msg, wparam, lparam);
    default:
        break;
    }
    return CallWindowProcA(previous, hwnd, msg, wparam, lparam);
}

BOOL XmlWnd::OnMeasureItem(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
    // Only menu items are handled; owner-drawn control items fall through.
    if (!measure || measure->CtlType != ODT_MENU) return FALSE;
    HMENU menu = CKelMenuObject::GetTrackingMenu(hwnd);
    // A child window's "menu" is its control id, not a menu.
    if (!menu && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) menu = GetMenu(hwnd);
    if (CKelMenuObject* owner = CKelMenuObject::FindItemOwner(menu, measure->itemID, measure->itemData)) {
        owner->MeasureItem(measure);
    }
    *result = DefWindowProcA(hwnd, msg, wparam, lparam);
    // TRUE stops the layer's procedure from handling the message a second time.
    return TRUE;
}

BOOL XmlWnd::OnClose(UINT, WPARAM, LPARAM, LRESULT* result)
{
    // Only a modal child still running defers; closePending_ then lets RemoveModalChild post the
    // close later, and result 0 swallows this WM_CLOSE.
    const bool running = std::any_of(modalChildren_.begin(), modalChildren_.end(),
                                     [](HWND child) { return CKelDialog::IsRunningModal(child); });
    if (!running) return FALSE;
    closePending_ = true;
    *result = 0;
    return TRUE;
}

BOOL XmlWnd::OnSize(UINT, WPARAM, LPARAM, LRESULT*)
{
    const XmlDescriptorProperty* property = GetProperty();
    const HWND hwnd = GetHwnd();
    if (!property || !hwnd) return FALSE;
    // REGION 1 rebuilds the window region for the new client size.
    if (property->GetRegion() == 1) RegionFromImageInfo();

    std::vector<XmlWnd*> marked;
    for (XmlWnd* child : children_) {
        // Only children with a window and at least one mark are moved; the others keep their
        // place.
        if (child->GetHwnd() && child->GetProperty()->GetMarks().Any()) marked.push_back(child);
    }
    if (marked.empty()) return FALSE;
    // One deferred batch moves all marked children together; a failed DeferWindowPos returns null
    // and the rest are skipped.
    HDWP batch = BeginDeferWindowPos(static_cast<int>(marked.size()));
    for (XmlWnd* child : marked) {
        const RECT rect = child->GetProperty()->ChildRect(hwnd);
        if (batch) {
            batch = DeferWindowPos(batch, child->GetHwnd(), nullptr, rect.left, rect.top, rect.right - rect.left,
                                   rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (batch) EndDeferWindowPos(batch);
    // Always FALSE so the layer's procedure still gets WM_SIZE.
    return FALSE;
}

bool XmlWnd::RegionFromImageInfo()
{
    // Callers have checked the property already.
    const XmlDescriptorProperty* property = GetProperty();
    const XmlImageInfo* info = XmlResolve::ImageInfo(property->GetBgImage());
    const HWND hwnd = GetHwnd();
    if (!info) return false;
    if (!info->GetRegions().empty()) {
        RECT client{};
        GetClientRect(hwnd, &client);
        HRGN region = CreateRectRgnIndirect(&client);
        // Client minus each REGION rectangle: client 0,0,200,100 with a cut 0,0,10,10 leaves the
        // window without its top-left 10 by 10 corner.
        for (const RECT& cut : info->GetRegions()) {
            // Each hole is freed as its iteration ends, after it has been combined.
            CKelGdiHandle<HRGN> hole(CreateRectRgnIndirect(&cut));
            CombineRgn(region, region, hole.Get(), RGN_DIFF);
        }
        // The system owns the region once it is set.
        if (!SetWindowRgn(hwnd, region, TRUE)) DeleteObject(region);
        return true;
    }
    // Without rectangles a frame background gives the region through the frame drawing.
    if (property->GetFrame()) return RegionFromFrame() != 0;
    return false;
}

void XmlWnd::ApplyRegion()
{
    const XmlDescriptorProperty* property = GetProperty();
    const HWND hwnd = GetHwnd();
    if (!property || !hwnd) return;
    // REGION 1 tries the image info first; only when it has neither rectangles nor frame are the
    // key-coloured pixels of the image cut away.
    if (property->GetRegion() == 1 && !RegionFromImageInfo()) {
        const CKelPtr<CKelImage> image = XmlResolve::Image(property->GetBgImage());
        if (image && image->EnsureLoaded()) {
            // Transparent GIF pixels come out in the key colour.
            const CKelGdiHandle<HBITMAP> bitmap(image->GetHBITMAP(CKelImage::kColourKey));
            HRGN region = RegionFromBitmap(bitmap.Get(), CKelImage::kColourKey);
            if (region && !SetWindowRgn(hwnd, region, TRUE)) DeleteObject(region);
        }
    }
    // Any non-zero alpha makes the window layered: key-coloured pixels turn transparent and the
    // rest is drawn with the alpha as constant opacity.
    if (property->GetAlphaBlend() != 0) {
        SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(hwnd, CKelImage::kColourKey, property->GetAlphaBlend(), LWA_COLORKEY | LWA_ALPHA);
    }
}

int XmlWnd::RegionFromFrame()
{
    const XmlDescriptorProperty* property = GetProperty();
    const HWND hwnd = GetHwnd();
    // Both REGION and FRAME must be non-zero, else there is nothing to build.
    if (!property || !hwnd || property->GetRegion() == 0 || property->GetFrame() == 0) return 0;
    const XmlImageInfo* info = XmlResolve::ImageInfo(property->GetBgImage());
    const CKelPtr<CKelImage> image = XmlResolve::Image(property->GetBgImage());
    if (!image || !image->EnsureLoaded()) return 0;

    RECT client{};
    GetClientRect(hwnd, &client);
    // The frame is drawn over a key-coloured buffer the size of the client; what the drawing
    // leaves in the key colour is cut from the region.
    CKelBitmapDC buffer(nullptr, client.right, client.bottom);
    if (!buffer.Get()) return 0;
    CKelGdiHandle<HBRUSH> key(CreateSolidBrush(CKelImage::kColourKey));
    FillRect(buffer.Get(), &client, key.Get());
    // Without image info the frame is drawn with no cells.
    DrawImageFrame(buffer.Get(), client, info ? std::span<const RECT>(info->GetCells()) : std::span<const RECT>(),
                   *image);
    HRGN region = RegionFromBitmap(buffer.Bitmap(), CKelImage::kColourKey);
    if (!region) return 0;
    if (!SetWindowRgn(hwnd, region, TRUE)) {
        // A refused region stays ours and is deleted; a taken one belongs to the system.
        DeleteObject(region);
        return 0;
    }
    return 1;
}

void XmlWnd::OnFinalRelease()
{
    // With the flag off, nothing here frees the object when its window goes.
    if (release_) ReleaseObject();
}

void XmlWnd::ReleaseObject()
{
    const XmlUIFactory* factory = XmlUIFactory::Peek();
    // The custom creator keeps objects it takes; any other is deleted here, so nothing may use
    // this object after the call.
    if (factory && factory->ReleaseCustomWnd(AsWnd())) return;
    delete this;
}

HWND XmlWnd::ParentFor(HWND given) const
{
    const XmlWnd* parent = CreatingParent();
    const HWND hwnd = parent ? parent->GetHwnd() : nullptr;
    // The creating parent's window wins; given is used only when no creating parent has a window.
    return hwnd ? hwnd : given;
}

XmlWnd* XmlWnd::CreatingParent() const
{
    // parent_ is set after creation; until then the parent descriptor's window field, set in the
    // parent's CreateChildren, leads to it.
    if (parent_) return parent_;
    const XmlDescriptorProperty* property = GetProperty();
    const XmlDescriptor* parentDescriptor = property ? property->GetParent() : nullptr;
    return parentDescriptor ? FromObject(parentDescriptor->GetWindow()) : nullptr;
}

CKelPtr<CKelImage> XmlWnd::BufferImage() const
{
    const XmlDescriptorProperty* property = GetProperty();
    const std::string& buffer = property->GetBuffer();
    // Empty and "#SELF" have no image; "#SELF" is handled as a colour in BufferColour.
    if (buffer.empty() || buffer == "#SELF") return {};
    // The offset applies only when both are 0 or more; -1 in either keeps the natural position.
    const bool offset = property->GetBufferX() >= 0 && property->GetBufferY() >= 0;

    RECT piece{};
    CKelPtr<CKelImage> image;
    if (buffer == "#PARENT") {
        const XmlWnd* parent = CreatingParent();
        // The parent needs a window to measure the child's rectangle in.
        if (!parent || !parent->GetHwnd()) return {};
        image = XmlResolve::Image(parent->GetProperty()->GetBgImage());
        piece = property->ChildRect(parent->GetHwnd());
        // E.g. child rectangle 20,30,120,60 with buffer 5,5 moves by -15,-25 to 5,5,105,35,
        // keeping its size.
        if (offset) OffsetRect(&piece, property->GetBufferX() - piece.left, property->GetBufferY() - piece.top);
    } else {
        image = XmlResolve::Image(buffer);
        if (!image || !image->EnsureLoaded()) return {};
        piece = RECT{0, 0, image->Width(), image->Height()};
        // A named image without offset is returned whole, uncut.
        if (!offset) return image;
        piece.left = property->GetBufferX();
        // The piece then runs from the offset to the image's far edges: a 100 by 50 image with
        // 10,5 gives 10,5,100,50.
        piece.top = property->GetBufferY();
    }
    const CKelGdiHandle<HBITMAP> bitmap(image ? image->GetHBITMAP(CKelImage::kColourKey) : nullptr);
    if (!bitmap) return {};
    const CKelGdiHandle<HBITMAP> cut(CopyBitmap(bitmap.Get(), &piece));
    // The cut bitmap becomes a new image; both temporary bitmaps are freed when this returns.
    return cut ? LoadImageFromBitmap(cut.Get(), TRUE) : CKelPtr<CKelImage>();
}

std::optional<COLORREF> XmlWnd::BufferColour() const
{
    // The property is assumed set, as for every window that passed Create.
    const std::string& buffer = GetProperty()->GetBuffer();
    if (buffer == "#SELF") return CKelImage::kColourKey;
    // A registered image name is left to BufferImage; an empty buffer gives none.
    if (buffer.empty() || XmlResolve::ImageInfo(buffer)) return std::nullopt;
    const COLORREF colour = XmlType::ToColor(buffer.c_str());
    // A value that does not convert as a colour gives none.
    if (colour == CLR_INVALID) return std::nullopt;
    return colour;
}
