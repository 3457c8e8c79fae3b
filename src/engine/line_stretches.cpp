// Reading a big file in stretches of whole lines: blocks of a stretch per thread, cut
// after their last LF, are worked on by the pool while it reads the next block and the
// reading thread hands on the results of the one before.
#include "engine/line_stretches.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "engine/charset_codec.h"
#include "text/work_pool.h"
#include "text/line_breaks.h"
#include "text/utf8_check.h"

namespace quillmere {

namespace {

// A stretch ends at the first LF from this many bytes on: small enough that each thread's
// buffers stay in its cache and the blocks of all threads a megabyte or two, large enough
// that handing it out costs nothing.
constexpr std::size_t kStretch = 128 * 1024;

// Memory that keeps its size from one use to the next.
class Room {
 public:
  char* at_least(std::size_t size) {
    if (size > size_) {
      data_.reset(new char[size]);
      size_ = size;
    }
    return data_.get();
  }
  char* get() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

struct Slot {
  std::string_view raw;
  double fraction = 0;
  NulCensus census;
  bool decoded = false;
  Room text;
  StretchResult result;
};

struct Block {
  Room bytes;
  std::size_t size = 0;
  std::size_t lines_end = 0;  // where the last stretch ends; the rest begins the next block
  bool at_end = false;        // the file's last bytes are in the block
  std::vector<Slot> slots;
  std::size_t used = 0;  // of the slots
};

// The offset just past the last LF of [data, data + size), or 0 without one.
std::size_t past_last_lf(const char* data, std::size_t size) {
  for (std::size_t at = size; at > 0; --at)
    if (data[at - 1] == '\n') return at;
  return 0;
}

class StretchReader {
 public:
  StretchReader(FileReader& file, std::size_t first_at, std::size_t position, Encoding encoding,
                StretchWork& work, NulCensus* census)
      : file_(file),
        read_(first_at),
        read_offset_(position),
        decoder_(encoding == Encoding::utf8 ? nullptr : &charset_decoder(*charset_of(encoding))),
        work_(work),
        census_(census),
        pool_(WorkPool::shared()),
        target_(kStretch * pool_.workers()) {}

  // Three blocks go round: while the reading thread hands on the results of one, the pool
  // works on the next and reads the one after it.
  bool run(std::string_view first) {
    fill(blocks_[0], first);
    hand_out(blocks_[0], groups_[0]);
    if (!blocks_[0].at_end) read_after(blocks_[0], blocks_[1]);
    for (std::size_t k = 0;; k = (k + 1) % 3) {
      Block& block = blocks_[k];
      const bool more = !block.at_end;
      if (more) {
        Block& next = blocks_[(k + 1) % 3];
        reading_->wait();
        if (!next.at_end) read_after(next, blocks_[(k + 2) % 3]);
        hand_out(next, groups_[(k + 1) % 3]);
      }
      groups_[k]->wait();
      for (std::size_t s = 0; s < block.used; ++s) {
        const Slot& slot = block.slots[s];
        if (census_) census_->append(slot.census);
        if (!slot.decoded) return false;
        if (!work_.take(slot.result, slot.fraction)) return true;
      }
      if (!more) return true;
    }
  }

 private:
  // The block begins with `carry` (the end of the block before, cut inside a line) and is
  // read up to the target size, or on to the next LF when a line is longer than that.
  void fill(Block& block, std::string_view carry) {
    std::size_t want = std::max(target_, carry.size() + kStretch);
    char* bytes = block.bytes.at_least(want);
    if (!carry.empty()) std::memcpy(bytes, carry.data(), carry.size());
    block.size = carry.size();
    block.at_end = false;
    for (;;) {
      const std::size_t asked = want - block.size;
      const std::size_t got = read_into(block.bytes.get() + block.size, asked);
      block.size += got;
      if (got < asked) {
        block.at_end = true;
        block.lines_end = block.size;
        return;
      }
      block.lines_end = past_last_lf(block.bytes.get(), block.size);
      if (block.lines_end != 0) return;
      // No line break yet: the block grows, its bytes kept.
      want = block.size + std::max(target_, block.size);
      Room grown;
      grown.at_least(want);
      std::memcpy(grown.get(), block.bytes.get(), block.size);
      block.bytes = std::move(grown);
    }
  }

  // Reads the block after `block` into `into` on the pool (its stretches are handed out
  // meanwhile; they lie before the bytes carried over).
  void read_after(const Block& block, Block& into) {
    if (!reading_) reading_.emplace(pool_);
    reading_->run([this, &block, &into] {
      fill(into, std::string_view(block.bytes.get() + block.lines_end, block.size - block.lines_end));
    });
  }

  // The next `asked` bytes of the file, in parts read at once where the system reads at
  // offsets (the copy from the system's cache is a good part of a big file's reading).
  std::size_t read_into(char* into, std::size_t asked) {
    constexpr std::size_t kPart = 512 * 1024;
    if (!FileReader::reads_at_offsets()) return file_.read(into, asked);
    // Once read at offsets, always: the file's own position stays where the stretches began.
    const std::size_t parts = std::clamp<std::size_t>(asked / kPart, 1, 4);
    if (parts == 1) {
      const std::size_t got = file_.read_at(read_offset_, into, asked);
      read_offset_ += got;
      return got;
    }
    const std::size_t part = (asked + parts - 1) / parts;
    std::vector<std::size_t> got(parts, 0);
    {
      TaskGroup group(pool_);
      std::vector<std::function<void()>> reads;
      for (std::size_t i = 0; i < parts; ++i) {
        const std::size_t from = i * part;
        const std::size_t size = std::min(part, asked - from);
        reads.emplace_back([this, &got, i, into, from, size] {
          got[i] = file_.read_at(read_offset_ + from, into + from, size);
        });
      }
      group.run_all(reads);
      group.wait();
    }
    // A part that came short ends the file: what the parts after it read is not used.
    std::size_t total = 0;
    for (std::size_t i = 0; i < parts; ++i) {
      total += got[i];
      if (got[i] < std::min(part, asked - i * part)) break;
    }
    read_offset_ += total;
    return total;
  }

  void hand_out(Block& block, std::optional<TaskGroup>& group) {
    block.used = 0;
    const char* const bytes = block.bytes.get();
    for (std::size_t at = 0; at < block.lines_end;) {
      std::size_t end = block.lines_end;
      if (block.lines_end - at > kStretch) {
        const void* lf = std::memchr(bytes + at + kStretch - 1, '\n',
                                     block.lines_end - (at + kStretch - 1));
        if (lf) end = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) + 1;
      }
      if (block.used == block.slots.size()) block.slots.emplace_back();
      Slot& slot = block.slots[block.used++];
      slot.raw = std::string_view(bytes + at, end - at);
      const std::size_t size = std::max({file_.size_hint(), read_ + end, std::size_t{1}});
      slot.fraction = static_cast<double>(read_ + at) / static_cast<double>(size);
      at = end;
    }
    read_ += block.lines_end;  // the offset of the next block's first byte
    if (!group) group.emplace(pool_);
    for (std::size_t s = 0; s < block.used; ++s) {
      Slot* slot = &block.slots[s];
      handed_.emplace_back([this, slot] { decode_and_work(*slot); });
    }
    group->run_all(handed_);
  }

  void decode_and_work(Slot& slot) const {
    slot.census = NulCensus();
    if (census_) slot.census.add(slot.raw);
    slot.decoded = false;
    slot.result.as_is = false;
    slot.result.differs = false;
    slot.result.counts.clear();
    const std::string_view raw = slot.raw;
    std::size_t length = 0;
    if (!decoder_) {
      if (!is_strict_utf8(raw)) return;
      if (work_.takes_crlf_bytes() && has_only_crlf_breaks(raw)) {
        slot.result.bytes = raw;
        slot.result.as_is = true;
        slot.decoded = true;
        return;
      }
      LineBreakUnifier unifier;
      length = unifier.unify_into(raw, slot.text.at_least(raw.size()));
    } else {
      const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
      const unsigned char* const end = p + raw.size();
      char* const start = slot.text.at_least(3 * raw.size() + 8);
      char* dst = start;
      if (decoder_->decode_run(p, end, end, dst, true) < end) return;
      length = static_cast<std::size_t>(dst - start);
    }
    slot.decoded = true;
    work_.work(std::string_view(slot.text.get(), length), slot.result);
  }

  FileReader& file_;
  std::size_t read_;  // the file's bytes before the block handed out next
  std::uint64_t read_offset_;  // where the file is read next
  const CharsetDecoder* decoder_;  // none for UTF-8
  StretchWork& work_;
  NulCensus* census_;
  WorkPool& pool_;
  std::size_t target_;
  Block blocks_[3];
  std::vector<std::function<void()>> handed_;  // the tasks of a block, as they are handed out
  // After the blocks, so that they go first: no task outlives what it works on.
  std::optional<TaskGroup> groups_[3];
  std::optional<TaskGroup> reading_;
};

}  // namespace

bool read_in_stretches(FileReader& file, std::string_view first, std::size_t read,
                       Encoding encoding, StretchWork& work, NulCensus* census) {
  // `read` counts the bytes of `first`: the offsets are those of the block's bytes.
  StretchReader reader(file, read - first.size(), read, encoding, work, census);
  return reader.run(first);
}

}  // namespace quillmere
