/*
 * Builds the Program, lets started see it, then runs start_up once before main_loop, which does
 * not return.
 */
#include "app/entry.h"

#include "app/main_loop.h"

namespace breko {

void run_breko(Console& console, Host& host, FileSystem& files, Printer& printer,
               RecoveryStore& recovery, const std::function<void(const Program&)>& started) {
  Program p(console, host, files, printer, recovery);
  if (started) started(p);
  start_up(p);
  main_loop(p);
}

}  // namespace breko
