// A FileSystem that passes every call on to another one, except the calls it is told to fail:
// the Nth open, create, line read, line write, close of a written file, search or change of
// directory (counted from 1 over the double's whole life, across all files) reports the given
// error instead. A failed operation never reaches the file system underneath, and it fails the
// way a real one does: a reader counts as ended after its failed read, and a writer whose line
// or close failed leaves what the file held before (it is dropped unclosed, which the
// TextWriter contract makes a no-op on the old content).
//
// Readers and writers handed out refer to the double, which must outlive them.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_system.h"

namespace breko::testing {

class FailingFileSystem : public FileSystem {
 public:
  enum class Operation : std::size_t {
    kOpen,
    kCreate,
    kRead,
    kWrite,
    kCloseWritten,
    kFindFirst,
    kChangeDirectory,
  };

  explicit FailingFileSystem(FileSystem& inner) : inner_(inner) {}

  // Makes the nth call of `operation` from now on report `error` (n >= 1), replacing an
  // earlier plan for it; the count includes the calls already made.
  void fail(Operation operation, int nth, int error) {
    plans_[index(operation)] = {calls(operation) + nth, error};
  }
  // How many calls of `operation` were made, failed ones included.
  int calls(Operation operation) const { return counts_[index(operation)]; }

  std::string current_directory() override { return inner_.current_directory(); }
  int change_directory(const std::string& path) override {
    if (const int error = next(Operation::kChangeDirectory)) return error;
    return inner_.change_directory(path);
  }
  int find_first(std::string_view mask, std::uint8_t attributes, FileSearch& search,
                 DirEntry& found) override {
    if (const int error = next(Operation::kFindFirst)) {
      search = FileSearch{};
      return error;
    }
    return inner_.find_first(mask, attributes, search, found);
  }
  int find_next(FileSearch& search, DirEntry& found) override {
    return inner_.find_next(search, found);
  }
  int open_text_file(std::string_view path, std::unique_ptr<TextReader>& reader) override {
    reader.reset();
    if (const int error = next(Operation::kOpen)) return error;
    std::unique_ptr<TextReader> inner;
    const int result = inner_.open_text_file(path, inner);
    if (result == kDosOk) reader = std::make_unique<Reader>(*this, std::move(inner));
    return result;
  }
  bool same_file(std::string_view a, std::string_view b) override { return inner_.same_file(a, b); }
  int create_text_file(std::string_view path, std::unique_ptr<TextWriter>& writer) override {
    writer.reset();
    if (const int error = next(Operation::kCreate)) return error;
    std::unique_ptr<TextWriter> inner;
    const int result = inner_.create_text_file(path, inner);
    if (result == kDosOk) writer = std::make_unique<Writer>(*this, std::move(inner));
    return result;
  }

 private:
  struct Plan {
    int call = 0;  // 0: none
    int error = kDosOk;
  };

  static constexpr std::size_t index(Operation operation) {
    return static_cast<std::size_t>(operation);
  }
  // Counts a call; the planned error when this is the call to fail, else kDosOk.
  int next(Operation operation) {
    const int call = ++counts_[index(operation)];
    const Plan& plan = plans_[index(operation)];
    return plan.call == call ? plan.error : kDosOk;
  }

  class Reader : public TextReader {
   public:
    Reader(FailingFileSystem& owner, std::unique_ptr<TextReader> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    int read_line(std::string& line, std::size_t max_length) override {
      if (ended_) {
        line.clear();
        return kDosOk;
      }
      if (const int error = owner_.next(Operation::kRead)) {
        line.clear();
        ended_ = true;
        return error;
      }
      return inner_->read_line(line, max_length);
    }
    LineEnd line_end() const override { return ended_ ? LineEnd::kNone : inner_->line_end(); }
    bool at_end() override { return ended_ || inner_->at_end(); }
    bool cut_short() const override { return inner_->cut_short(); }
    int close() override { return inner_->close(); }

   private:
    FailingFileSystem& owner_;
    std::unique_ptr<TextReader> inner_;
    bool ended_ = false;
  };

  class Writer : public TextWriter {
   public:
    Writer(FailingFileSystem& owner, std::unique_ptr<TextWriter> inner)
        : owner_(owner), inner_(std::move(inner)) {}
    int write_line(std::string_view text, LineEnd end = LineEnd::kCrLf) override {
      if (!inner_) return kDosInvalidHandle;
      if (const int error = owner_.next(Operation::kWrite)) {
        failed_ = true;
        return error;
      }
      return inner_->write_line(text, end);
    }
    int close() override {
      if (!inner_) return kDosInvalidHandle;
      std::unique_ptr<TextWriter> inner = std::move(inner_);
      const int error = owner_.next(Operation::kCloseWritten);
      if (error != kDosOk) return error;  // dropped unclosed: the old content stays
      if (failed_) return kDosWriteFault;
      return inner->close();
    }

   private:
    FailingFileSystem& owner_;
    std::unique_ptr<TextWriter> inner_;
    bool failed_ = false;
  };

  static constexpr std::size_t kOperations =
      static_cast<std::size_t>(Operation::kChangeDirectory) + 1;
  FileSystem& inner_;
  std::array<int, kOperations> counts_{};
  std::array<Plan, kOperations> plans_{};
};

}  // namespace breko::testing
