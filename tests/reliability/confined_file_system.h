// A FileSystem that keeps a program fed random keys inside one directory tree: it refuses any
// path with a drive or a separator in it, and a change of directory that would leave the tree
// is taken back and refused. What stays inside goes on to the file system underneath unchanged.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"

namespace breko::testing {

class ConfinedFileSystem : public FileSystem {
 public:
  // `inner` starts in the tree's root.
  explicit ConfinedFileSystem(FileSystem& inner)
      : inner_(inner), root_(inner.current_directory()) {}

  std::string current_directory() override { return inner_.current_directory(); }
  int change_directory(const std::string& path) override {
    const std::string before = inner_.current_directory();
    const int result = inner_.change_directory(path);
    if (result == kDosOk && !inside(inner_.current_directory())) {
      inner_.change_directory(before);
      return kDosPathNotFound;
    }
    return result;
  }
  int find_first(std::string_view mask, std::uint8_t attributes, FileSearch& search,
                 DirEntry& found) override {
    if (!local(mask)) {
      search = FileSearch{};
      return kDosPathNotFound;
    }
    return inner_.find_first(mask, attributes, search, found);
  }
  int open_text_file(std::string_view path, std::unique_ptr<TextReader>& reader) override {
    reader.reset();
    return local(path) ? inner_.open_text_file(path, reader) : kDosPathNotFound;
  }
  int create_text_file(std::string_view path, std::unique_ptr<TextWriter>& writer) override {
    writer.reset();
    return local(path) ? inner_.create_text_file(path, writer) : kDosPathNotFound;
  }

 private:
  // A name in the current directory, which is inside the tree.
  static bool local(std::string_view path) {
    return path.find_first_of(":\\/") == std::string_view::npos;
  }
  bool inside(const std::string& directory) const {
    return directory == root_ ||
           (directory.size() > root_.size() && directory.compare(0, root_.size(), root_) == 0 &&
            directory[root_.size()] == '\\');
  }

  FileSystem& inner_;
  const std::string root_;
};

}  // namespace breko::testing
