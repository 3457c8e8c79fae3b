// One file through the run: the source walks the read order, the text goes through the
// rule stages, one check tells whether it changed, and the copy writer (or nothing, in a
// dry run) takes what comes out; a watch that wants the texts gets a tee in front of it.
#include "engine/file_converter.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/encoding_doubt.h"
#include "engine/line_stretches.h"
#include "engine/output_copy.h"
#include "engine/rule_stages.h"
#include "engine/stream_change_check.h"
#include "engine/text_file_reader.h"
#include "fs/file_io.h"
#include "fs/folder_access.h"
#include "text/large_buffer.h"

namespace quillmere {

namespace {

// The output copy, begun with the first text that reaches it (or at the end, for an empty
// text): a file that fails before (a rule that cannot work, bytes that fit no encoding
// while its text is still held back) fails for that reason, not for the copy's place.
// With `make_folder` (a copy in an output folder, maybe at a place below it) the copy's
// folder is made then when it is missing.
class CopySink : public TextSink {
 public:
  CopySink(const std::string& path, const CopyForm& form, bool make_folder)
      : path_(path), form_(form), make_folder_(make_folder) {}
  void write(std::string_view piece) override { writer().write(piece); }
  void finish() override { writer().finish(); }
  void write_as_is(std::string_view bytes) { writer().write_as_is(bytes); }

 private:
  OutputCopyWriter& writer() {
    if (!writer_) {
      if (make_folder_) {
        const size_t separator = path_.find_last_of("/\\");
        if (separator != std::string::npos && separator > 0) {
          const std::string folder = path_.substr(0, separator);
          if (!is_directory(folder)) make_folders(folder);
        }
      }
      writer_.emplace(path_, form_);
    }
    return *writer_;
  }
  const std::string& path_;
  CopyForm form_;
  bool make_folder_;
  std::optional<OutputCopyWriter> writer_;
};

// A dry run's end: the text goes nowhere.
class NullSink : public TextSink {
 public:
  void write(std::string_view) override {}
  void finish() override {}
};

// Keeps the text as read and as the rules left it, for a watch that wants them; the text
// that comes out goes on to the sink.
class TextTee : public TextSink {
 public:
  explicit TextTee(TextSink& next) : next_(next) {}

  void went_in(std::string_view piece) { before_.append(piece); }
  void went_in_whole(std::string_view text) { whole_before_ = text; }
  void write(std::string_view piece) override {
    after_.append(piece);
    next_.write(piece);
  }
  void write_whole(std::string_view text) override {
    whole_after_ = text;
    next_.write_whole(text);
  }
  void finish() override { next_.finish(); }

  std::string_view before() const { return whole_before_ ? *whole_before_ : before_; }
  std::string_view after() const { return whole_after_ ? *whole_after_ : after_; }

 private:
  TextSink& next_;
  std::string before_;
  std::string after_;
  std::optional<std::string_view> whole_before_;
  std::optional<std::string_view> whole_after_;
};

// The end of a stretch's rules: what comes out is compared with the stretch's text as it
// went in, and kept in the room, its line breaks as CR LF where the copy takes it as it is.
class StretchSink : public TextSink {
 public:
  StretchSink(std::string_view input, bool crlf, std::string& room)
      : input_(input), crlf_(crlf), room_(room) {}
  void write(std::string_view piece) override {
    if (!differs_)
      differs_ = at_ + piece.size() > input_.size() || input_.compare(at_, piece.size(), piece) != 0;
    at_ += piece.size();
    const size_t need = used_ + (crlf_ ? crlf_room(piece.size()) : piece.size());
    if (room_.size() < need) room_.resize(std::max(need, room_.size() + room_.size() / 2));
    if (crlf_) {
      used_ += copy_with_crlf(piece.data(), piece.size(), room_.data() + used_);
    } else {
      std::memcpy(room_.data() + used_, piece.data(), piece.size());
      used_ += piece.size();
    }
  }
  void finish() override {
    if (at_ != input_.size()) differs_ = true;
  }
  std::string_view result() const { return std::string_view(room_.data(), used_); }
  bool differs() const { return differs_; }

 private:
  std::string_view input_;
  bool crlf_;
  std::string& room_;
  size_t at_ = 0;
  size_t used_ = 0;
  bool differs_ = false;
};

// Where the text a whole decoder gave goes in, into stages that stream: pieces of this size.
constexpr size_t kFedPiece = 64 * 1024;

// The watch of a file as its conversion passes it on: it remembers when the watch gave the
// file up, so that what is left of the work is skipped and the file has no outcome.
class GivingUpWatch : public FileWatch {
 public:
  explicit GivingUpWatch(FileWatch& watch) : watch_(watch) {}
  bool progress(double fraction) override {
    if (!given_up_ && !watch_.progress(fraction)) given_up_ = true;
    return !given_up_;
  }
  bool wants_texts() const override { return watch_.wants_texts(); }
  void texts(std::string_view before, std::string_view after) override {
    watch_.texts(before, after);
  }
  bool given_up() const { return given_up_; }

 private:
  FileWatch& watch_;
  bool given_up_ = false;
};

// One encoding's try at a file: from the source's text to the copy. The source's pieces
// stream into the stages, unless the first stage wants the whole text: then they are kept
// here, and that one whole text is also what the check and the tee compare and show.
// Destroyed before finish(), it leaves no copy behind.
// A big file's text may come in stretches instead, each through the rules on its own (where
// the rules allow it and nothing wants the whole texts): the copy then takes the results
// as they come, and their counts and changes are added up here.
class FileRun : public StretchWork {
 public:
  FileRun(StageList& stage_list, size_t rule_count, const TextStart& start, const CopyForm& form,
          const std::string& copy_path, bool write_copy, bool make_folder, GivingUpWatch* watch)
      : stage_list_(stage_list),
        rule_count_(rule_count),
        watch_(watch),
        size_hint_(start.size_hint),
        as_is_(form.plain_utf8_crlf()) {
    if (write_copy) {
      copy_.emplace(copy_path, form, make_folder);
    } else if (form.target == CopyForm::Target::charset) {
      encoding_check_.emplace(form);  // a dry run fails where the copy would
    }
    TextSink& end = copy_             ? static_cast<TextSink&>(*copy_)
                    : encoding_check_ ? static_cast<TextSink&>(*encoding_check_)
                                      : no_copy_;
    end_ = &end;
    if (watch && watch->wants_texts()) tee_.emplace(end);
    check_.emplace(tee_ ? static_cast<TextSink&>(*tee_) : end);
    stages_ = stage_list.build(*check_, watch, start.size_hint);
  }

  void piece(std::string_view text, double fraction) {
    if (stages_.first_buffers()) {
      keep(text);
      return;
    }
    check_->went_in(text);
    if (tee_) tee_->went_in(text);
    head().write(text);
    check_->gone_through();
    stages_.feed.reached(fraction);
  }

  // Without a rule to go through and nothing that wants the text, a piece whose line breaks
  // are CR LF already is the copy's bytes as it stands; the text is the same after the
  // rules (there are none), so there is nothing to compare either.
  bool takes_crlf_pieces() const { return as_is_ && stages_.stages.empty() && !tee_; }
  void crlf_piece(std::string_view bytes, double fraction) {
    if (copy_) copy_->write_as_is(bytes);
    stages_.feed.reached(fraction);
  }

  void whole(std::string text) {
    whole_ = std::move(text);
    if (stages_.first_buffers()) return;
    check_->went_in_whole(whole_);
    if (tee_) tee_->went_in_whole(whole_);
    for (size_t at = 0; at < whole_.size(); at += kFedPiece) {
      head().write(std::string_view(whole_).substr(at, kFedPiece));
      if (!stages_.feed.reached(static_cast<double>(at) / static_cast<double>(whole_.size())))
        return;  // the file is given up
    }
  }

  // Where the first stage takes the whole text, the stretches are only decoded at once and
  // put together here; else they go through the rules too, where the rules allow that.
  StretchWork* stretch_work() {
    if (!tee_ && stage_list_.splits_at_lines()) {
      stretched_ = true;
      stretch_counts_.assign(rule_count_, 0);
      return this;
    }
    if (stages_.first_buffers()) {
      collecting_ = true;
      return this;
    }
    return nullptr;
  }
  bool takes_crlf_bytes() const override {
    return !collecting_ && as_is_ && stages_.stages.empty();
  }
  void work(std::string_view text, StretchResult& result) const override {
    if (collecting_ || (stages_.stages.empty() && !as_is_)) {  // the text goes on as it came
      result.bytes = text;
      return;
    }
    result.counts.clear();
    StretchSink sink(text, as_is_, result.room);
    stage_list_.run_stretch(text, sink, result.counts);
    result.bytes = sink.result();
    result.as_is = as_is_;
    result.differs = sink.differs();
  }
  bool take(const StretchResult& result, double fraction) override {
    if (collecting_) {
      keep(result.bytes);
      return !(watch_ && watch_->given_up());
    }
    if (result.as_is) {
      if (copy_) copy_->write_as_is(result.bytes);
    } else if (!result.bytes.empty()) {
      end_->write(result.bytes);
    }
    if (result.differs) stretch_differs_ = true;
    for (const auto& [rule, made] : result.counts)
      if (rule < stretch_counts_.size()) stretch_counts_[rule] += made;
    return !watch_ || watch_->progress(fraction);
  }

  // Returns whether the text changed; each rule's replacements go into by_rule. A file
  // given up on the way is left there: nothing is counted or shown.
  bool finish(std::vector<size_t>& by_rule) {
    if (stretched_) {
      end_->finish();
      if (watch_ && watch_->given_up()) return false;
      for (size_t k = 0; k < stretch_counts_.size() && k < by_rule.size(); ++k)
        by_rule[k] = stretch_counts_[k];
      return stretch_differs_;
    }
    if (stages_.first_buffers()) {
      check_->went_in_whole(whole_);
      if (tee_) tee_->went_in_whole(whole_);
      head().write_whole(whole_);
    }
    head().finish();
    if (watch_ && watch_->given_up()) return false;
    for (const auto& stage : stages_.stages) stage->count_into(by_rule);
    if (tee_) watch_->texts(tee_->before(), tee_->after());
    return check_->differs();
  }

 private:
  // Text kept whole for a first stage that takes it so.
  void keep(std::string_view text) {
    if (whole_.capacity() < size_hint_) reserve_large(whole_, size_hint_ + 8);
    whole_.append(text);
  }

  TextSink& head() {
    return stages_.stages.empty() ? static_cast<TextSink&>(*check_) : *stages_.stages.front();
  }

  const StageList& stage_list_;
  size_t rule_count_;
  GivingUpWatch* watch_;
  size_t size_hint_;
  bool as_is_;  // the copy's bytes are UTF-8 with CR LF, as a piece with only CR LF is
  std::optional<CopySink> copy_;
  std::optional<CopyEncodingCheck> encoding_check_;
  NullSink no_copy_;
  std::optional<TextTee> tee_;
  std::optional<StreamChangeCheck> check_;
  FileStages stages_;
  std::string whole_;  // the text as read, where it is kept whole
  TextSink* end_ = nullptr;  // the copy, its encoding's check in a dry run, or nothing
  bool stretched_ = false;   // the text comes in stretches through the rules
  bool collecting_ = false;  // the text comes in stretches, kept whole for the first stage
  std::vector<size_t> stretch_counts_;
  bool stretch_differs_ = false;
};

}  // namespace

struct FileConverter::Impl {
  Impl(const RuleSet& rule_set, const ConversionOptions& run_options)
      : rules(rule_set), options(run_options), stage_list(rules, rule_kinds(rules, options)) {}

  const RuleSet& rules;
  ConversionOptions options;
  StageList stage_list;

  // Builds a file's run for each encoding the source begins, and drops it when that
  // encoding fails part-way. Once the file is given up, the rest of the text is passed by.
  class Receiver : public TextReceiver {
   public:
    Receiver(Impl& impl, const std::string& path, const std::string& copy_path,
             GivingUpWatch* watch)
        : impl_(impl), path_(path), copy_path_(copy_path), watch_(watch) {}
    void begin(const TextStart& start) override {
      run.reset();
      if (given_up()) return;
      encoding = start.read_encoding();
      const ConversionOptions& options = impl_.options;
      // The source's first line break, only where the copy follows it.
      LineBreak source_break = LineBreak::none;
      if (options.line_breaks == LineBreakChoice::source)
        source_break =
            start.first_break ? *start.first_break : first_line_break_in_file(path_, start);
      const CopyForm form =
          copy_form(options.output_encoding, options.line_breaks, start, source_break);
      run.emplace(impl_.stage_list, impl_.rules.size(), start, form, copy_path_,
                  options.write_copies,
                  options.output_folder.has_value(), watch_);
    }
    void piece(std::string_view text, double fraction) override {
      if (!given_up()) run->piece(text, fraction);
    }
    void whole(std::string text) override {
      if (!given_up()) run->whole(std::move(text));
    }
    bool takes_crlf_pieces() const override { return run && run->takes_crlf_pieces(); }
    void crlf_piece(std::string_view bytes, double fraction) override {
      if (!given_up()) run->crlf_piece(bytes, fraction);
    }
    StretchWork* stretch_work() override {
      return run && !given_up() ? run->stretch_work() : nullptr;
    }
    void abandon() override { run.reset(); }
    bool given_up() const { return watch_ && watch_->given_up(); }

    std::optional<FileRun> run;
    ReadEncoding encoding = ReadEncoding::utf8;

   private:
    Impl& impl_;
    const std::string& path_;
    const std::string& copy_path_;
    GivingUpWatch* watch_;
  };

  std::optional<FileOutcome> convert(const std::string& path, const std::string& copy_path,
                                     FileWatch* watch) {
    // A file that is not there is only ever reported missing. Whether it is there is asked
    // first where an output folder is checked, else only once it could not be opened: a
    // run over thousands of files is spared a look at each before it is read.
    if (options.output_folder) {
      if (!path_exists(path)) return FileOutcome{path, FileResult::missing, std::nullopt};
      if (!is_directory(*options.output_folder))
        throw FailureError(OutputFolderMissing{*options.output_folder});
    }
    std::optional<GivingUpWatch> watched;
    if (watch) watched.emplace(*watch);
    Receiver receiver(*this, path, copy_path, watched ? &*watched : nullptr);
    bool decoded = false;
    try {
      decoded = read_text_by_order(path, receiver, read_order(options.read_choice));
    } catch (const FileError& e) {
      const auto* failure = std::get_if<FileFailure>(&e.failure().cause);
      if (failure && failure->operation == FileOperation::open && failure->path == path &&
          !path_exists(path))
        return FileOutcome{path, FileResult::missing, std::nullopt};
      throw;
    }
    if (receiver.given_up()) return std::nullopt;
    if (!decoded) {
      FileOutcome outcome{path, FileResult::undecodable, std::nullopt};
      outcome.chosen_encoding = chosen_read_encoding(options.read_choice);
      return outcome;
    }
    FileOutcome outcome{path, FileResult::unchanged, std::nullopt};
    outcome.replacements_by_rule.assign(rules.size(), 0);
    outcome.encoding = receiver.encoding;
    // Before the copy is finished, so that a file that cannot be read again fails whole.
    outcome.doubt = file_encoding_doubt(path, receiver.encoding);
    const bool changed = receiver.run->finish(outcome.replacements_by_rule);
    if (receiver.given_up()) return std::nullopt;
    if (changed) outcome.result = FileResult::changed;
    return outcome;
  }
};

FileConverter::FileConverter(const RuleSet& rules, const ConversionOptions& options)
    : impl_(std::make_unique<Impl>(rules, options)) {}

FileConverter::~FileConverter() = default;

std::optional<FileOutcome> FileConverter::convert(const std::string& path,
                                                  const std::string& copy_path,
                                                  FileWatch* watch) {
  try {
    try {
      return impl_->convert(path, copy_path, watch);
    } catch (const std::exception& e) {
      return FileOutcome{path, FileResult::failed, failure_of(e)};
    } catch (...) {
      return FileOutcome{path, FileResult::failed, Failure{}};
    }
  } catch (...) {  // no memory left even for the outcome
    return FileOutcome{{}, FileResult::failed, std::nullopt};
  }
}

}  // namespace quillmere
