// What the window says about an output folder that cannot take the copies.
#include "messages/output_folder_texts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quillmere {
namespace {

// Each folder state maps to one refusal text, and a usable folder yields the empty string instead
// of a message.
TEST(OutputFolderTexts, EachStateSaysWhyWithTheFolder) {
  using Kind = OutputFolderState::Kind;
  const SystemError denied = SystemError::of_errno(EACCES);
  EXPECT_EQ(output_folder_refusal("/out", {Kind::usable, {}}), "");
  EXPECT_EQ(output_folder_refusal("/out", {Kind::missing, {}}), "输出文件夹不存在: /out");
  EXPECT_EQ(output_folder_refusal("/out", {Kind::not_a_folder, {}}), "输出文件夹 /out 不是文件夹");
  EXPECT_EQ(output_folder_refusal("/out", {Kind::not_writable, denied}),
            "无法写入输出文件夹 /out: 没有访问权限");
  // The system error's words follow a colon only when one is carried; with an empty error the
  // sentence ends at the path.
  EXPECT_EQ(output_folder_refusal("/out", {Kind::not_writable, {}}), "无法写入输出文件夹 /out");
  EXPECT_EQ(create_output_folder_failure("/a/b", denied), "无法创建输出文件夹 /a/b: 没有访问权限");
}

}  // namespace
}  // namespace quillmere
