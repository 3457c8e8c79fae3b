// quillmere-batch's command line.
#include "cli/batch_options.h"

namespace quillmere::cli {

const char* const kUsage =
    "usage: quillmere-batch [--regex | --extended] [--rules RULEFILE] [--output-dir DIR] PATH...\n"
    "       quillmere-batch [--dry-run] [--stats] [the options above] PATH...\n"
    "\n"
    "Applies the rules of RULEFILE to every PATH in order and writes each result as UTF-8\n"
    "with CR LF line breaks beside its source, named stem + \"OK\" + extension.\n"
    "\n"
    "  --regex            rules are regular expressions (numbering with {counter} and\n"
    "                     {countzhcn} in the replacement)\n"
    "  --extended         rules are literal texts with escapes: \\n \\r \\t \\0 \\\\\n"
    "                     \\xHH \\uHHHH\n"
    "  --output-dir DIR   write the copies into the folder DIR instead of beside their\n"
    "                     sources; a second source with the same copy name fails\n"
    "  --rules RULEFILE   JSON rule file; default: the file named by last_config.json when\n"
    "                     it loads, else txtmd.json in the working directory\n"
    "  --dry-run          read and convert every PATH but write nothing; one line per\n"
    "                     PATH: \"预览: PATH, 编码: ENCODING, 替换: N\" for a file that\n"
    "                     would be converted, else the line of its failure; the exit\n"
    "                     status is the run's\n"
    "  --stats            after the usual lines, \"替换: N, 文件: PATH\" for every converted\n"
    "                     file and a last line \"共替换 N 处，转换 F 个文件，失败 K 个\";\n"
    "                     with --dry-run, only that last line after the dry-run lines\n"
    "  --help             show this text\n"
    "  --                 end of options\n"
    "\n"
    "Exit status: 0 every file converted, 1 some file failed, 2 bad usage or rule file.\n";

BatchOptions parse_batch_options(const std::vector<std::string>& args) {
  BatchOptions options;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      options.paths.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--regex" || arg == "--extended") {
      const SearchMode mode = arg == "--regex" ? SearchMode::pattern : SearchMode::extended;
      if (options.mode != SearchMode::plain && options.mode != mode)
        throw UsageError("--regex and --extended cannot be used together");
      options.mode = mode;
    } else if (arg == "--output-dir") {
      if (i + 1 == args.size()) throw UsageError("--output-dir needs a folder");
      options.output_dir = args[++i];
    } else if (arg.starts_with("--output-dir=")) {
      options.output_dir = arg.substr(13);
      if (options.output_dir->empty()) throw UsageError("--output-dir needs a folder");
    } else if (arg == "--dry-run") {
      options.dry_run = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (arg == "--rules") {
      if (i + 1 == args.size()) throw UsageError("--rules needs a rule file");
      options.rule_file = args[++i];
    } else if (arg.starts_with("--rules=")) {
      options.rule_file = arg.substr(8);
      if (options.rule_file->empty()) throw UsageError("--rules needs a rule file");
    } else {
      throw UsageError("unknown option " + arg);
    }
  }
  if (!options.help && options.paths.empty()) throw UsageError("no PATH given");
  return options;
}

}  // namespace quillmere::cli
