// The copies' places in a run: no copy replaces a path of the run, and a copy name shared
// by several sources goes to the first whose copy is written, in list order.
#include "engine/conversion_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/native_separator.h"
#include "support/temp_dir.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;
using Files = std::vector<std::pair<std::string, std::string>>;  // path, bytes

#define SEP QUILLMERE_NATIVE_SEPARATOR

// A file's outcome in a few words: its result, and for the copy failures the copy or the
// source that took the name.
std::string summary_of(const FileOutcome& outcome) {
  switch (outcome.result) {
    case FileResult::changed:
      return "changed";
    case FileResult::unchanged:
      return "unchanged";
    case FileResult::missing:
      return "missing";
    case FileResult::undecodable:
      return "undecodable";
    case FileResult::failed:
      break;
  }
  if (!outcome.failure) return "failed";
  if (const auto* is_source = outcome.failure->get<CopyIsSource>())
    return "is a source: " + is_source->copy + " (" + is_source->source + ")";
  if (const auto* clash = outcome.failure->get<CopyNameClash>())
    return "taken by " + clash->earlier_source + ": " + clash->copy;
  return "failed: " + technical_text(*outcome.failure);
}

struct Case {
  const char* what;
  Files files;                        // before the run
  std::vector<std::string> links;     // "LINK>TARGET": symbolic links made before the run
  std::optional<std::string> folder;  // the output folder
  std::vector<std::string> paths;
  std::vector<std::string> outcomes;  // summary_of, in path order
  Files after;                        // some files after the run
};

const std::string kUndecodable("\x91\x03\x3D", 3);

std::vector<Case> cases() {
  std::vector<Case> all = {
      // A copy over a listed source, in either order: the source stays, the other converts.
      {"copy is a later path",
       {{"a.txt", "a\n"}, {"aOK.txt", "keep a\n"}},
       {},
       {},
       {"a.txt", "aOK.txt"},
       {"is a source: aOK.txt (aOK.txt)", "changed"},
       {{"aOK.txt", "keep a\n"}, {"aOKOK.txt", "keep b\r\n"}}},
      {"copy is an earlier path",
       {{"a.txt", "a\n"}, {"aOK.txt", "keep a\n"}},
       {},
       {},
       {"aOK.txt", "a.txt"},
       {"changed", "is a source: aOK.txt (aOK.txt)"},
       {{"aOK.txt", "keep a\n"}, {"aOKOK.txt", "keep b\r\n"}}},
      // A listed path that does not exist blocks nothing; a copy there that is not listed is
      // overwritten as always.
      {"listed path not there",
       {{"a.txt", "a\n"}, {"b.txt", "a\n"}, {"bOK.txt", "old\n"}},
       {},
       {},
       {"aOK.txt", "a.txt", "b.txt"},
       {"missing", "changed", "changed"},
       {{"aOK.txt", "b\r\n"}, {"bOK.txt", "b\r\n"}}},
      // Into an output folder: a listed file in it, and the folder of the sources itself.
      {"output folder holds a listed path",
       {{"o2/nOK.txt", "keep a\n"}, {"s2/n.txt", "a\n"}},
       {},
       "o2",
       {"o2/nOK.txt", "s2/n.txt"},
       {"changed", "is a source: o2" SEP "nOK.txt (o2/nOK.txt)"},
       {{"o2/nOK.txt", "keep a\n"}, {"o2/nOKOK.txt", "keep b\r\n"}}},
      {"output folder is the sources' own",
       {{"s/a.txt", "a\n"}, {"s/aOK.txt", "keep a\n"}, {"s/c.txt", "a\n"}},
       {},
       "s",
       {"s/a.txt", "s/c.txt", "s/aOK.txt"},
       {"is a source: s" SEP "aOK.txt (s/aOK.txt)", "changed", "changed"},
       {{"s/aOK.txt", "keep a\n"}, {"s/cOK.txt", "b\r\n"}}},
      // Only a file whose copy is written takes its copy name.
      {"missing file before",
       {{"x.txt", "a\n"}, {"o/.keep", ""}},
       {},
       "o",
       {"no/such/dir/x.txt", "x.txt"},
       {"missing", "changed"},
       {{"o/xOK.txt", "b\r\n"}}},
      {"missing file after a clash",
       {{"a/x.txt", "a\n"}, {"o/.keep", ""}},
       {},
       "o",
       {"a/x.txt", "b/x.txt", "c/x.txt"},
       {"changed", "missing", "missing"},
       {{"o/xOK.txt", "b\r\n"}}},
      {"failed files before",
       {{"bad/x.txt", kUndecodable},
        {"dir/x.txt/.keep", ""},
        {"a/x.txt", "a\n"},
        {"b/x.txt", "a\n"},
        {"o/.keep", ""}},
       {},
       "o",
       {"bad/x.txt", "dir/x.txt", "a/x.txt", "b/x.txt", "a/x.txt"},
       {"undecodable", "failed: a folder, not a file dir/x.txt", "changed",
        "taken by a/x.txt: o" SEP "xOK.txt", "changed"},
       {{"o/xOK.txt", "b\r\n"}}},
  };
#ifndef _WIN32
  // The same file by another name: a listed link, a folder reached through a link. A link
  // at a copy's name is replaced itself, so the listed file it leads to is not at stake.
  all.push_back({"listed link to the copy",
                 {{"a.txt", "a\n"}, {"aOK.txt", "keep a\n"}},
                 {"link.txt>aOK.txt"},
                 {},
                 {"a.txt", "link.txt"},
                 {"is a source: aOK.txt (link.txt)", "changed"},
                 {{"aOK.txt", "keep a\n"}, {"linkOK.txt", "keep b\r\n"}}});
  all.push_back({"copy through a linked folder",
                 {{"d/a.txt", "a\n"}, {"d/aOK.txt", "keep a\n"}},
                 {"l>d"},
                 {},
                 {"l/a.txt", "d/aOK.txt"},
                 {"is a source: l/aOK.txt (d/aOK.txt)", "changed"},
                 {{"d/aOK.txt", "keep a\n"}}});
  all.push_back({"link at the copy's name",
                 {{"a.txt", "a\n"}, {"b.txt", "keep\n"}},
                 {"aOK.txt>b.txt"},
                 {},
                 {"a.txt", "b.txt"},
                 {"changed", "unchanged"},
                 {{"aOK.txt", "b\r\n"}, {"b.txt", "keep\n"}}});
#endif
  return all;
}

// Each case one after the other and with four workers, as a dry run first (which must
// say the same and write nothing) and then as a run.
TEST(CopyPlan, NoCopyReplacesASourceAndCopyNamesGoInListOrder) {
  for (const Case& c : cases()) {
    for (const unsigned workers : {1u, 4u}) {
      SCOPED_TRACE(std::string(c.what) + ", workers " + std::to_string(workers));
      testing::TempDir dir;
      testing::ScopedWorkingDir cwd(dir.path());
      for (const auto& [path, bytes] : c.files) {
        if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
        write_bytes(path, bytes);
      }
      for (const std::string& link : c.links) {
        const size_t arrow = link.find('>');
        fs::create_symlink(link.substr(arrow + 1), link.substr(0, arrow));
      }
      ConversionOptions options;
      options.output_folder = c.folder;
      options.workers = workers;
      RunObserver quiet;
      for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "run" : "dry run");
        options.write_copies = write;
        const RunSummary summary = convert_files(c.paths, {{"a", "b"}}, options, quiet);
        std::vector<std::string> outcomes;
        for (const FileOutcome& file : summary.files) outcomes.push_back(summary_of(file));
        EXPECT_EQ(outcomes, c.outcomes);
      }
      for (const auto& [path, bytes] : c.after) EXPECT_EQ(read_bytes(path), bytes) << path;
    }
  }
}

// Files from a folder's walk keep their places below the output folder (folders made as
// the copies are written, never in a dry run), and with kept names the copies are named as
// their sources; the clash and source rules hold unchanged.
TEST(CopyPlan, PlacesBelowTheOutputFolderAndKeptNames) {
  for (const unsigned workers : {1u, 4u}) {
    SCOPED_TRACE("workers " + std::to_string(workers));
    testing::TempDir dir;
    testing::ScopedWorkingDir cwd(dir.path());
    for (const char* name : {"book/v1/ch.txt", "book/v2/ch.txt", "one/ch.txt", "two/ch.txt",
                             "out/v3", "s/a.txt", "s/b.txt"}) {
      fs::create_directories(fs::path(name).parent_path());
      write_bytes(name, "a\n");
    }
    const std::vector<std::string> paths = {"book/v1/ch.txt", "book/v2/ch.txt", "one/ch.txt",
                                            "two/ch.txt", "book/v1/ch.txt"};
    ConversionOptions options;
    options.workers = workers;
    options.output_folder = "out";
    options.copy_places = {{"book/v1/ch.txt", "v1"}, {"book/v2/ch.txt", "v2"}};
    RunObserver quiet;
    const auto outcomes = [&](const std::vector<std::string>& run_paths) {
      std::vector<std::string> said;
      for (const FileOutcome& file : convert_files(run_paths, {{"a", "b"}}, options, quiet).files)
        said.push_back(summary_of(file));
      return said;
    };
    // The same file listed twice takes its own name again; another source with it fails.
    const std::vector<std::string> mirrored = {
        "changed", "changed", "changed", "taken by one/ch.txt: out" SEP "chOK.txt", "changed"};
    options.write_copies = false;
    EXPECT_EQ(outcomes(paths), mirrored);
    EXPECT_FALSE(fs::exists("out/v1")) << "a dry run makes no folder";
    options.write_copies = true;
    EXPECT_EQ(outcomes(paths), mirrored);
    EXPECT_EQ(read_bytes("out/v1/chOK.txt"), "b\r\n");
    EXPECT_EQ(read_bytes("out/v2/chOK.txt"), "b\r\n");
    EXPECT_EQ(read_bytes("out/chOK.txt"), "b\r\n");

    options.keep_names = true;
    EXPECT_EQ(
        outcomes({"book/v2/ch.txt", "one/ch.txt", "two/ch.txt"}),
        (std::vector<std::string>{"changed", "changed", "taken by one/ch.txt: out" SEP "ch.txt"}));
    EXPECT_EQ(read_bytes("out/v2/ch.txt"), "b\r\n");
    EXPECT_EQ(read_bytes("out/ch.txt"), "b\r\n");
    EXPECT_EQ(read_bytes("one/ch.txt"), "a\n");
    // Into the sources' own folder a kept name is the source itself: refused, never written.
    options.output_folder = "s";
    options.copy_places = {};
    EXPECT_EQ(outcomes({"s/a.txt", "s/b.txt"}),
              (std::vector<std::string>{"is a source: s" SEP "a.txt (s/a.txt)",
                                        "is a source: s" SEP "b.txt (s/b.txt)"}));
    EXPECT_EQ(read_bytes("s/a.txt"), "a\n");
    // A file where a place's folder should be fails that file alone.
    options.output_folder = "out";
    options.copy_places = {{"book/v1/ch.txt", "v3"}};
    options.keep_names = false;
    const RunSummary blocked =
        convert_files({"book/v1/ch.txt", "book/v2/ch.txt"}, {{"a", "b"}}, options, quiet);
    ASSERT_EQ(blocked.files.size(), 2u);
    ASSERT_TRUE(blocked.files[0].failure);
    const auto* failure = blocked.files[0].failure->get<FileFailure>();
    ASSERT_NE(failure, nullptr) << summary_of(blocked.files[0]);
    EXPECT_EQ(failure->operation, FileOperation::create);
    EXPECT_EQ(blocked.files[1].result, FileResult::changed);
  }
}

}  // namespace
}  // namespace quillmere
