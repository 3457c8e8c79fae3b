// The conversion run behind the Convert button.
#include "engine/conversion_run.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/decoding.h"
#include "engine/file_io.h"
#include "engine/output_copy.h"
#include "engine/pattern_replace.h"
#include "engine/plain_replace.h"
#include "engine/text_file_reader.h"

namespace quillmere {

namespace {

// Pattern rules compiled once per run, on first use. A rule that does not compile keeps
// its error, which then fails every file that reaches it.
class CompiledRules {
 public:
  explicit CompiledRules(size_t count) : slots_(count) {}

  PatternRule& get(size_t index, const Rule& rule) {
    auto& slot = slots_[index];
    if (std::holds_alternative<std::monostate>(slot)) {
      try {
        slot.emplace<PatternRule>(rule);
      } catch (const PatternError& e) {
        slot.emplace<std::string>(e.what());
      }
    }
    if (auto* error = std::get_if<std::string>(&slot)) throw PatternError(*error);
    return std::get<PatternRule>(slot);
  }

 private:
  std::vector<std::variant<std::monostate, PatternRule, std::string>> slots_;
};

// Applies every pattern rule to the unchanged text. A new text is made only once a rule
// matches; returns it, or nothing when no rule matched at all.
std::optional<std::string> apply_patterns(const std::string& unchanged, const RuleSet& rules,
                                          CompiledRules& compiled) {
  std::optional<std::string> working;
  for (size_t i = 0; i < rules.size(); ++i) {
    const Rule& rule = rules[i];
    if (rule.find.empty() || rule.replace.empty()) continue;
    if (auto replaced = compiled.get(i, rule).apply(working ? *working : unchanged))
      working = std::move(*replaced);
  }
  return working;
}

// Compares the text streaming through with the unchanged text, and passes it on.
class ChangeTracker : public TextSink {
 public:
  ChangeTracker(std::string_view unchanged, TextSink& next) : unchanged_(unchanged), next_(next) {}

  void write(std::string_view piece) override {
    if (!differs_) {
      differs_ = piece.size() > unchanged_.size() - seen_ ||
                 std::memcmp(unchanged_.data() + seen_, piece.data(), piece.size()) != 0;
    }
    seen_ += piece.size();
    next_.write(piece);
  }

  void finish() override {
    differs_ = differs_ || seen_ != unchanged_.size();
    next_.finish();
  }

  bool differs() const { return differs_; }

 private:
  std::string_view unchanged_;
  TextSink& next_;
  size_t seen_ = 0;
  bool differs_ = false;
};

// Plain rules run as a chain of streams over the unchanged text, straight into the
// output copy: the text goes through memory once, whatever the number of rules, and no
// second copy of it is kept. Returns whether the rules changed it.
bool write_with_plain_rules(const std::string& output_path, std::string_view unchanged,
                            const RuleSet& rules) {
  OutputCopyWriter writer(output_path);
  ChangeTracker tracker(unchanged, writer);
  std::vector<std::unique_ptr<PlainReplaceStream>> stages;
  TextSink* head = &tracker;
  for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
    if (rule->find.empty() || rule->replace.empty()) continue;
    stages.push_back(std::make_unique<PlainReplaceStream>(rule->find, rule->replace, *head));
    head = stages.back().get();
  }
  constexpr size_t kPiece = 64 * 1024;
  for (size_t at = 0; at < unchanged.size(); at += kPiece)
    head->write(unchanged.substr(at, kPiece));
  head->finish();
  return tracker.differs();
}

}  // namespace

struct FileConverter::Impl {
  Impl(RuleSet rule_set, bool pattern) : rules(std::move(rule_set)), pattern_mode(pattern) {}

  RuleSet rules;
  bool pattern_mode;
  CompiledRules compiled{rules.size()};

  FileOutcome convert(const std::string& path, const ConsoleLine& console) {
    if (!path_exists(path)) {
      console("文件不存在: " + path);
      return {path, FileResult::missing, "文件不存在"};
    }
    const std::string output_path = output_copy_path(path);
    auto decoded = read_text_file(path);
    if (!decoded) {
      console("无法读取文件: " + path);
      return {path, FileResult::undecodable, "无法读取文件（不是 UTF-8、GBK、GB2312 或 UTF-16）"};
    }
    const std::string& unchanged = decoded->text;
    bool changed = false;
    if (pattern_mode) {
      const std::optional<std::string> working = apply_patterns(unchanged, rules, compiled);
      write_output_copy(output_path, working ? *working : unchanged);
      changed = working && *working != unchanged;
    } else {
      changed = write_with_plain_rules(output_path, unchanged, rules);
    }
    if (changed) {
      console("文件已成功转换: " + path);
      return {path, FileResult::changed, {}};
    }
    return {path, FileResult::unchanged, {}};
  }
};

FileConverter::FileConverter(RuleSet rules, bool pattern_mode)
    : impl_(std::make_unique<Impl>(std::move(rules), pattern_mode)) {}

FileConverter::~FileConverter() = default;

FileOutcome FileConverter::convert(const std::string& path, const ConsoleLine& console) {
  try {
    return impl_->convert(path, console);
  } catch (const std::exception& e) {
    console("处理文件时出错: " + path + ", 错误: " + e.what());
    return {path, FileResult::failed, e.what()};
  } catch (...) {
    console("处理文件时出错: " + path + ", 错误: 未知错误");
    return {path, FileResult::failed, "未知错误"};
  }
}

std::size_t RunSummary::count(FileResult r) const {
  return static_cast<std::size_t>(std::count_if(
      files.begin(), files.end(), [r](const FileOutcome& f) { return f.result == r; }));
}

RunSummary apply_rules(const RunCollaborators& with) {
  RunSummary summary;
  try {
    with.save_current_rules();
    const std::vector<std::string> paths = with.file_rows();
    if (paths.empty()) {
      with.set_status("没有选择任何文件");
      return summary;
    }
    summary.started = true;
    with.set_status("转换中...");
    const RuleSet rules = with.current_rules();
    const bool pattern_mode = with.pattern_flag();
    FileConverter converter(rules, pattern_mode);
    for (size_t i = 0; i < paths.size(); ++i) {
      summary.files.push_back(converter.convert(paths[i], with.console));
      if (with.progress) with.progress(i + 1, paths.size());
    }
    with.set_status("转换完成");
  } catch (const std::exception& e) {
    const std::string text = std::string("转换过程出错: ") + e.what();
    summary.aborted = true;
    summary.abort_reason = e.what();
    with.error_box("错误", text);
    with.set_status("转换失败");
    with.console(text);
  }
  return summary;
}

}  // namespace quillmere
