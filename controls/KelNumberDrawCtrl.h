#pragma once
#include "controls/KelNumberDraw.h"
#include "controls/KelTextDrawCtrl.h"

// The window that shows a 64-bit integer in a digit image.
class CKelNumberDrawCtrl : public CKelAlignedDrawCtrl<CKelNumberDraw> {
public:
    LONGLONG GetValue() const { return value_; }
    // Shown as its decimal text, with a minus sign when negative.
    void SetValue(LONGLONG value);
    void SetStrip(CKelPtr<CKelImage> image, int gap);

    // A number written in text: optional white space and sign, then decimal
    // digits up to the first other character; values beyond the 64-bit range
    // stop at its ends. Text without digits is 0.
    static LONGLONG ParseValue(std::string_view text);

private:
    LONGLONG value_ = 0;
};
