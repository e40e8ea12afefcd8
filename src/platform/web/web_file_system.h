// The DOS-style file system in a web page: the host file tree of the browser (Emscripten's),
// with the pupil's files in kHome, a folder kept in the browser's IndexedDB. Every file that
// is saved is written through to IndexedDB before the save counts as done (the files this tab
// changed, never the whole store: other tabs of the page keep theirs there too), so a save whose
// data the browser refuses (its storage is full) fails with the program's own error box, and
// a reload finds what was saved. The page is told the current folder and the last file loaded
// or saved, for its upload and download buttons.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace breko::web {

// Where the pupil's files are: C:\BREKO in the program; the examples in C:\BREKO\EKSEMPLER.
inline constexpr std::string_view kHome = "/BREKO";
inline constexpr std::string_view kExamplesFolder = "EKSEMPLER";
// Where the build puts the example programs that come with the page.
inline constexpr std::string_view kShippedExamples = "/breko-examples";

// Copies the shipped examples that the examples folder lacks into it (a pupil's own version of
// one is kept), and writes the folder through.
void install_examples();

class WebFileSystem final : public FileSystem {
 public:
  WebFileSystem();

  std::string current_directory() override { return files_.current_directory(); }
  int change_directory(const std::string& path) override;
  // A listing and a load first take in what other tabs saved.
  int find_first(std::string_view mask, std::uint8_t attributes, FileSearch& search,
                 DirEntry& found) override;
  int open_text_file(std::string_view path, std::unique_ptr<TextReader>& reader) override;
  int create_text_file(std::string_view path, std::unique_ptr<TextWriter>& writer) override;

 private:
  void tell_page(std::string_view file);

  HostFileSystem files_;
};

}  // namespace breko::web
