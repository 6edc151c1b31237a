#include "flow/sequencer.h"

uint32_t R7Command::GetMainCommand() {
  if (stopped_) {
    current_ = -1;
  } else if (locked_flag_) {
    current_ = locked_;
  } else {
    current_ = int32_t(table_[next_].code);
    ++next_;
    if (uint32_t(current_) == CMD_END) {
      current_ = int32_t(table_[0].code);
      next_ = 1;
    }
  }
  return uint32_t(current_) & 0xFF000000u;
}

void R7Command::Stop() {
  stopped_ = 1;
  stop_saved_ = current_;
}

void R7Command::Start() {
  stopped_ = 0;
  current_ = stop_saved_;
  stop_saved_ = -1;
}

void R7Command::Lock() {
  locked_flag_ = 1;
  locked_ = current_;
  lock_saved_ = current_;
}

void R7Command::UnLock() {
  locked_flag_ = 0;
  current_ = lock_saved_;
  lock_saved_ = -1;
}

// Searches forward from the entry the next advance would read, wrapping at
// the end mark; the end mark itself never matches, and a code that is not in
// the table leaves the position where it was. Each entry is looked at once,
// so a search that starts on the end mark ends too.
void R7Command::JumpNext(uint32_t code) {
  int32_t length = 0;
  while (table_[length].code != CMD_END) ++length;
  if (length == 0) return;
  const int32_t first = next_ < length ? next_ : 0;
  for (int32_t k = 0; k < length; ++k) {
    const int32_t i = (first + k) % length;
    if (table_[i].code == code) {
      next_ = i;
      return;
    }
  }
}

void R7Command::JumpLoad() {
  JumpNext(uint32_t(jump_));
  jump_ = -1;
}

bool R7Command::GetStatus(uint32_t mask) const {
  uint32_t bits = 0;
  if (mask & 3u) bits += stopped_ ? 1u : 2u;
  if (mask & 12u) bits += locked_flag_ ? 4u : 8u;
  return mask == bits;
}

void R7Command::Reset() {
  current_ = locked_ = jump_ = stop_saved_ = lock_saved_ = -1;
  next_ = 0;
  stopped_ = 0;
  locked_flag_ = 0;
}
