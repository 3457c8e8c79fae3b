// A rule file that may not be written (no write bit, even for the superuser) is never
// replaced: every edit fails, says so, and changes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::string>;

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read |
                                fs::perms::others_read;  // 0444

// Makes the file read-only while it lives, and writable again after (so that the
// temporary folder can go on every system).
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(fs::path path) : path_(std::move(path)) {
    fs::permissions(path_, kReadOnly);
  }
  ~ReadOnlyFile() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write, ec);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

 private:
  fs::path path_;
};

TEST_F(RuleStoreTest, AReadOnlyRuleFileIsNeverReplaced) {
  const std::string before = full_form({{"a", "1"}, {"b", "2"}});
  const struct {
    const char* what;
    std::function<void(RuleStore&, FakeRuleWindow&)> edit;
    std::string status;
    std::string box_title;
  } cases[] = {
      {"add", [](RuleStore& s, FakeRuleWindow&) { EXPECT_FALSE(s.add_rule_to_config("c", "3")); },
       "规则未添加：规则文件是只读的", "规则文件只读"},
      {"delete", [](RuleStore& s, FakeRuleWindow&) { s.delete_rule_at(0); },
       "删除未执行：规则文件是只读的", "规则文件只读"},
      {"switch",
       [](RuleStore& s, FakeRuleWindow& w) {
         EXPECT_FALSE(s.change_rules(
             [&] {
               Rule off = w.model.at(1);
               off.enabled = false;
               w.model.replace(1, off);
             },
             "已停用 1 条规则"));
         EXPECT_TRUE(w.model.at(1).enabled);  // the list stays as it was
       },
       "修改未执行：规则文件是只读的", "规则文件只读"},
      {"save",
       [](RuleStore& s, FakeRuleWindow& w) {
         w.model.clear();  // an empty save would keep a backup first: not even that
         EXPECT_FALSE(s.save_current_rules());
       },
       "规则保存失败：规则文件是只读的", "保存错误"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("txtmd.json", before);
    window.reset();
    RuleStore fresh(window.model, window.shell());
    fresh.load_initial_rules();
    const std::set<std::string> names = folder_names();
    {
      ReadOnlyFile read_only(native_path("txtmd.json"));
      c.edit(fresh, window);
      EXPECT_EQ(fs::status("txtmd.json").permissions() & fs::perms::all, kReadOnly);
    }
    EXPECT_EQ(file_bytes("txtmd.json"), before);
    EXPECT_EQ(folder_names(), names);  // no backup, no temporary file
    if (std::string(c.what) != "save") {
      EXPECT_EQ(window.rows, (Rows{"a -> 1", "b -> 2"}));
    }
    EXPECT_EQ(window.statuses, Rows{c.status});
    ASSERT_EQ(window.error_boxes.size(), 1u);
    EXPECT_EQ(window.error_boxes[0].title, c.box_title);
    EXPECT_NE(window.error_boxes[0].text.find("txtmd.json 是只读文件（没有写权限），没有改写它"),
              std::string::npos)
        << window.error_boxes[0].text;
  }
}

// The save that every Convert makes finds the list as the read-only file holds it: nothing
// is lost, so nothing fails and no box interrupts the run.
TEST_F(RuleStoreTest, AReadOnlyRuleFileThatHoldsTheListNeedsNoSave) {
  const std::string before = full_form({{"a", "1"}, {"b", "2"}});
  put_file("txtmd.json", before);
  window.reset();
  RuleStore fresh(window.model, window.shell());
  fresh.load_initial_rules();
  ReadOnlyFile read_only(native_path("txtmd.json"));
  EXPECT_TRUE(fresh.save_current_rules_before_run());
  EXPECT_TRUE(window.error_boxes.empty()) << window.error_boxes.at(0).text;
  EXPECT_EQ(file_bytes("txtmd.json"), before);
  // A list that differs from the file still fails as before.
  ASSERT_TRUE(fresh.add_rule_to_config("c", "3") == false);
  EXPECT_FALSE(window.error_boxes.empty());
}

}  // namespace
}  // namespace quillmere::testing
