// quillmere-batch's command line.
#include "cli/batch_options.h"

#include <gtest/gtest.h>

namespace quillmere::cli {
namespace {

using Args = std::vector<std::string>;

TEST(BatchOptions, AcceptedForms) {
  BatchOptions o = parse_batch_options({"--regex", "--rules", "r.json", "a.txt", "b c.txt"});
  EXPECT_TRUE((o.mode == SearchMode::pattern));
  EXPECT_EQ(o.rule_file, std::optional<std::string>("r.json"));
  EXPECT_EQ(o.paths, (Args{"a.txt", "b c.txt"}));

  o = parse_batch_options({"--rules=x=y.json", "a", "--regex"});
  EXPECT_EQ(o.rule_file, std::optional<std::string>("x=y.json"));
  EXPECT_TRUE((o.mode == SearchMode::pattern));

  o = parse_batch_options({"--", "--regex", "-", "-x"});  // paths after "--", "-" is a path
  EXPECT_FALSE((o.mode == SearchMode::pattern));
  EXPECT_EQ(o.paths, (Args{"--regex", "-", "-x"}));
  EXPECT_FALSE(o.rule_file);

  EXPECT_TRUE(parse_batch_options({"--help"}).help);

  o = parse_batch_options({"--extended", "--output-dir", "out", "a", "--extended"});
  EXPECT_TRUE((o.mode == SearchMode::extended));
  EXPECT_EQ(o.output_dir, std::optional<std::string>("out"));
  EXPECT_EQ(parse_batch_options({"--output-dir=o u t", "a"}).output_dir,
            std::optional<std::string>("o u t"));
}

TEST(BatchOptions, BadUsage) {
  const Args bad[] = {{},
                      {"--regex"},
                      {"--rules"},
                      {"a.txt", "--rules"},
                      {"--rules=", "a"},
                      {"--frobnicate", "a"},
                      {"-r", "a"},
                      {"--regex", "--extended", "a"},
                      {"--extended", "a", "--regex"},
                      {"--output-dir"},
                      {"a", "--output-dir"},
                      {"--output-dir=", "a"}};
  for (const Args& args : bad) {
    EXPECT_THROW(parse_batch_options(args), UsageError) << testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace quillmere::cli
