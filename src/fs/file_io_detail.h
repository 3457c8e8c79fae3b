// What the portable and the platform parts of the file access share, inside src/fs only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "fs/file_io.h"

#if defined(__linux__)
#include <fcntl.h>
#if defined(O_TMPFILE)
#define QUILLMERE_UNNAMED_TEMPORARY 1
#endif
#endif

namespace quillmere::fs_detail {

[[noreturn]] inline void fail(FileOperation operation, std::string_view path, int err) {
  throw FileError(FileFailure{operation, std::string(path), SystemError::of_errno(err)});
}

// Opens the file with a C stdio mode; "x" creates it only when nothing is there.
std::FILE* open_file(std::string_view utf8_path, const char* mode);

#ifdef _WIN32
// Creates the file only when nothing is there and opens it for writing; nullptr (errno
// set, EEXIST when something is there) when that fails. (On POSIX the writers work on file
// descriptors.)
std::FILE* create_new_file(const std::filesystem::path& path);
#endif

// The number of the next temporary name.
std::uint64_t next_temporary_number();

}  // namespace quillmere::fs_detail
