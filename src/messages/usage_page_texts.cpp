// What the window says when its usage page cannot be shown.
#include "messages/usage_page_texts.h"

namespace quillmere {

std::string usage_page_failure_text(std::string_view place, std::string_view reason) {
  return "无法打开使用说明：" + std::string(place) + "\n" + std::string(reason);
}

std::string usage_page_by_hand_text(std::string_view place) {
  return "没有找到可以打开使用说明的浏览器。使用说明在：\n" + std::string(place);
}

}  // namespace quillmere
