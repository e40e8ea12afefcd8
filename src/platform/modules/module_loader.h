// Finds and loads the shared modules of our own that hold the optional parts
// (platform/optional_parts.h), relative to the running binary: beside it (the build tree), or
// in the installed layout bin/breko and BREKO_MODULE_INSTALL_DIR/*.so below the same prefix
// (lib/breko, or Debian's lib/x86_64-linux-gnu/breko for the prefix /usr).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace breko::modules {

// The folders a binary at `executable` looks for its modules in, in order.
std::vector<std::string> module_directories(std::string_view executable);

// The address of the C entry point `symbol` of the module file `file_name`, looked for in
// `directories` in order and loaded on first use (a module, once loaded, stays for the life of
// the process: objects it made may outlive any caller). Null, with `why` telling what was
// missing, when no directory holds the module or the module lacks the entry.
void* module_entry(const std::vector<std::string>& directories, std::string_view file_name,
                   const char* symbol, std::string& why);

// module_entry in the folders of the running binary.
void* own_module_entry(std::string_view file_name, const char* symbol, std::string& why);

}  // namespace breko::modules
