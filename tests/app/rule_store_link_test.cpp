// A rule file that is a link: every write goes through to the file it finally names.
#include <gtest/gtest.h>

#include "rule_sets/rule_file_loading.h"
#include "rule_sets/rule_file_lock.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

namespace fs = std::filesystem;

RuleSet rules_of(const std::string& path) {
  return load_rule_file(path, RuleFileStrictness::text_rules).rules();
}

class RuleFileLinkTest : public RuleStoreTest {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "links are not followed on Windows";
#endif
    // txtmd.json -> store/alias.json -> real.json (relative to store/): two hops, each
    // target relative to its own link's folder.
    fs::create_directory("store");
    put_file("store/real.json", full_form({{"甲", "乙"}, {"丙", "丁"}}));
    fs::create_symlink("real.json", "store/alias.json");
    fs::create_symlink("store/alias.json", "txtmd.json");
  }

  void expect_links_kept() {
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("txtmd.json")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("store/alias.json")));
    EXPECT_EQ(folder_names(), (std::set<std::string>{"store", "txtmd.json"}));
    std::set<std::string> in_store;
    for (const auto& entry : fs::directory_iterator("store"))
      in_store.insert(entry.path().filename().string());
    EXPECT_EQ(in_store, (std::set<std::string>{"alias.json", "real.json"}));  // nothing left
  }
};

TEST_F(RuleFileLinkTest, EveryWriteOfTheDefaultRuleFileReplacesTheLinksTarget) {
  start_up();
  EXPECT_EQ(window.rows, (std::vector<std::string>{"甲 -> 乙", "丙 -> 丁"}));

  window.model.append(rules_of_rows({"戊 -> 己"}).at(0));
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("store/real.json"), full_form({{"甲", "乙"}, {"丙", "丁"}, {"戊", "己"}}));
  expect_links_kept();

  ASSERT_TRUE(store.add_rule_to_config("庚", "辛"));
  EXPECT_EQ(rules_of("store/real.json").size(), 4u);
  expect_links_kept();

  store.delete_rule_at(0);
  EXPECT_EQ(rules_of("store/real.json"), (RuleSet{{"丙", "丁"}, {"戊", "己"}, {"庚", "辛"}}));
  expect_links_kept();

  store.save_rules({{"另", "存"}}, "txtmd.json");
  EXPECT_EQ(file_bytes("store/real.json"), full_form({{"另", "存"}}));
  expect_links_kept();
  EXPECT_TRUE(window.error_lines.empty());
  EXPECT_TRUE(window.error_boxes.empty());
}

TEST_F(RuleFileLinkTest, TheLockFileSitsBesideTheFinalTarget) {
  EXPECT_EQ(rule_file_lock_path("txtmd.json"), "store/real.json.lock");
  EXPECT_EQ(rule_file_lock_path("store/real.json"), "store/real.json.lock");
  EXPECT_EQ(rule_file_lock_path("missing.json"), "missing.json.lock");
}

// Links that lead round in circles name no file: a save replaces the link itself, as it
// does for any other path, instead of following it forever.
TEST_F(RuleFileLinkTest, CircularLinksAreReplacedThemselves) {
  fs::create_symlink("loop-b.json", "loop-a.json");
  fs::create_symlink("loop-a.json", "loop-b.json");
  store.save_rules({{"a", "b"}}, "loop-a.json");
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status("loop-a.json")));
  EXPECT_EQ(file_bytes("loop-a.json"), full_form({{"a", "b"}}));
  EXPECT_EQ(window.info_boxes, one_box("成功", "规则已成功保存到文件"));
}

}  // namespace
}  // namespace quillmere::testing
