// The files a folder gives a run: those inside it and its subfolders that the name filter
// takes and that are not binary, in natural order, found by a walk that can stop and go
// on. The window's file list and the batch tool's -r walk alike.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fs/file_identity.h"
#include "fs/name_patterns.h"

namespace quillmere {

// A file found by a walk: its path (beginning with the walked folder's path as given)
// and its place below that folder, the folders between them joined by the platform's
// separator ("" for a file in the folder itself). A copy written into an output folder
// keeps that place.
struct WalkedFile {
  std::string path;
  std::string place;
  friend bool operator==(const WalkedFile&, const WalkedFile&) = default;
};

// Whether any of the paths is a folder: only then does a drop need a walk.
bool any_folder(const std::vector<std::string>& paths);

// The walk over a list of paths. Each path that is a folder is walked with its subfolders
// at any depth. In each folder its files come first, then its subfolders, each in natural
// order (text/natural_order.h) of their names. A file is taken when the filter takes its
// name and it is not binary (text/binary_text.h, by its first bytes; one whose start
// cannot be read is taken, and the run says why it fails). A link is followed only when
// its target lies inside the tree of the folder being walked (the folder's own path with
// its links resolved): a link to a folder or a file elsewhere is passed over. No folder
// is walked twice, so that links cannot lead into a loop; a folder reached by more than
// one name is walked by the first of them in the walk's order. A link to a file inside
// the tree counts as that file, by the link's name. Subfolders that cannot be read are
// passed over.
//
// The walk goes on in steps (see walk) on whichever thread calls it, one at a time.
class FolderScan {
 public:
  enum class Step {
    done,        // every path has been walked
    stopped,     // asked to stop; the walk goes no further
    past_limit,  // more files found than the step's limit; walk again to go on
  };

  explicit FolderScan(std::vector<std::string> paths, NameFilter filter = {});

  // Walks on from where the last step ended until every path is done, `stop` is set, or
  // the files found in all (this step's and the earlier ones') are more than `limit`.
  // `on_found`, when given, is told the number of files found so far after each file.
  Step walk(std::size_t limit, const std::atomic<bool>& stop,
            const std::function<void(std::size_t found)>& on_found = {});
  // The whole walk at once, never stopped.
  void walk_all();

  // The files taken so far, in all.
  std::size_t files_found() const noexcept { return found_; }
  // The files taken in the tree of each path given, in the walk's order; empty for a path
  // that is no folder or holds no such file.
  const std::vector<std::vector<WalkedFile>>& files_by_path() const noexcept { return files_; }
  // The paths as a run takes them: a folder that holds files the walk takes stands for
  // those files; every other path, a folder without such files included, stays as it is
  // (with no place). The order of the paths is kept.
  std::vector<WalkedFile> rows() const;
  // The files left out as binary, in the walk's order, and how many the filter left out.
  const std::vector<std::string>& binary_files() const noexcept { return binary_; }
  std::size_t filtered_out() const noexcept { return filtered_out_; }

 private:
  // An entry of a folder being walked, with what the walk needs to know of it.
  struct Entry {
    std::filesystem::path path;
    std::string name;  // UTF-8
    bool folder = false;
  };
  // A folder being walked: its place below the walked folder, its files and then its
  // subfolders, and the next one to look at.
  struct OpenFolder {
    std::string place;
    std::vector<Entry> entries;
    std::size_t next = 0;
  };

  // Starts the walk of the path `current_`; false when asked to stop meanwhile.
  bool begin_path(const std::atomic<bool>& stop);
  // Reads the folder's entries, unless it has been walked already; false when asked to
  // stop meanwhile.
  bool open_folder(const std::filesystem::path& folder, const std::string& place,
                   const std::atomic<bool>& stop);
  // Whether the link's target lies inside the tree being walked.
  bool leads_inside(const std::filesystem::path& link) const;
  // A file the filter took: whether it is binary.
  static bool is_binary(const std::filesystem::path& file);

  std::vector<std::string> paths_;
  NameFilter filter_;
  std::vector<std::vector<WalkedFile>> files_;  // by path
  std::vector<std::string> binary_;
  std::size_t filtered_out_ = 0;
  std::size_t found_ = 0;
  bool stopped_ = false;
  // The path being walked, and its state.
  std::size_t current_ = 0;
  bool begun_ = false;
  std::filesystem::path tree_;  // the folder with its links resolved; empty when unknown
  std::set<FileIdentity> walked_;
  std::vector<OpenFolder> open_;  // the innermost last
};

// The files a whole FolderScan of the one folder takes (none when it is no folder).
std::vector<WalkedFile> files_in_folder(const std::string& folder, const NameFilter& filter = {});

}  // namespace quillmere
