// quillmere-batch: the conversion run over the paths of the command line.
#include "cli/batch_main.h"

#include <algorithm>

#include "cli/batch_options.h"
#include "engine/conversion_run.h"
#include "engine/pattern_replace.h"
#include "engine/rule_check.h"
#include "fs/file_io.h"
#include "fs/folder_access.h"
#include "fs/folder_walk.h"
#include "messages/failure_text.h"
#include "messages/folder_texts.h"
#include "messages/rule_file_text.h"
#include "messages/run_lines.h"
#include "rule_sets/last_import_record.h"
#include "rule_sets/rule_file_loading.h"
#include "rule_sets/rule_sheet.h"

namespace quillmere::cli {

namespace {

// --stats after the run's lines: each converted file's replacements (a dry run's lines
// already name them), then the totals.
void write_stats(const RunSummary& summary, bool dry_run, std::ostream& out) {
  if (!dry_run) {
    for (const FileOutcome& file : summary.files)
      if (file.converted()) out << replacements_line(file) << '\n';
  }
  out << run_totals_line(summary) << '\n';
}

}  // namespace

int run_batch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const BatchLimits& limits) {
  BatchOptions options;
  try {
    options = parse_batch_options(args);
  } catch (const UsageError& e) {
    err << "quillmere-batch: " << e.what() << "\n" << kUsageHint << "\n";
    return 2;
  }
  if (options.help) {
    out << kUsage;
    return 0;
  }

  const bool default_rules = !options.rule_file;
  const std::string rule_file = default_rules ? batch_default_rule_file() : *options.rule_file;
  if (default_rules && !path_exists(rule_file)) {
    err << "quillmere-batch: 没有规则文件: 工作目录中没有 " << rule_file
        << "，请用 --rules 指定规则文件\n";
    return 2;
  }
  if (options.output_dir && !is_directory(*options.output_dir)) {
    err << "quillmere-batch: 输出文件夹 " << *options.output_dir
        << (path_exists(*options.output_dir) ? " 不是文件夹\n" : " 不存在\n");
    return 2;
  }
  // An output folder nothing can be written into is refused before any file is read.
  if (options.output_dir) {
    if (const std::optional<SystemError> refusal = folder_write_refusal(*options.output_dir)) {
      err << "quillmere-batch: " << output_folder_not_writable_text(*options.output_dir, *refusal)
          << "\n";
      return 2;
    }
  }
  RuleSet rules;
  try {
    const std::optional<RuleSheetFormat> sheet = rule_sheet_format_of(rule_file);
    rules = sheet ? load_rule_sheet(rule_file, *sheet)
                  : load_rules(rule_file, RuleFileStrictness::text_rules);
  } catch (const RuleFileError& e) {
    err << "quillmere-batch: 无法使用规则文件 " << rule_file << ": "
        << describe(e, RuleFileWording::batch) << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "quillmere-batch: 无法使用规则文件 " << rule_file << ": " << describe(e) << "\n";
    return 2;
  }

  // Many independent files go through several converters at once; the console lines and
  // the output copies are the same as one after the other. A dry run reads what a run
  // reads (never writing a copy; the rule file and the record are only ever read here).
  ConversionOptions conversion;
  conversion.mode = options.mode;
  conversion.output_folder = options.output_dir;
  conversion.read_choice = options.read_choice;
  conversion.output_encoding = options.output_encoding;
  conversion.line_breaks = options.line_breaks;
  conversion.workers = ConversionOptions::workers_for_many_files();
  // Every converter compiles the pattern rules for itself: no more of them at once than
  // the memory holds, and none when even one would not fit.
  std::size_t compiled = 0;
  conversion.workers =
      converters_within_pattern_memory(rules, conversion, limits.pattern_memory, &compiled);
  if (conversion.workers == 0) {
    err << "quillmere-batch: 正则规则太多: 规则文件 " << rule_file << " 的 "
        << too_many_patterns_text(rules.size(), compiled, limits.pattern_memory) << "\n";
    return 2;
  }
  // Every rule that cannot be used is said once before any file's line; each file then
  // fails with the first of them.
  for (const Failure& failure : unusable_rules(rules, options.mode))
    err << "quillmere-batch: " << unusable_rule_line(failure) << "\n";
  // With -r every folder among the paths stands for the files of its tree that the filter
  // takes, in natural order (none, when it holds none); their copies keep their places
  // below the folder in an output folder. Paths listed one by one are taken as they are.
  std::vector<std::string> paths = options.paths;
  if (options.recursive) {
    NameFilter filter;
    if (options.include) filter.include = NamePatterns(*options.include);
    if (options.exclude) filter.exclude = NamePatterns(*options.exclude);
    FolderScan scan(options.paths, std::move(filter));
    scan.walk_all();
    for (const std::string& binary : scan.binary_files())
      err << skipped_binary_line(binary) << "\n";
    paths.clear();
    for (std::size_t i = 0; i < options.paths.size(); ++i) {
      if (!is_directory(options.paths[i])) {
        paths.push_back(options.paths[i]);
        continue;
      }
      for (const WalkedFile& file : scan.files_by_path()[i]) {
        if (!file.place.empty()) conversion.copy_places.try_emplace(file.path, file.place);
        paths.push_back(file.path);
      }
    }
  }
  conversion.keep_names = options.same_names;
  conversion.write_copies = !options.dry_run;
  const auto write_line = [&](const std::string& line) { out << line << '\n'; };
  ConsoleLines console(write_line);
  DryRunLines preview(write_line);
  RunObserver& lines = options.dry_run ? static_cast<RunObserver&>(preview) : console;
  try {
    const RunSummary summary = convert_files(paths, rules, conversion, lines);
    if (options.stats) write_stats(summary, options.dry_run, out);
    out.flush();
    return summary.failed() == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    const std::string text = run_failure_text(e);
    err << "quillmere-batch: 错误: " << text << "\n";
    out << text << '\n';
    out.flush();
    return 1;
  }
}

}  // namespace quillmere::cli
