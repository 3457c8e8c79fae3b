// What the window says when its usage page cannot be shown.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

inline constexpr std::string_view kUsagePageTitle = "使用说明";

// "无法打开使用说明：PLACE\nREASON": the page is missing, or its handler could not start.
std::string usage_page_failure_text(std::string_view place, std::string_view reason);

// The desktop found no program (no browser) for the page: where it is, to open by hand.
std::string usage_page_by_hand_text(std::string_view place);

}  // namespace quillmere
