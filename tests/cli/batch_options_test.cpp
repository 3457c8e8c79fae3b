// quillmere-batch's command line.
#include "cli/batch_options.h"

#include <gtest/gtest.h>

namespace quillmere::cli {
namespace {

using Args = std::vector<std::string>;

TEST(BatchOptions, AcceptedForms) {
  BatchOptions o = parse_batch_options({"--regex", "--rules", "r.json", "a.txt", "b c.txt"});
  EXPECT_TRUE(o.pattern_mode);
  EXPECT_EQ(o.rule_file, std::optional<std::string>("r.json"));
  EXPECT_EQ(o.paths, (Args{"a.txt", "b c.txt"}));

  o = parse_batch_options({"--rules=x=y.json", "a", "--regex"});
  EXPECT_EQ(o.rule_file, std::optional<std::string>("x=y.json"));
  EXPECT_TRUE(o.pattern_mode);

  o = parse_batch_options({"--", "--regex", "-", "-x"});  // paths after "--", "-" is a path
  EXPECT_FALSE(o.pattern_mode);
  EXPECT_EQ(o.paths, (Args{"--regex", "-", "-x"}));
  EXPECT_FALSE(o.rule_file);

  EXPECT_TRUE(parse_batch_options({"--help"}).help);
}

TEST(BatchOptions, BadUsage) {
  const Args bad[] = {{},
                      {"--regex"},
                      {"--rules"},
                      {"a.txt", "--rules"},
                      {"--rules=", "a"},
                      {"--frobnicate", "a"},
                      {"-r", "a"}};
  for (const Args& args : bad) {
    EXPECT_THROW(parse_batch_options(args), UsageError) << testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace quillmere::cli
