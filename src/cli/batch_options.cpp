// quillmere-batch's command line.
#include "cli/batch_options.h"

#include <optional>
#include <span>

namespace quillmere::cli {

namespace {

// The names of the choices, as the usage error lists them: "auto、utf-8、gbk".
template <typename Choice>
std::string listed(std::span<const NamedChoice<Choice>> choices) {
  // The separator goes only between names, so one choice gives just its name and an empty span an
  // empty string.
  std::string text;
  for (const auto& choice : choices) {
    if (!text.empty()) text += "、";
    text += choice.name;
  }
  return text;
}

// The value of option `name` at args[i] ("--name VALUE" or "--name=VALUE"), or nothing
// when args[i] is another option; i moves past a value that follows.
std::optional<std::string> option_value(const std::vector<std::string>& args, size_t& i,
                                        const std::string& name, const char* what) {
  const std::string& arg = args[i];
  if (arg == name) {
    // "--name" as the last argument is refused rather than reading past the end.
    if (i + 1 == args.size()) throw UsageError(name + " 后面需要" + what);
    // Moving i onto the value makes the caller's ++i step past it. The value is taken as it is,
    // even when it begins with '-'.
    return args[++i];
  }
  // For "--encoding=gbk", name.size() is 10, so substr(11) gives "gbk".
  if (arg.starts_with(name + "=")) {
    std::string value = arg.substr(name.size() + 1);
    // "--name=" with nothing after it is refused like a missing value.
    if (value.empty()) throw UsageError(name + " 后面需要" + what);
    return value;
  }
  // Nothing here lets the caller try its next branch; "--encodingX" matches neither form and ends
  // up as an unknown option.
  return std::nullopt;
}

template <typename Choice>
Choice chosen(const std::string& option, const std::string& value,
              std::optional<Choice> (*named)(std::string_view),
              std::span<const NamedChoice<Choice>> choices) {
  // The lookup function decides which spellings count. Only a value it refuses gets the error
  // listing every name in `choices`.
  if (const std::optional<Choice> choice = named(value)) return *choice;
  throw UsageError(option + " 的值 " + value + " 无效，可用的值: " + listed(choices));
}

}  // namespace

const char* const kUsage =
    "用法: quillmere-batch [--regex | --extended] [--rules 规则文件] [--output-dir 文件夹] "
    "路径...\n"
    "      quillmere-batch [--dry-run] [--stats] [--same-names] [以上选项] 路径...\n"
    "      quillmere-batch -r [--include 模式] [--exclude 模式] [以上选项] 路径...\n"
    "      quillmere-batch [--encoding 编码] [--output-encoding 编码]\n"
    "                      [--line-breaks 换行] [以上选项] 路径...\n"
    "\n"
    "按顺序对每个路径应用规则文件中的规则，把结果（默认以 UTF-8 编码、CR LF 换行）\n"
    "写到源文件旁边，文件名为原名加“OK”再加扩展名（notes.txt → notesOK.txt）。\n"
    "\n"
    "  --regex               规则为正则表达式（窗口中的“正达式”）；替换内容中可用\n"
    "                        {counter} 和 {countzhcn} 编号\n"
    "  --extended            规则为普通文本加转义（窗口中的“扩展式”）:\n"
    "                        \\n \\r \\t \\0 \\\\ \\xHH \\uHHHH\n"
    "  --output-dir 文件夹   副本写入该文件夹，不写到源文件旁边；两个源文件的\n"
    "                        副本同名时，后一个失败；文件夹须已存在且可写入\n"
    "  --same-names          （须与 --output-dir 同用）副本保留原文件名，不加“OK”\n"
    "  -r, --recursive       路径中的文件夹连同子文件夹一起转换：按自然顺序（第2章\n"
    "                        在第10章之前），先文件后子文件夹；跳过二进制文件（在\n"
    "                        标准错误输出“跳过二进制文件: 路径”）；与 --output-dir\n"
    "                        同用时副本按原来的子文件夹结构写入\n"
    "  --include 模式        （须与 -r 同用）只转换文件夹中文件名符合模式的文件，\n"
    "                        模式用分号分隔，不区分大小写，如 \"*.txt;*.md;*.log\"；\n"
    "                        默认为 *.txt;*.md;*.html;*.csv;*.json\n"
    "  --exclude 模式        （须与 -r 同用）不转换文件夹中文件名符合模式的文件；\n"
    "                        两者都不影响直接列出的文件\n"
    "  --encoding 编码       按此编码读取每个文件，不自动判断；不符合此编码的\n"
    "                        文件为“无法读取文件”。编码不区分大小写，可用:\n"
    "                        auto（默认，自动判断）、utf-8、gbk、gb18030、\n"
    "                        big5（繁体中文）、shift_jis 和 euc-jp（日文）、\n"
    "                        euc-kr（韩文）、utf-16le、utf-16be 或 windows-1252\n"
    "  --output-encoding 编码\n"
    "                        副本的编码: utf-8（默认；源文件带 BOM 时照样\n"
    "                        写出 BOM）、utf-8-bom（总带 BOM）、gbk、gb18030\n"
    "                        或 source（与源文件相同）；有字符无法用此编码\n"
    "                        表示时该文件失败，不写副本\n"
    "  --line-breaks 换行    副本的换行: crlf（默认）、lf 或 source（与源文件\n"
    "                        的第一个换行相同，没有换行时为 CR LF）\n"
    "  --rules 规则文件      JSON 规则文件，或 .csv、.tsv 表格（查找、替换两列，\n"
    "                        或有列名的表头）；默认用 last_config.json 记录的规则\n"
    "                        文件（能加载时），否则用工作目录中的 txtmd.json\n"
    "  --dry-run             读取并转换每个路径，但不写入任何文件；每个路径一行:\n"
    "                        能转换的文件为“预览: 路径, 编码: 编码名, 替换: N”，\n"
    "                        否则为它的出错行；退出状态与实际转换相同\n"
    "  --stats               在通常的各行之后，每个转换成功的文件一行\n"
    "                        “替换: N, 文件: 路径”，最后一行\n"
    "                        “共替换 N 处，转换 F 个文件，失败 K 个”；与 --dry-run\n"
    "                        同用时，预览各行之后只有最后这一行\n"
    "  --help                显示本说明\n"
    "  --                    其后的参数都是路径\n"
    "\n"
    "按 GBK 或 GB2312 读取、却更像 Big5、Shift_JIS、EUC-JP、EUC-KR 或 UTF-16 的文件\n"
    "照常转换，并在它的那一行之后输出“编码存疑: 路径, 已按 GBK 读取, 可能是 Big5”。\n"
    "\n"
    "退出状态: 0 全部文件转换成功，1 有文件转换失败，2 用法错误或规则文件不可用。\n";

const char* const kUsageHint = "请用 quillmere-batch --help 查看用法";

// Options and paths may come in any order; a repeated option that holds a value keeps its last
// one.
BatchOptions parse_batch_options(const std::vector<std::string>& args) {
  BatchOptions options;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--", and for an empty argument, a lone "-" or anything not starting with '-', the
    // argument is a path.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      options.paths.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--regex" || arg == "--extended") {
      const SearchMode mode = arg == "--regex" ? SearchMode::pattern : SearchMode::extended;
      // Repeating the same mode flag is allowed; only mixing --regex with --extended is an error.
      if (options.mode != SearchMode::plain && options.mode != mode)
        throw UsageError("--regex 与 --extended 不能同时使用");
      options.mode = mode;
    } else if (arg == "--output-dir") {
      if (i + 1 == args.size()) throw UsageError("--output-dir 后面需要一个文件夹");
      options.output_dir = args[++i];
    } else if (arg.starts_with("--output-dir=")) {
      // 13 is the length of "--output-dir=".
      options.output_dir = arg.substr(13);
      if (options.output_dir->empty()) throw UsageError("--output-dir 后面需要一个文件夹");
    } else if (arg == "-r" || arg == "--recursive") {
      options.recursive = true;
    } else if (arg == "--same-names") {
      options.same_names = true;
    } else if (arg == "--include" || arg == "--exclude") {
      if (i + 1 == args.size()) throw UsageError(arg + " 后面需要文件名模式");
      (arg == "--include" ? options.include : options.exclude) = args[++i];
    } else if (arg.starts_with("--include=") || arg.starts_with("--exclude=")) {
      // Both prefixes are ten characters long, so one substr(10) serves both, and an empty pattern
      // is stored as given.
      const bool include = arg.starts_with("--include=");
      (include ? options.include : options.exclude) = arg.substr(10);
    } else if (arg == "--dry-run") {
      options.dry_run = true;
    } else if (arg == "--stats") {
      options.stats = true;
    } else if (const auto read = option_value(args, i, "--encoding", "一个编码")) {
      options.read_choice =
          chosen<ReadChoice>("--encoding", *read, read_choice_named, read_choices());
    } else if (const auto output = option_value(args, i, "--output-encoding", "一个编码")) {
      options.output_encoding = chosen<OutputEncoding>("--output-encoding", *output,
                                                       output_encoding_named, output_encodings());
    } else if (const auto breaks = option_value(args, i, "--line-breaks", "换行方式")) {
      options.line_breaks = chosen<LineBreakChoice>("--line-breaks", *breaks,
                                                    line_break_choice_named, line_break_choices());
    } else if (arg == "--rules") {
      if (i + 1 == args.size()) throw UsageError("--rules 后面需要一个规则文件");
      options.rule_file = args[++i];
    } else if (arg.starts_with("--rules=")) {
      // 8 is the length of "--rules=".
      options.rule_file = arg.substr(8);
      if (options.rule_file->empty()) throw UsageError("--rules 后面需要一个规则文件");
    } else {
      // Any other argument of two or more characters that starts with '-', such as "-x", is an
      // error.
      throw UsageError("未知选项 " + arg);
    }
  }
  // With --help the checks below are skipped, so "--help" alone is valid. Unknown options still
  // throw earlier, inside the loop.
  if (options.help) return options;
  // These checks run after the loop, so order does not matter: "--include *.txt -r" passes.
  if ((options.include || options.exclude) && !options.recursive)
    throw UsageError(std::string(options.include ? "--include" : "--exclude") + " 只能与 -r 同用");
  if (options.same_names && !options.output_dir)
    throw UsageError("--same-names 只能与 --output-dir 同用");
  // The missing path is checked last, so an option that conflicts with another is reported before
  // it.
  if (options.paths.empty()) throw UsageError("没有给出要转换的路径");
  return options;
}

}  // namespace quillmere::cli
