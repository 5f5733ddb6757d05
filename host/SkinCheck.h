#pragma once
#include <string>

namespace kelhost {

// kelpack check on a skin (its common and specific folders and configuration
// file), told the script's elements and their methods: each error and warning
// it finds goes where the modules' reports go, as a "check: ..." line. Does
// nothing while no report goes anywhere.
void CheckSkin(const std::string& common, const std::string& specific, const std::string& config);

} // namespace kelhost
