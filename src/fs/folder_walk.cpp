// The walk of a folder's tree: natural order, files before subfolders, the name filter,
// binary files left out, links kept inside the tree.
#include "fs/folder_walk.h"

#include <algorithm>
#include <limits>

#include "fs/file_io.h"
#include "text/binary_text.h"
#include "text/natural_order.h"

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

// Whether `path` is `tree` or lies under it, component by component (both with their
// links resolved, so that no ".." or link is left to lead out).
bool within(const fs::path& path, const fs::path& tree) {
  return std::mismatch(tree.begin(), tree.end(), path.begin(), path.end()).first == tree.end();
}

const std::atomic<bool> kNeverStop{false};

}  // namespace

bool any_folder(const std::vector<std::string>& paths) {
  return std::any_of(paths.begin(), paths.end(), [](const std::string& path) {
    std::error_code ec;
    return fs::is_directory(native_path(path), ec);
  });
}

FolderScan::FolderScan(std::vector<std::string> paths, NameFilter filter)
    : paths_(std::move(paths)), filter_(std::move(filter)), files_(paths_.size()) {}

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
  return open_folder(root, {}, stop);
}

bool FolderScan::open_folder(const fs::path& folder, const std::string& place,
                             const std::atomic<bool>& stop) {
  // A folder whose identity cannot be read might be one already walked: passed over.
  const auto identity = file_identity(folder, true);
  if (!identity || !walked_.insert(*identity).second) return true;
  OpenFolder opened;
  opened.place = place;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (stop.load(std::memory_order_relaxed)) return false;
    const fs::directory_entry& entry = *it;
    // The entry's kind as its folder gave it, where the system tells it: a look at the
    // file itself only for a link or an unknown kind. A link counts only when it leads
    // inside the tree; then as what it leads to.
    std::error_code kind;
    const bool link = entry.is_symlink(kind);
    if (kind || (link && !leads_inside(entry.path()))) continue;
    const bool is_folder = entry.is_directory(kind);
    if (kind) continue;  // a broken link, or a name that cannot be looked at
    if (!is_folder && !(entry.is_regular_file(kind) && !kind)) continue;
    opened.entries.push_back({entry.path(), utf8_text(entry.path().filename()), is_folder});
  }
  // An unreadable folder gives what could be read of it, if anything: its files first,
  // then its subfolders, each in natural order, so that the files come in the order the
  // list shows them and a folder reached by more than one name is walked by the first.
  std::sort(opened.entries.begin(), opened.entries.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return !a.folder;
    return natural_less(a.name, b.name);
  });
  open_.push_back(std::move(opened));
  return true;
}

bool FolderScan::leads_inside(const fs::path& link) const {
  if (tree_.empty()) return false;
  std::error_code ec;
  const fs::path target = fs::canonical(link, ec);
  return !ec && within(target, tree_);
}

bool FolderScan::is_binary(const fs::path& file) {
  try {
    const std::string path = utf8_text(file);
    FileReader reader(path);
    std::string head(kBinaryLookBytes, '\0');
    head.resize(reader.read(head.data(), head.size()));
    return looks_binary(head, reader.size_hint());
  } catch (const std::exception&) {
    return false;  // the run reads it again and says why it cannot
  }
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
      Entry entry = std::move(innermost.entries[innermost.next++]);
      if (entry.folder) {
        const fs::path name = entry.path.filename();
        const std::string place =
            utf8_text(innermost.place.empty() ? name : native_path(innermost.place) / name);
        if (!open_folder(entry.path, place, stop)) {
          stopped_ = true;
          return Step::stopped;
        }
        continue;
      }
      if (!filter_.takes(entry.name)) {
        ++filtered_out_;
        continue;
      }
      // The path ends as its name does.
      std::string text = utf8_text(entry.path);
      if (is_binary(entry.path)) {
        binary_.push_back(std::move(text));
        continue;
      }
      files_[current_].push_back({std::move(text), innermost.place});
      ++found_;
      if (on_found) on_found(found_);
      if (found_ > limit) return Step::past_limit;
    }
    ++current_;
    begun_ = false;
  }
  tree_.clear();
  walked_.clear();
  return Step::done;
}

void FolderScan::walk_all() {
  walk(std::numeric_limits<std::size_t>::max(), kNeverStop);
}

std::vector<WalkedFile> FolderScan::rows() const {
  std::vector<WalkedFile> rows;
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    if (files_[i].empty()) {
      rows.push_back({paths_[i], {}});
    } else {
      rows.insert(rows.end(), files_[i].begin(), files_[i].end());
    }
  }
  return rows;
}

std::vector<WalkedFile> files_in_folder(const std::string& folder, const NameFilter& filter) {
  FolderScan scan({folder}, filter);
  scan.walk_all();
  return scan.files_by_path().front();
}

}  // namespace quillmere
