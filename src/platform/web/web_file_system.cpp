#include "platform/web/web_file_system.h"

#include <emscripten.h>

#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/cp865.h"

// 0 when the browser took the files, else 1.
EM_ASYNC_JS(int, breko_page_persist, (), { return await BrekoPage.persist(); });
// Takes in what other tabs of the page saved since.
EM_ASYNC_JS(void, breko_page_refresh, (), { await BrekoPage.refresh(); });
// Both as the program writes them (C:\...), in UTF-8.
EM_JS(void, breko_page_files, (const char* folder, const char* file),
      { BrekoPage.setFiles(UTF8ToString(folder), UTF8ToString(file)); });

namespace breko::web {

namespace fs = std::filesystem;

namespace {

// Writes through to IndexedDB once the file is whole, and then tells the page of it: before
// that the file may not exist yet under its name.
class PersistingWriter final : public TextWriter {
 public:
  PersistingWriter(std::unique_ptr<TextWriter> inner, std::function<void()> saved)
      : inner_(std::move(inner)), saved_(std::move(saved)) {}
  int write_line(std::string_view text, LineEnd end = LineEnd::kCrLf) override {
    return inner_->write_line(text, end);
  }
  int close() override {
    const int result = inner_->close();
    if (result != kDosOk) return result;
    if (breko_page_persist() != 0) return kDosWriteFault;
    saved_();
    return kDosOk;
  }

 private:
  std::unique_ptr<TextWriter> inner_;
  std::function<void()> saved_;
};

// `path` as a whole path from the drive's root, the way the program shows them.
std::string whole_path(std::string_view path, const std::string& current) {
  if (path.size() >= 2 && path[1] == ':') return std::string(path);
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) return "C:" + std::string(path);
  return current + (current.ends_with('\\') ? "" : "\\") + std::string(path);
}

}  // namespace

void install_examples() {
  std::error_code ec;
  const fs::path folder = fs::path(kHome) / kExamplesFolder;
  fs::create_directories(folder, ec);
  for (const auto& e : fs::directory_iterator(fs::path(kShippedExamples), ec)) {
    const fs::path target = folder / e.path().filename();
    // A file already in the folder is left alone, so changes made to an example survive another
    // call.
    if (!fs::exists(target, ec)) fs::copy_file(e.path(), target, ec);
  }
  breko_page_persist();
}

WebFileSystem::WebFileSystem() : files_(fs::path(kHome)) { tell_page(""); }

int WebFileSystem::change_directory(const std::string& path) {
  const int result = files_.change_directory(path);
  if (result == kDosOk) tell_page("");
  return result;
}

int WebFileSystem::find_first(std::string_view mask, std::uint8_t attributes, FileSearch& search,
                              DirEntry& found) {
  breko_page_refresh();
  return files_.find_first(mask, attributes, search, found);
}

int WebFileSystem::open_text_file(std::string_view path, std::unique_ptr<TextReader>& reader) {
  breko_page_refresh();
  const int result = files_.open_text_file(path, reader);
  if (result == kDosOk) tell_page(path);
  return result;
}

int WebFileSystem::create_text_file(std::string_view path, std::unique_ptr<TextWriter>& writer) {
  std::unique_ptr<TextWriter> inner;
  const int result = files_.create_text_file(path, inner);
  if (result != kDosOk) return result;
  writer = std::make_unique<PersistingWriter>(
      std::move(inner), [this, name = std::string(path)] { tell_page(name); });
  return kDosOk;
}

void WebFileSystem::tell_page(std::string_view file) {
  const std::string current = files_.current_directory();
  // An empty name must stay empty: whole_path would turn it into the folder with a trailing
  // backslash, and the page would take that for a file.
  const std::string whole = file.empty() ? std::string() : whole_path(file, current);
  // The converted strings are temporaries that live until the call returns, long enough for the
  // script to copy them with UTF8ToString.
  breko_page_files(cp865::to_utf8(current).c_str(), cp865::to_utf8(whole).c_str());
}

}  // namespace breko::web
