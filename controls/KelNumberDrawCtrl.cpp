/*
 * Shows a 64-bit value as digit images: SetValue stores the value and passes its decimal text on,
 * and ParseValue reads such text back.
 */
#include "controls/KelNumberDrawCtrl.h"

#include <climits>
#include <string>
#include <utility>

void CKelNumberDrawCtrl::SetValue(LONGLONG value)
{
    value_ = value;
    SetTextNow(std::to_string(value));
}

void CKelNumberDrawCtrl::SetStrip(CKelPtr<CKelImage> image, int gap)
{
    Change([&] { GetEngine().Set(std::move(image), gap); });
}

LONGLONG CKelNumberDrawCtrl::ParseValue(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    // Reads like strtoll but clamps instead of overflowing. It skips leading spaces and \t to \r,
    // takes an optional sign and then digits up to the first other character. With no digits the
    // result is 0.
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    // Counted towards the limit of the sign, which is one more for negatives.
    const ULONGLONG limit = negative ? 0ULL - static_cast<ULONGLONG>(LLONG_MIN) : static_cast<ULONGLONG>(LLONG_MAX);
    ULONGLONG value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const auto digit = static_cast<ULONGLONG>(text[at] - '0');
        // If value*10+digit would pass the limit, the result sticks at the limit, and every later
        // digit keeps it there.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? static_cast<LONGLONG>(0ULL - value) : static_cast<LONGLONG>(value);
}
