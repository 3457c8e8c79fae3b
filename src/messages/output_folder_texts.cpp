// What the window says about the output folder.
#include "messages/output_folder_texts.h"

#include "messages/failure_text.h"

namespace quillmere {
namespace {

// Appends ": reason" only when describe yields non-empty words, so an error without describable
// words leaves the bare sentence.
std::string with_reason(std::string text, const SystemError& why) {
  if (const std::string reason = describe(why); !reason.empty()) text += ": " + reason;
  return text;
}

}  // namespace

std::string output_folder_refusal(std::string_view folder, const OutputFolderState& state) {
  using Kind = OutputFolderState::Kind;
  const std::string name(folder);
  switch (state.kind) {
    case Kind::usable:
      // A usable folder has nothing to refuse, so callers get an empty string and can test for
      // emptiness.
      return {};
    case Kind::missing:
      return "输出文件夹不存在: " + name;
    case Kind::not_a_folder:
      return "输出文件夹 " + name + " 不是文件夹";
    case Kind::not_writable:
      return with_reason("无法写入输出文件夹 " + name, state.why);
  }
  // Reached only for a kind value outside the listed enumerators; it yields an empty string, the
  // same as usable.
  return {};
}

std::string create_output_folder_failure(std::string_view folder, const SystemError& why) {
  return with_reason("无法创建输出文件夹 " + std::string(folder), why);
}

std::string output_folder_tooltip(std::string_view folder) {
  return "输出文件夹: " + std::string(folder);
}

}  // namespace quillmere
