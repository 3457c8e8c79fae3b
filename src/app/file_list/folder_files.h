// The files a folder gives the file list: those inside it and its subfolders whose
// extensions are those of the import dialog's supported types, found by a walk that can
// stop and go on.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere {

// The extensions of the supported file types, in the order of the import dialog.
inline constexpr std::array<std::string_view, 5> kSupportedExtensions = {".txt", ".md", ".html",
                                                                         ".csv", ".json"};

// How many files a dropped or chosen folder adds before the window asks whether to add
// more: a walk that has found more than this many stops and waits for the answer.
inline constexpr std::size_t kFilesBeforeAsking = 100000;

// Whether the name ends in a supported extension, compared without regard to ASCII case
// (".TXT" is one), as the dialog's patterns ("*.txt") match it.
bool has_supported_extension(std::string_view name);

// Whether any of the paths is a folder: only then does a drop need a walk.
bool any_folder(const std::vector<std::string>& paths);

// The walk over the paths of a drop or a chooser. Each path that is a folder is walked
// with its subfolders at any depth, in path order (component by component, each compared
// by its code units), for the regular files with a supported extension. A link is followed
// only when its target lies inside the tree of the folder being walked (the folder's own
// path with its links resolved): a link to a folder elsewhere, or to a file elsewhere, is
// passed over. No folder is walked twice, so that links cannot lead into a loop; a folder
// reached by more than one name is walked by the first of them in path order. A link to a
// file inside the tree counts as that file, by the link's name. Subfolders that cannot be
// read are passed over.
//
// The walk goes on in steps (see walk) on whichever thread calls it, one at a time.
class FolderScan {
 public:
  enum class Step {
    done,        // every path has been walked
    stopped,     // asked to stop; the walk goes no further
    past_limit,  // more files found than the step's limit; walk again to go on
  };

  explicit FolderScan(std::vector<std::string> paths);

  // Walks on from where the last step ended until every path is done, `stop` is set, or
  // the files found in all (this step's and the earlier ones') are more than `limit`.
  // `on_found`, when given, is told the number of files found so far after each file.
  Step walk(std::size_t limit, const std::atomic<bool>& stop,
            const std::function<void(std::size_t found)>& on_found = {});

  // The files found so far, in all.
  std::size_t files_found() const noexcept { return found_; }
  // The files found in the tree of each path given, as path texts that begin with it, in
  // path order; empty for a path that is no folder or holds no such file.
  const std::vector<std::vector<std::string>>& files_by_path() const noexcept { return files_; }
  // The paths as the file list takes them: a folder that holds supported files stands
  // for those files; every other path, a folder without such files included, stays as it
  // is. The order of the paths is kept.
  std::vector<std::string> rows() const;

 private:
  // What tells one folder from another whatever the path it is reached by: its device
  // (or volume) and its number on it.
  using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;
  // A folder being walked: its entries in path order, and the next one to look at.
  struct OpenFolder {
    std::vector<std::filesystem::directory_entry> entries;
    std::size_t next = 0;
  };

  // Starts the walk of the path `current_`; false when asked to stop meanwhile.
  bool begin_path(const std::atomic<bool>& stop);
  // Reads the folder's entries, unless it has been walked already; false when asked to
  // stop meanwhile.
  bool open_folder(const std::filesystem::path& folder, const std::atomic<bool>& stop);
  // Whether the link's target lies inside the tree being walked.
  bool leads_inside(const std::filesystem::path& link) const;

  std::vector<std::string> paths_;
  std::vector<std::vector<std::string>> files_;  // by path
  std::size_t found_ = 0;
  bool stopped_ = false;
  // The path being walked, and its state.
  std::size_t current_ = 0;
  bool begun_ = false;
  std::filesystem::path tree_;  // the folder with its links resolved; empty when unknown
  std::set<FolderIdentity> walked_;
  std::vector<OpenFolder> open_;  // the innermost last
};

// The regular files with a supported extension inside `folder` and its subfolders (a
// whole FolderScan of that one path). Empty when `folder` is no folder or holds no such
// file.
std::vector<std::string> supported_files_in_folder(std::string_view folder);

// The rows of a whole FolderScan of `paths`.
std::vector<std::string> with_folders_opened(const std::vector<std::string>& paths);

}  // namespace quillmere
