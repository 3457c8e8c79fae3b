// The toolkit's standard dialogs and message boxes.
#include "tk/dialogs.h"

#include <utility>

namespace quillmere::tk {
namespace {

std::string file_types_list(Interpreter& interp, const std::vector<FileType>& types) {
  std::vector<std::string> entries;
  for (const FileType& type : types) {
    entries.push_back(interp.make_list({type.title, type.patterns}));
  }
  return interp.make_list(entries);
}

// The dialog's parent, and the folder it opens in when there is one.
std::vector<std::string> with_common_options(std::vector<std::string> words,
                                             const std::string& initial_folder) {
  if (!initial_folder.empty()) words.insert(words.end(), {"-initialdir", initial_folder});
  words.insert(words.end(), {"-parent", "."});
  return words;
}

std::optional<std::string> chosen(std::string path) {
  if (path.empty()) return std::nullopt;
  return path;
}

void show_message_box(Interpreter& interp, const char* icon, const std::string& title,
                      const std::string& text) {
  interp.call("tk_messageBox", "-icon", icon, "-type", "ok", "-title", title, "-message", text,
              "-parent", ".");
}

}  // namespace

std::vector<std::string> ask_open_files(Interpreter& interp, const std::vector<FileType>& types,
                                        const std::string& initial_folder) {
  return interp.list_elements(interp.call_words(with_common_options(
      {"tk_getOpenFile", "-multiple", "1", "-filetypes", file_types_list(interp, types)},
      initial_folder)));
}

std::optional<std::string> ask_open_file(Interpreter& interp, const std::vector<FileType>& types,
                                         const std::string& initial_folder) {
  return chosen(interp.call_words(with_common_options(
      {"tk_getOpenFile", "-filetypes", file_types_list(interp, types)}, initial_folder)));
}

std::optional<std::string> ask_save_file(Interpreter& interp, const std::string& default_extension,
                                         const std::vector<FileType>& types,
                                         const std::string& initial_folder) {
  return chosen(interp.call_words(
      with_common_options({"tk_getSaveFile", "-defaultextension", default_extension, "-filetypes",
                           file_types_list(interp, types)},
                          initial_folder)));
}

std::optional<std::string> ask_directory(Interpreter& interp, const std::string& initial_folder,
                                         const std::string& title, bool must_exist) {
  std::vector<std::string> words = {"tk_chooseDirectory"};
  if (!title.empty()) words.insert(words.end(), {"-title", title});
  if (must_exist) words.insert(words.end(), {"-mustexist", "1"});
  return chosen(interp.call_words(with_common_options(std::move(words), initial_folder)));
}

void show_error_box(Interpreter& interp, const std::string& title, const std::string& text) {
  show_message_box(interp, "error", title, text);
}

void show_info_box(Interpreter& interp, const std::string& title, const std::string& text) {
  show_message_box(interp, "info", title, text);
}

bool ask_yes_no(Interpreter& interp, const std::string& title, const std::string& text) {
  return interp.call("tk_messageBox", "-icon", "question", "-type", "yesno", "-title", title,
                     "-message", text, "-parent", ".") == "yes";
}

}  // namespace quillmere::tk
