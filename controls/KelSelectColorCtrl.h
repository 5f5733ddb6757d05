#pragma once
#include "controls/KelControlSkin.h"
#include "controls/KelWnd.h"

#include <windows.h>

#include <string>
#include <vector>

// A palette of colour swatches beside a preview of the selected colour under
// a sample text. A click on a swatch selects it; the control sends nothing:
// its window reads the selection.
class CKelSelectColorCtrl : public CKelWnd {
public:
    static constexpr const char* kClassName = "SelectColor";
    // Cells of the swatch grid, right of the preview.
    static constexpr int kGridLeft = 36;
    static constexpr int kGridTop = 2;
    static constexpr int kCell = 18;
    static constexpr int kSwatch = 12;

    // The window without WS_BORDER; the styles are kept for the frame.
    BOOL CreateSelector(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id);

    // An empty table gives the 16 default colours, an empty text the default
    // sample (in code page 949); the selection is the first entry equal to
    // selected, else the first entry.
    void Setup(COLORREF selected, std::vector<COLORREF> colours, std::string sampleText, const CKelColorSet& colors);

    COLORREF GetSelectedColor() const;
    // The swatch of that colour becomes the selected one; false when none has it.
    bool SelectColor(COLORREF colour);
    int GetSelectedIndex() const { return selected_; }
    const std::vector<COLORREF>& GetColours() const { return colours_; }
    // The cell of entry index in a control width pixels wide; at least one column.
    static RECT CellRect(int index, int width);
    static const std::vector<COLORREF>& DefaultColours();

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    // The entry whose cell holds point, or -1.
    int IndexAt(POINT point) const;
    int Width() const;
    void Paint(HDC dc, const RECT& client);

    std::vector<COLORREF> colours_ = DefaultColours();
    int selected_ = 0;
    std::string sampleText_;
    // Colours and the frame of the styles.
    CKelControlSkin skin_;
};
