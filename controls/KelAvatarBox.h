#pragma once
#include "action/KelPtr.h"
#include "controls/KelAvatarDraw.h"
#include "controls/KelControlSkin.h"
#include "controls/KelWnd.h"
#include "services/KelImage.h"
#include "wnd/KelDC.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// A player's picture made of up to 24 layers (body, clothes, items), usually
// remote images that arrive one by one. The box composes background and
// layers into its own bitmap when something changes (setup, an image
// arriving, the grey look) and, only while a layer is animated, ten times a
// second; it paints that bitmap with its frame. A click notifies the parent.
class CKelAvatarBox : public CKelWnd {
public:
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    static constexpr const char* kClassName = "AvatarBox";
    static constexpr UINT_PTR kComposeTimer = 1;
    static constexpr UINT kComposePeriodMs = 100;
    // The path of the avatar image server's blank image: a layer naming it
    // stays empty.
    static constexpr char kBlankPath[] = "/charimg/item_real2/img_blank.gif";

    // One layer: the part it is, a value the box does not use, the image name.
    struct Layer {
        int part = 0;
        int value = 0;
        std::string image;
    };

    CKelAvatarBox() = default;
    ~CKelAvatarBox() override;

    // The window without WS_BORDER; both styles are kept for the frame.
    BOOL CreateBox(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id);

    void Setup(const std::vector<Layer>& layers, CKelPtr<CKelImage> background, const std::string& tooltip,
               std::string sound, bool greyscale, bool clickable, const CKelColorSet& colors);
    // Every slot emptied, then each layer's image loaded into its slot.
    void SetLayers(const std::vector<Layer>& layers);
    void SetBackground(CKelPtr<CKelImage> image);
    void SetBackground(HBITMAP bitmap);
    void SetGreyscale(bool greyscale);

    const CKelAvatarDraw& Layers() const { return draw_; }
    bool IsAnimating() const { return animating_; }
    HWND GetToolTip() const { return skin_.ToolTip().Get(); }
    // How many times the box has composed (for checks that an idle box rests).
    unsigned ComposeCount() const { return composed_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    // The layers drawn into the compose bitmap, then painted.
    void Compose();
    void ComposeBitmap();
    void CreateComposeBitmap();
    void UpdateAnimation();
    void Notify(UINT code);

    CKelAvatarDraw draw_;
    CKelPtr<CKelImage> background_;
    std::unique_ptr<CKelBitmapDC> compose_;
    CKelControlSkin skin_;
    bool greyscale_ = false;
    bool animating_ = false;
    unsigned composed_ = 0;
    // An animation step went by while nothing of the box showed.
    bool stale_ = false;
    // Nothing of the box showed at the last tick: the timer ticks slowly.
    bool resting_ = false;
};
