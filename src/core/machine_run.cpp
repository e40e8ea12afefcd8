/*
 * Instantiates the run loop once with an observer watching nothing.
 */
#include "core/machine_run.h"

namespace breko {

RunReport run_machine(MachineState& m, MachineIo& io, std::uint64_t max_steps) {
  NoObserver nobody;
  return run_machine(m, io, max_steps, nobody);
}

}  // namespace breko
