#pragma once
#include <string>
#include <string_view>

// Lower-casing of element, method, argument and configuration names with the
// ANSI code page's rules (ASCII fast path; other bytes go through the system).
std::string KelLower(std::string_view text);
void KelLowerInPlace(std::string& text);
