/*
 * Plays a scripted key sequence into a console against a clock that the code itself moves forward.
 * Keys queue through add and leave in order through deliver, which poll, wait_until and wait call
 * under different conditions. An empty script ends in KeysExhausted rather than an endless loop.
 */
#include "platform/memory/memory_frontend.h"

#include <algorithm>

#include "platform/cp865.h"

namespace breko {

void push_script_key(Console& console, const ScriptKey& k) {
  if (k.is_break)
    console.push_break();
  else if (k.code == 0)
    console.push_extended(k.scan);
  else
    console.push_key(k.code);
}

void MemoryFrontend::add(std::string_view utf8_text) {
  // Only the first character takes the pending delay and time, since the inner add clears them.
  for (const char ch : cp865::from_utf8(utf8_text)) add(ScriptKey{static_cast<std::uint8_t>(ch)});
}

void MemoryFrontend::add(const ScriptKey& k) {
  script_.push_back({k, pending_delay_, pending_time_});
  pending_delay_ = 0;
  pending_time_ = {};
}

void MemoryFrontend::deliver(Console& console) {
  // Copied because pop_front destroys the entry before the key is pushed.
  const ScriptKey k = script_.front().key;
  now_ = std::max(now_, due(script_.front()));
  delivered_at_ = now_;
  script_.pop_front();
  polls_since_delivery_ = 0;
  idle_polls_ = 0;
  push_script_key(console, k);
}

void MemoryFrontend::poll(Console& console) {
  ++total_polls_;
  if (on_poll) on_poll(console);
  ++polls_since_delivery_;
  if (script_.empty()) {
    if (++idle_polls_ > kPollLimit) throw KeysExhausted("the program polled for keys forever");
    return;
  }
  const Entry& next = script_.front();
  // With after_polls 2, the third poll since the last delivery is the first that can deliver.
  if (polls_since_delivery_ > next.after_polls && due(next) <= now_) deliver(console);
}

// A key due by `until` stops the clock at its due time; otherwise the clock jumps to `until`.
void MemoryFrontend::wait_until(Console& console, Clock::time_point until) {
  if (on_wait) on_wait(console);
  ++polls_since_delivery_;
  if (script_.empty()) {
    if (++idle_polls_ > kPollLimit) throw KeysExhausted("the program waited for keys forever");
  } else if (const Entry& next = script_.front();
             polls_since_delivery_ > next.after_polls && due(next) <= until) {
    deliver(console);
    return;
  }
  now_ = std::max(now_, until);
}

// Ignores after_polls: deliver moves the clock to the key's due time.
void MemoryFrontend::wait(Console& console) {
  if (on_wait) on_wait(console);
  if (script_.empty()) throw KeysExhausted("the program waits for a key after the last one");
  deliver(console);
}

}  // namespace breko
