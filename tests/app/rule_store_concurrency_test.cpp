// Two windows editing one rule file at once: every edit lands, none is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "rule_sets/rule_file_loading.h"
#include "rule_store_fixture.h"

namespace quillmere::testing {
namespace {

// prefix + the number, e.g. "r7".
std::string numbered(std::string_view prefix, int number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

// Each store opens the rule file's lock on its own, as a second process would: two
// stores in one process contend for it like two windows.
TEST_F(RuleStoreTest, ConcurrentAddsFromTwoStoresAllReachTheFile) {
  put_file("txtmd.json", full_form({}));
  constexpr int kAddsEach = 30;
  FakeRuleWindow windows[2];
  int added[2] = {0, 0};
  {
    std::thread writers[2];
    for (int w = 0; w < 2; ++w) {
      writers[w] = std::thread([&, w] {
        RuleStore own(windows[w].model, windows[w].shell());
        for (int i = 0; i < kAddsEach; ++i) {
          if (own.add_rule_to_config(numbered(numbered("窗口", w) + "-", i), "x")) ++added[w];
        }
      });
    }
    for (std::thread& writer : writers) writer.join();
  }
  EXPECT_EQ(added[0], kAddsEach);
  EXPECT_EQ(added[1], kAddsEach);
  RuleSet on_disk = load_rule_file("txtmd.json", RuleFileStrictness::text_rules).rules();
  ASSERT_EQ(on_disk.size(), 2u * kAddsEach);
  // Each window's rules arrive in the order it added them.
  for (int w = 0; w < 2; ++w) {
    const std::string prefix = numbered("窗口", w) + "-";
    int next = 0;
    for (const Rule& rule : on_disk) {
      if (rule.find.starts_with(prefix)) {
        EXPECT_EQ(rule.find, prefix + std::to_string(next));
        ++next;
      }
    }
    EXPECT_EQ(next, kAddsEach);
    EXPECT_TRUE(windows[w].error_lines.empty());
  }
  EXPECT_EQ(folder_names(), std::set<std::string>{"txtmd.json"});  // no lock file left behind
}

// Deletes and adds interleaved from two windows that started on the file: each works on
// the file as the other left it, and takes the other's edits into its list.
TEST_F(RuleStoreTest, ConcurrentSavesAndDeletesAreSerialised) {
  RuleSet start;
  for (int i = 0; i < 40; ++i) start.push_back({numbered("r", i), "x"});
  put_file("txtmd.json", full_form(start));
  FakeRuleWindow deleting_window, adding_window;
  std::thread deleter([&] {
    RuleStore own(deleting_window.model, deleting_window.shell());
    own.load_initial_rules();
    for (int i = 0; i < 20; ++i) {
      // As the window does: the row leaves the list, then the file loses the rule.
      const std::string row = deleting_window.rows.at(0);
      EXPECT_EQ(row, numbered("r", i) + " -> x");
      own.delete_rule_at(0);
    }
    EXPECT_TRUE(own.save_current_rules());
  });
  std::thread adder([&] {
    RuleStore own(adding_window.model, adding_window.shell());
    own.load_initial_rules();
    for (int i = 0; i < 20; ++i) own.add_rule_to_config(numbered("new", i), "y");
  });
  deleter.join();
  adder.join();
  const RuleSet on_disk = load_rule_file("txtmd.json", RuleFileStrictness::text_rules).rules();
  EXPECT_EQ(on_disk.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    const Rule expected = i < 20 ? Rule{numbered("new", i), "y"} : Rule{numbered("r", i), "x"};
    EXPECT_EQ(std::count(on_disk.begin(), on_disk.end(), expected), 1) << expected.find;
  }
  EXPECT_TRUE(deleting_window.error_lines.empty());
  EXPECT_TRUE(adding_window.error_lines.empty());
  EXPECT_TRUE(deleting_window.questions.empty());
}

// A lock file that a killed window left is taken over and removed; one that cannot be
// used at all (a folder of that name) leaves the edits unserialised rather than stopped.
TEST_F(RuleStoreTest, ALeftoverOrUnusableLockFileDoesNotStopEdits) {
  put_file("txtmd.json", full_form({}));
  put_file("txtmd.json.lock", "");
  ASSERT_TRUE(store.add_rule_to_config("a", "b"));
  EXPECT_EQ(folder_names(), std::set<std::string>{"txtmd.json"});

  make_folder("txtmd.json.lock");
  ASSERT_TRUE(store.add_rule_to_config("c", "d"));
  window.set_rows({"e -> f"});
  ASSERT_TRUE(store.save_current_rules());
  EXPECT_EQ(file_bytes("txtmd.json"), full_form({{"e", "f"}}));
  EXPECT_EQ(folder_names(), (std::set<std::string>{"txtmd.json", "txtmd.json.lock"}));
  EXPECT_TRUE(window.error_lines.empty());
}

}  // namespace
}  // namespace quillmere::testing
