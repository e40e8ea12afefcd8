// The modules of our own (platform/modules/): where they are looked for, what a missing one
// says, and that the built ones load, bring their libraries with them and work.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/module_entries.h"
#include "platform/modules/module_loader.h"
#include "platform/optional_parts.h"
#include "platform/printer.h"

namespace breko::modules {
namespace {

// Searches the process's own memory map for the name as a substring, so a file name with a version
// suffix matches too. If the map can't be opened, the loop ends at once and the answer is false.
bool mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(library) != std::string::npos) return true;
  return false;
}

TEST(ModuleLoader, ModulesAreLookedForBesideTheProgramThenInItsLibraryFolder) {
  EXPECT_EQ(module_directories("/usr/bin/breko"),
            (std::vector<std::string>{"/usr/bin", "/usr/bin/../" BREKO_MODULE_INSTALL_DIR}));
  // With no slash in the program's name there is no folder part, so "." takes its place in both
  // entries.
  EXPECT_EQ(module_directories("breko"), (std::vector<std::string>{".", "./../" BREKO_MODULE_INSTALL_DIR}));
}

TEST(ModuleLoader, AMissingModuleOrEntryIsNamed) {
  std::string why;
  EXPECT_EQ(module_entry({"/nonexistent"}, "breko-none.so", "entry", why), nullptr);
  EXPECT_NE(why.find("breko-none.so"), std::string::npos) << why;
  why.clear();
  // Here the folder and module are real and only the entry is wrong, so the message has to name
  // the entry.
  EXPECT_EQ(module_entry({BREKO_BINARY_DIR}, kCupsModule, "no_such_entry", why), nullptr);
  EXPECT_NE(why.find("no_such_entry"), std::string::npos) << why;
}

TEST(ModuleLoader, ThePrinterModuleLoadsLibcupsAndMakesAPrinter) {
  std::string why;
  // The first folder doesn't exist, so getting an entry also shows that the search goes on to the
  // next one.
  const auto create = reinterpret_cast<CupsPrinterCreate>(
      module_entry({"/nonexistent", BREKO_BINARY_DIR}, kCupsModule, kCupsEntry, why));
  ASSERT_NE(create, nullptr) << why;
  EXPECT_TRUE(mapped("libcups"));
  const std::unique_ptr<Printer> printer(create());
  ASSERT_NE(printer, nullptr);
  // Nothing is open: nothing to hand over, and nothing to send into.
  EXPECT_TRUE(printer->finish());
  EXPECT_FALSE(printer->send("x"));
}

TEST(ModuleLoader, TheWindowModuleLoadsSdlAndOpensAWindow) {
  // SDL reads its drivers from the environment when it starts, so both are set before open(). They
  // need neither a display nor a sound device.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why;
  const auto open = reinterpret_cast<WindowOpen>(
      module_entry({BREKO_BINARY_DIR}, kWindowModule, kWindowEntry, why));
  ASSERT_NE(open, nullptr) << why;
  EXPECT_TRUE(mapped("libSDL2"));
  std::string error;
  std::unique_ptr<PacedFrontend> window(open(&error));
  ASSERT_NE(window, nullptr) << error;
  window->close();
  // A second close must do no harm, and the unique_ptr still destroys the window afterwards.
  window->close();
}

}  // namespace
}  // namespace breko::modules
