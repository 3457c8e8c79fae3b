// quillmere-batch over folders: -r with the walk's natural order, filter, binary files and
// mirrored output folder; --same-names; an output folder that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch_in_process.h"
#include "support/native_separator.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quillmere::cli {
namespace {

namespace fs = std::filesystem;
using quillmere::testing::read_bytes;
using quillmere::testing::write_bytes;
using Args = std::vector<std::string>;

#define SEP QUILLMERE_NATIVE_SEPARATOR

// A UTF-8 name as a path (a narrow name would not reach Windows as UTF-8).
fs::path u8(std::string_view name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

void put(std::string_view name, std::string_view bytes) {
  if (u8(name).has_parent_path()) fs::create_directories(u8(name).parent_path());
  std::ofstream out(u8(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string got(std::string_view name) {
  std::ifstream in(u8(name), std::ios::binary);
  if (!in) return "(missing)";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class BatchFolders : public BatchInTempDir {
 protected:
  void SetUp() override {
    write_bytes("r.json", R"({"rules": [{"find": "a", "replace": "b"}]})");
    for (const char* name :
         {"book/第10章.txt", "book/第2章.txt", "book/notes.log", "book/卷2/第1章.txt",
          "book/卷1/第1章.txt", "book/skip.bak", "loose.bak", "out/.keep"}) {
      put(name, "a\n");
    }
    put("book/cover.txt", std::string("\x89PNG\0\0\0\x01", 8));
  }
};

// The tree in natural order, files before subfolders; the binary file named on standard
// error and left out; copies mirrored below the output folder; a file listed by itself is
// never filtered.
TEST_F(BatchFolders, RecursiveWalksInNaturalOrderAndMirrorsTheTree) {
  const BatchRun run =
      batch({"--rules", "r.json", "-r", "--output-dir", "out", "book", "loose.bak"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "跳过二进制文件: book" SEP "cover.txt\n");
  EXPECT_EQ(run.out, "文件已成功转换: book" SEP
                     "第2章.txt\n"
                     "文件已成功转换: book" SEP
                     "第10章.txt\n"
                     "文件已成功转换: book" SEP "卷1" SEP
                     "第1章.txt\n"
                     "文件已成功转换: book" SEP "卷2" SEP
                     "第1章.txt\n"
                     "文件已成功转换: loose.bak\n");
  for (const char* copy : {"out/第2章OK.txt", "out/第10章OK.txt", "out/卷1/第1章OK.txt",
                           "out/卷2/第1章OK.txt", "out/looseOK.bak"})
    EXPECT_EQ(got(copy), "b\r\n") << copy;
  EXPECT_FALSE(fs::exists("out/notesOK.log")) << "not among the default types";

  // --include and --exclude take the walk's files only; beside the sources no tree is made.
  const BatchRun filtered = batch({"--rules=r.json", "--recursive", "--include", "*.LOG;*.txt",
                                   "--exclude=第1章*", "--dry-run", "book", "loose.bak"});
  EXPECT_EQ(filtered.status, 0) << filtered.err;
  EXPECT_EQ(filtered.out, "预览: book" SEP
                          "notes.log, 编码: UTF-8, 替换: 1\n"
                          "预览: book" SEP
                          "第2章.txt, 编码: UTF-8, 替换: 1\n"
                          "预览: book" SEP
                          "第10章.txt, 编码: UTF-8, 替换: 1\n"
                          "预览: loose.bak, 编码: UTF-8, 替换: 1\n");
}

// Without -r a folder fails as ever; --include, --exclude and --same-names out of place are
// bad usage.
TEST_F(BatchFolders, FoldersWithoutRecursiveAndMisplacedOptions) {
  const BatchRun plain = batch({"--rules", "r.json", "book"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, "处理文件时出错: book, 错误: 无法读取 book: 这是一个文件夹，不是文件\n");
  const struct {
    Args args;
    std::string message;
  } cases[] = {
      {{"--include", "*.txt", "book"}, "--include 只能与 -r 同用"},
      {{"--exclude=*.bak", "book"}, "--exclude 只能与 -r 同用"},
      {{"-r", "book", "--include"}, "--include 后面需要文件名模式"},
      {{"--same-names", "a.txt"}, "--same-names 只能与 --output-dir 同用"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const BatchRun r = batch(option_first("--rules=r.json", c.args));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quillmere-batch: " + c.message + "\n请用 quillmere-batch --help 查看用法\n");
  }
}

// --same-names: the copies are named as their sources; the clash and source rules hold.
TEST_F(BatchFolders, SameNamesKeepTheSourcesNames) {
  write_bytes("x.txt", "a\n");
  const BatchRun run =
      batch({"--rules", "r.json", "--output-dir", "out", "--same-names", "-r", "book", "x.txt"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(got("out/第2章.txt"), "b\r\n");
  EXPECT_EQ(got("out/卷1/第1章.txt"), "b\r\n");
  EXPECT_EQ(read_bytes("out/x.txt"), "b\r\n");
  EXPECT_FALSE(fs::exists("out/xOK.txt"));
  // Into the sources' own folder the copy would be the source: refused, left as it is.
  const BatchRun own = batch({"--rules", "r.json", "--output-dir", ".", "--same-names", "x.txt"});
  EXPECT_EQ(own.status, 1);
  EXPECT_EQ(own.out,
            "处理文件时出错: x.txt, 错误: 输出文件 ." SEP "x.txt 是本次转换的源文件，不会覆盖\n");
  EXPECT_EQ(read_bytes("x.txt"), "a\n");
}

#ifndef _WIN32
// An output folder this process may not write into is refused before any file is read,
// with status 2 and the reason. As root every folder can be written: the batch tool then
// runs as an unprivileged user in a child process.
TEST_F(BatchFolders, AnOutputFolderThatCannotBeWrittenIsRefusedBeforeAnyFileIsRead) {
  fs::create_directories("closed");
  fs::permissions("closed", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(".", fs::perms::all);
  write_bytes("x.txt", "a\n");
  fs::permissions("x.txt", fs::perms::all);
  fs::permissions("r.json", fs::perms::all);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    const BatchRun r = batch({"--rules", "r.json", "--output-dir", "closed", "x.txt"});
    const std::string said = r.out + "|" + r.err;
    if (write(pipe_ends[1], said.data(), said.size()) != ssize_t(said.size())) _exit(101);
    _exit(r.status);
  }
  close(pipe_ends[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(said, "|quillmere-batch: 输出文件夹 closed 无法写入: 没有访问权限\n");
  EXPECT_FALSE(fs::exists("closed/xOK.txt"));
}
#endif

}  // namespace
}  // namespace quillmere::cli
