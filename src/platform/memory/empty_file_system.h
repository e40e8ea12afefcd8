// A file system with one directory and no files, for benchmarks and tests that open none.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace breko {

class EmptyFileSystem : public FileSystem {
 public:
  std::string current_directory() override { return directory; }
  int change_directory(const std::string&) override { return kDosOk; }
  int find_first(std::string_view, std::uint8_t, FileSearch&, DirEntry&) override {
    return kDosNoMoreFiles;
  }
  int open_text_file(std::string_view, std::unique_ptr<TextReader>&) override {
    return kDosFileNotFound;
  }
  int create_text_file(std::string_view, std::unique_ptr<TextWriter>&) override {
    return kDosAccessDenied;
  }

  std::string directory = "C:\\";
};

}  // namespace breko
