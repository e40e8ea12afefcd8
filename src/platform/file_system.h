// The file system as the program sees it: DOS conventions (drive letters, "\" paths, error
// numbers) over the host's real file tree.
#pragma once

#include <string>

namespace breko {

// DOS error numbers the program tells apart.
inline constexpr int kDosOk = 0;
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The current directory of the current drive, as "C:\DIR\SUB" (CP865 bytes).
  virtual std::string current_directory() = 0;
  // Makes `path` (drive letter optional) the current directory; 0 or a DOS error number.
  virtual int change_directory(const std::string& path) = 0;
};

// The host's own file tree: on POSIX the whole tree is drive C:.
class HostFileSystem : public FileSystem {
 public:
  std::string current_directory() override;
  int change_directory(const std::string& path) override;
};

}  // namespace breko
