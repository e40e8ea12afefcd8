/*
 * Turns the running binary's path from /proc into two candidate folders and loads the module from
 * the first that holds the file. Failures return null with the reason in `why`, which success
 * leaves untouched.
 */
#include "platform/modules/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <sys/stat.h>

namespace breko::modules {

std::vector<std::string> module_directories(std::string_view executable) {
  const std::size_t slash = executable.rfind('/');
  // "/usr/bin/breko" gives "/usr/bin"; a bare name without a slash gives the current folder.
  const std::string dir(slash == std::string_view::npos ? "." : executable.substr(0, slash));
  // The binary is installed in bin/ of the prefix, the modules in BREKO_MODULE_INSTALL_DIR.
  return {dir, dir + "/../" BREKO_MODULE_INSTALL_DIR};
}

void* module_entry(const std::vector<std::string>& directories, std::string_view file_name,
                   const char* symbol, std::string& why) {
  for (const std::string& dir : directories) {
    const std::string path = dir + "/" + std::string(file_name);
    struct stat info {};
    // Only a failed stat moves on to the next folder: a file that is there but does not load ends
    // the search, so its own error reaches the caller.
    if (stat(path.c_str(), &info) != 0) continue;
    // RTLD_LOCAL: the module's own copies of our code and its libraries stay its own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // Read once into `e`, since dlerror clears its message when called.
      const char* e = dlerror();
      why = e != nullptr ? e : path;
      return nullptr;
    }
    void* entry = dlsym(handle, symbol);
    if (entry == nullptr) why = path + ": " + symbol + " mangler";
    return entry;
  }
  why = std::string(file_name) + " findes ikke";
  return nullptr;
}

void* own_module_entry(std::string_view file_name, const char* symbol, std::string& why) {
  std::array<char, 4096> buffer{};
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) {
    why = "programmets egen sti er ukendt";
    return nullptr;
  }
  // readlink adds no terminating null, so the length comes from `n`.
  const std::string executable(buffer.data(), static_cast<std::size_t>(n));
  return module_entry(module_directories(executable), file_name, symbol, why);
}

}  // namespace breko::modules
