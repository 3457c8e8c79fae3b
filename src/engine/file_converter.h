// One file through the run: decode, apply every rule, write the output copy.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_run.h"

namespace quillmere {

// Hears of one file's conversion as it goes, on the converting thread.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
  // How far the file has got, from 0 to 1. False gives the file up: the conversion stops
  // at once and has no outcome (never a copy half-written: a dry run writes nothing, and
  // a copy is written whole or not at all).
  virtual bool progress(double fraction) = 0;
  // Whether texts() is wanted: the conversion then keeps both texts for it, and is the
  // same conversion otherwise.
  virtual bool wants_texts() const { return false; }
  // The text as read and as the rules left it, once the copy is written.
  virtual void texts(std::string_view /*before*/, std::string_view /*after*/) {}
};

// Pattern rules are compiled when the converter is made; a rule that does not compile
// keeps its failure, which then fails every file that reaches it. One converter serves
// one thread; several converters may work on different files at once.
class FileConverter {
 public:
  FileConverter(const RuleSet& rules, const ConversionOptions& options);
  ~FileConverter();
  FileConverter(const FileConverter&) = delete;
  FileConverter& operator=(const FileConverter&) = delete;

  // Converts the file at `path` into the copy at `copy_path` (in a dry run: only as far
  // as writing). A failure becomes the outcome; nothing when `watch` gave the file up.
  std::optional<FileOutcome> convert(const std::string& path, const std::string& copy_path,
                                     FileWatch* watch = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillmere
