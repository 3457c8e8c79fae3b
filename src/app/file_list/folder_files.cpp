// The files a folder gives the file list: the walk in steps, links kept inside the tree.
#include "app/file_list/folder_files.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "fs/file_identity.h"
#include "fs/file_io.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

std::string utf8_text(const fs::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
#else
  return path.native();  // the name's bytes as they are, UTF-8 where the names are
#endif
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ends_with_ignoring_case(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

// Whether `path` is `tree` or lies under it, component by component (both with their
// links resolved, so that no ".." or link is left to lead out).
bool within(const fs::path& path, const fs::path& tree) {
  return std::mismatch(tree.begin(), tree.end(), path.begin(), path.end()).first == tree.end();
}

const std::atomic<bool> kNeverStop{false};

}  // namespace

bool has_supported_extension(std::string_view name) {
  return std::any_of(
      kSupportedExtensions.begin(), kSupportedExtensions.end(),
      [name](std::string_view ending) { return ends_with_ignoring_case(name, ending); });
}

bool any_folder(const std::vector<std::string>& paths) {
  return std::any_of(paths.begin(), paths.end(), [](const std::string& path) {
    std::error_code ec;
    return fs::is_directory(native_path(path), ec);
  });
}

FolderScan::FolderScan(std::vector<std::string> paths)
    : paths_(std::move(paths)), files_(paths_.size()) {}

bool FolderScan::begin_path(const std::atomic<bool>& stop) {
  tree_.clear();
  walked_.clear();
  open_.clear();
  const fs::path root = native_path(paths_[current_]);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return true;
  // Without the resolved path no link can be told to lead inside: none is followed.
  fs::path tree = fs::canonical(root, ec);
  if (!ec) tree_ = std::move(tree);
  return open_folder(root, stop);
}

bool FolderScan::open_folder(const fs::path& folder, const std::atomic<bool>& stop) {
  // A folder whose identity cannot be read might be one already walked: passed over.
  const auto identity = file_identity(folder, true);
  if (!identity || !walked_.insert(*identity).second) return true;
  OpenFolder opened;
  std::error_code ec;
  for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
    if (stop.load(std::memory_order_relaxed)) return false;
    opened.entries.push_back(*entry);
  }
  // An unreadable folder gives what could be read of it, if anything. In path order, so
  // that the files come in the order the list shows them and a folder reached by more
  // than one name is walked by the first of them.
  std::sort(opened.entries.begin(), opened.entries.end());
  open_.push_back(std::move(opened));
  return true;
}

bool FolderScan::leads_inside(const fs::path& link) const {
  if (tree_.empty()) return false;
  std::error_code ec;
  const fs::path target = fs::canonical(link, ec);
  return !ec && within(target, tree_);
}

FolderScan::Step FolderScan::walk(std::size_t limit, const std::atomic<bool>& stop,
                                  const std::function<void(std::size_t)>& on_found) {
  while (current_ < paths_.size()) {
    if (stopped_ || stop.load(std::memory_order_relaxed)) {
      stopped_ = true;
      return Step::stopped;
    }
    if (!begun_) {
      begun_ = true;
      if (!begin_path(stop)) {
        stopped_ = true;
        return Step::stopped;
      }
    }
    while (!open_.empty()) {
      if (stop.load(std::memory_order_relaxed)) {
        stopped_ = true;
        return Step::stopped;
      }
      OpenFolder& innermost = open_.back();
      if (innermost.next == innermost.entries.size()) {
        open_.pop_back();
        continue;
      }
      const fs::directory_entry entry = std::move(innermost.entries[innermost.next++]);
      // The entry's kind as its folder gave it, where the system tells it: a look at the
      // file itself only for a link or an unknown kind.
      std::error_code ec;
      const bool link = entry.is_symlink(ec);
      // A link counts only when it leads inside the tree; then as what it leads to.
      if (ec || (link && !leads_inside(entry.path()))) continue;
      const bool folder = entry.is_directory(ec);
      if (ec) continue;  // a broken link, or a name that cannot be looked at
      if (folder) {
        if (!open_folder(entry.path(), stop)) {
          stopped_ = true;
          return Step::stopped;
        }
      } else if (entry.is_regular_file(ec) && !ec) {
        // The path ends as its name does.
        std::string text = utf8_text(entry.path());
        if (!has_supported_extension(text)) continue;
        files_[current_].push_back(std::move(text));
        ++found_;
        if (on_found) on_found(found_);
        if (found_ > limit) return Step::past_limit;
      }
    }
    ++current_;
    begun_ = false;
  }
  tree_.clear();
  walked_.clear();
  return Step::done;
}

std::vector<std::string> FolderScan::rows() const {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    if (files_[i].empty()) {
      rows.push_back(paths_[i]);
    } else {
      rows.insert(rows.end(), files_[i].begin(), files_[i].end());
    }
  }
  return rows;
}

std::vector<std::string> supported_files_in_folder(std::string_view folder) {
  FolderScan scan({std::string(folder)});
  scan.walk(std::numeric_limits<std::size_t>::max(), kNeverStop);
  return scan.files_by_path().front();
}

std::vector<std::string> with_folders_opened(const std::vector<std::string>& paths) {
  FolderScan scan(paths);
  scan.walk(std::numeric_limits<std::size_t>::max(), kNeverStop);
  return scan.rows();
}

}  // namespace quillmere
