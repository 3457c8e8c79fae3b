// quillmere-batch's command line.
#include "cli/batch_options.h"

#include <gtest/gtest.h>

namespace quillmere::cli {
namespace {

using Args = std::vector<std::string>;

// --regex selects pattern mode and --rules takes the next argument as its value; the other
// arguments become paths in the order given, and a space inside one argument stays part of that
// path.
TEST(BatchOptions, AcceptedForms) {
  BatchOptions o = parse_batch_options({"--regex", "--rules", "r.json", "a.txt", "b c.txt"});
  EXPECT_TRUE((o.mode == SearchMode::pattern));
  EXPECT_EQ(o.rule_file, std::optional<std::string>("r.json"));
  EXPECT_EQ(o.paths, (Args{"a.txt", "b c.txt"}));

  // The =-form splits at the first '=' only, so the value keeps its later '='; an option may also
  // come after a path.
  o = parse_batch_options({"--rules=x=y.json", "a", "--regex"});
  EXPECT_EQ(o.rule_file, std::optional<std::string>("x=y.json"));
  EXPECT_TRUE((o.mode == SearchMode::pattern));

  // After "--" every argument is a path, even one spelled like an option, so the mode is not
  // pattern; a lone "-" is a path too, and with no --rules the rule file stays empty.
  o = parse_batch_options({"--", "--regex", "-", "-x"});  // paths after "--", "-" is a path
  EXPECT_FALSE((o.mode == SearchMode::pattern));
  EXPECT_EQ(o.paths, (Args{"--regex", "-", "-x"}));
  EXPECT_FALSE(o.rule_file);

  // --help needs no path, while an empty argument list is bad usage (see BadUsage).
  EXPECT_TRUE(parse_batch_options({"--help"}).help);

  // Giving --extended twice is no conflict; only --regex together with --extended is refused.
  o = parse_batch_options({"--extended", "--output-dir", "out", "a", "--extended"});
  EXPECT_TRUE((o.mode == SearchMode::extended));
  EXPECT_EQ(o.output_dir, std::optional<std::string>("out"));
  EXPECT_EQ(parse_batch_options({"--output-dir=o u t", "a"}).output_dir,
            std::optional<std::string>("o u t"));

  // -r is what allows --include and --exclude, and --output-dir what allows --same-names; a
  // ';'-separated include list is kept as one string.
  o = parse_batch_options({"-r", "--include", "*.txt;*.log", "--exclude=a*", "--same-names",
                           "--output-dir", "out", "book"});
  EXPECT_TRUE(o.recursive);
  EXPECT_TRUE(o.same_names);
  EXPECT_EQ(o.include, std::optional<std::string>("*.txt;*.log"));
  EXPECT_EQ(o.exclude, std::optional<std::string>("a*"));
  EXPECT_EQ(o.paths, (Args{"book"}));
  EXPECT_TRUE(parse_batch_options({"--recursive", "book"}).recursive);
  EXPECT_FALSE(parse_batch_options({"book"}).recursive);
}

// --dry-run and --stats anywhere among the options, together or alone, each switching on
// only itself; after "--" they are paths.
TEST(BatchOptions, DryRunAndStats) {
  struct Case {
    Args args;
    bool dry_run, stats;
    Args paths;
  };
  // A repeated --dry-run stays one flag and is no error; in the last case "--" turns both flag
  // words into paths while the --stats before it still counts.
  const Case cases[] = {
      {{"a"}, false, false, {"a"}},
      {{"--dry-run", "a"}, true, false, {"a"}},
      {{"a", "--stats"}, false, true, {"a"}},
      {{"--stats", "--regex", "a", "--dry-run", "b"}, true, true, {"a", "b"}},
      {{"--dry-run", "--dry-run", "a"}, true, false, {"a"}},
      {{"--stats", "--", "--dry-run", "--stats"}, false, true, {"--dry-run", "--stats"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const BatchOptions o = parse_batch_options(c.args);
    EXPECT_EQ(o.dry_run, c.dry_run);
    EXPECT_EQ(o.stats, c.stats);
    EXPECT_EQ(o.paths, c.paths);
    // No case gives --rules or --output-dir, so both stay empty.
    EXPECT_FALSE(o.rule_file);
    EXPECT_FALSE(o.output_dir);
  }
  // --dry-run leaves the other options parsed as usual.
  const BatchOptions o = parse_batch_options(
      {"--dry-run", "--output-dir=out", "--rules", "r.json", "--extended", "a"});
  EXPECT_TRUE(o.dry_run);
  EXPECT_EQ(o.output_dir, std::optional<std::string>("out"));
  EXPECT_EQ(o.rule_file, std::optional<std::string>("r.json"));
  EXPECT_TRUE((o.mode == SearchMode::extended));
}

// The encoding options in either form, their values of any case; the last one given wins.
TEST(BatchOptions, EncodingsAndLineBreaks) {
  // With no encoding option the read is automatic, the output UTF-8 and the line breaks CR LF.
  BatchOptions o = parse_batch_options({"a"});
  EXPECT_EQ(o.read_choice, ReadChoice::automatic);
  EXPECT_EQ(o.output_encoding, OutputEncoding::utf8);
  EXPECT_EQ(o.line_breaks, LineBreakChoice::crlf);
  // Values match whatever their case: Shift_JIS, UTF-8-BOM and LF are taken as their lower-case
  // names.
  o = parse_batch_options(
      {"--encoding", "Shift_JIS", "--output-encoding=UTF-8-BOM", "--line-breaks", "LF", "a"});
  EXPECT_EQ(o.read_choice, ReadChoice::shift_jis);
  EXPECT_EQ(o.output_encoding, OutputEncoding::utf8_bom);
  EXPECT_EQ(o.line_breaks, LineBreakChoice::lf);
  EXPECT_EQ(o.paths, (Args{"a"}));
  // Of two --encoding options the later one, EUC-kr, wins over gbk.
  o = parse_batch_options({"--encoding=gbk", "--encoding=EUC-kr", "--output-encoding", "source",
                           "--line-breaks=source", "a"});
  EXPECT_EQ(o.read_choice, ReadChoice::euc_kr);
  EXPECT_EQ(o.output_encoding, OutputEncoding::source);
  EXPECT_EQ(o.line_breaks, LineBreakChoice::source);
  // Each name read_choices() lists parses back to its own choice, so the listed names and the
  // parser agree.
  for (const auto& [name, choice] : read_choices()) {
    EXPECT_EQ(parse_batch_options({"--encoding", std::string(name), "a"}).read_choice, choice);
  }
}

TEST(BatchOptions, BadUsage) {
  // Each must throw UsageError: no path, a missing or empty value, an unknown or misspelled
  // option, -r's options or --same-names without what they need, both modes in either order, a
  // flag given a value, and an encoding, output encoding or line-break name not offered.
  const Args bad[] = {{},
                      {"--regex"},
                      {"--rules"},
                      {"a.txt", "--rules"},
                      {"--rules=", "a"},
                      {"--frobnicate", "a"},
                      {"-x", "a"},
                      {"--include", "*.txt", "a"},  // without -r
                      {"--exclude=*.bak", "a"},     // without -r
                      {"-r", "a", "--include"},
                      {"--same-names", "a"},  // without --output-dir
                      {"--regex", "--extended", "a"},
                      {"--extended", "a", "--regex"},
                      {"--output-dir"},
                      {"a", "--output-dir"},
                      {"--output-dir=", "a"},
                      {"--dry-run"},
                      {"--stats", "--dry-run"},
                      {"--dry-run=yes", "a"},
                      {"--stats=1", "a"},
                      {"--dryrun", "a"},
                      {"--encoding", "latin1", "a"},
                      {"--encoding=", "a"},
                      {"a", "--encoding"},
                      {"--encoding", "gb2312", "a"},
                      {"--output-encoding", "big5", "a"},
                      {"--line-breaks", "cr", "a"},
                      {"--line-breaks=", "a"}};
  for (const Args& args : bad) {
    EXPECT_THROW(parse_batch_options(args), UsageError) << testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace quillmere::cli
