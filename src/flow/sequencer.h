// The step sequencer: a cursor over a static table of 32-bit step codes.
// The game advances by asking it for the next code from idle processing; it
// can be stopped (while a step runs or a modal window pumps), locked on one
// code (the player's turn) and moved forward to a chosen code.
#pragma once
#include <cstdint>

// One entry of a step table; the table ends with code 0xFFFFFFFF.
struct CMD_TBL {
  uint32_t code;
  int32_t flag;  // kept with every entry, read by no operation
};

inline constexpr uint32_t CMD_END = 0xFFFFFFFFu;

class R7Command {
 public:
  explicit R7Command(const CMD_TBL* table) : table_(table) {}

  uint32_t GetMainCommand();
  uint32_t GetSubCommand() const { return uint32_t(current_) & 0xFFFF0000u; }
  uint32_t GetTailCommand(uint32_t mask) const { return uint32_t(current_) & mask; }
  void Stop();
  void Start();
  void Lock();
  void UnLock();
  void JumpNext(uint32_t code);
  void Save() { jump_ = current_; }
  void Save(uint32_t code) { jump_ = int32_t(code); }
  void JumpLoad();
  bool GetStatus(uint32_t mask) const;
  uint32_t GetNext() const { return table_[next_].code; }
  void Reset();
  uint32_t BranchCommand(uint32_t code) const { return code + 1; }

 private:
  int32_t current_ = -1;
  int32_t locked_ = -1;
  int32_t jump_ = -1;
  int32_t stop_saved_ = -1;
  int32_t lock_saved_ = -1;
  int32_t next_ = 0;
  int32_t stopped_ = 0;
  int32_t locked_flag_ = 0;
  const CMD_TBL* table_;
};

// The main and battle step tables, defined with their dispatchers.
extern const CMD_TBL MainCmdTbl[];
extern const CMD_TBL BattleCmdTbl[];

class MainCommand : public R7Command {
 public:
  MainCommand() : R7Command(MainCmdTbl) {}
};

class BattleCommand : public R7Command {
 public:
  BattleCommand() : R7Command(BattleCmdTbl) {}
};
