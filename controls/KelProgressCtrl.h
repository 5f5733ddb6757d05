#pragma once
#include "action/KelPtr.h"
#include "services/KelColorSet.h"
#include "services/KelImage.h"
#include "wnd/KelWindow.h"

#include <windows.h>

// The standard progress bar, painted with images once a bar image is set:
// the background image (or the face colour), then the filled part tiled with
// the bar image, from the left or, with PBS_VERTICAL, from the bottom. Its
// frame is drawn from the colour set outside the client area. The standard
// control keeps the range and position, so PBM_ messages sent to it directly
// are painted too.
class CKelProgressCtrl : public CKelWindow {
public:
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;

    BOOL CreateBar(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id);

    // A range given upside down is turned round.
    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Clamped into the range.
    void SetPos(int position);
    int GetPos() const;
    void SetImages(CKelPtr<CKelImage> bar, CKelPtr<CKelImage> background);
    void SetColors(const CKelColorSet& colors);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    void Paint(HDC dc, const RECT& client);
    void PaintFrame();

    CKelPtr<CKelImage> bar_;
    CKelPtr<CKelImage> background_;
    CKelColorSet colors_{};
};
