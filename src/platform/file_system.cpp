#include "platform/file_system.h"

#include <filesystem>
#include <system_error>

#include "platform/cp865.h"

namespace breko {

namespace fs = std::filesystem;

std::string HostFileSystem::current_directory() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return "C:\\";
  std::string dos = "C:";
  for (const char ch : cwd.string()) dos += ch == '/' ? '\\' : ch;
  if (dos.size() == 2) dos += '\\';
  return cp865::from_utf8(dos);
}

int HostFileSystem::change_directory(const std::string& path) {
  std::string posix = cp865::to_utf8(path);
  if (posix.size() >= 2 && posix[1] == ':') {
    if ((posix[0] | 0x20) != 'c') return kDosPathNotFound;
    posix.erase(0, 2);
  }
  for (char& ch : posix)
    if (ch == '\\') ch = '/';
  if (posix.empty()) return kDosOk;
  std::error_code ec;
  fs::current_path(posix, ec);
  return ec ? kDosPathNotFound : kDosOk;
}

}  // namespace breko
