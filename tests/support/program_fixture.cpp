/*
 * Drives the fixture's program through start-up and the main loop, turning the exceptions that
 * break the loop into test results.
 */
#include "support/program_fixture.h"

#include "app/main_loop.h"

namespace breko::testing {

void ProgramTest::start(std::uint8_t display_kind) {
  host.display_kind = display_kind;
  // Queued before start_up, whose wait would otherwise find no key.
  frontend.script(Space);
  start_up(p);
  ASSERT_EQ(frontend.keys_left(), 0u) << "the title screen takes one key";
}

void ProgramTest::run_main_loop() {
  EXPECT_THROW(main_loop(p), KeysExhausted);
}

int ProgramTest::run_until_end() {
  try {
    main_loop(p);
  } catch (const ProgramEnded& e) {
    return e.code;
  } catch (const KeysExhausted&) {
    ADD_FAILURE() << "the keys ran out before the program ended";
  }
  return -1;
}

}  // namespace breko::testing
