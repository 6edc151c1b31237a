// The words of the ending: the title lines, the two letters (the regent's
// appointment and the unification), and the pages of the history replay.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "world/game_files.h"

// Half-width blanks removed at both ends, in place.
void TrimStr(char* text);
// Every half-width blank removed, in place.
void PackStr(char* text);
// A copy of a name with its family name in display form: the two family codes
// in their full four-character forms, no padding blanks between family and
// given name. `out` holds `capacity` bytes.
void NormNameStr(const char* name, char* out, size_t capacity);

// Title line 1 ("一五八二年") and line 2 ("青木家の青木一郎が") of the player's clan.
struct EndingTitle {
  std::string year, name;
};
EndingTitle ending_title_text();
// The ten lines of each letter, for the player's head at the present date.
std::vector<std::string> ending_text_kanpaku();
std::vector<std::string> ending_text_unify();

// One battle of the history as the replay shows it: the texts of each stage.
struct BattlePage {
  uint8_t province = 255;      // the province that blinks; 255 none
  std::string date, title, result;
  struct Side {
    std::string total;                 // "<name> 総兵数<n>人"
    std::vector<std::string> fallen;   // one text per fallen general
    bool many = false;                 // seven or more: "以上討死" follows
  } attacker, defender;
  bool fell = false;
  std::string fell_text;               // "<castle>城 落城"
};
BattlePage battle_page(const BtlHistory& rec);

// The history replay over the bytes of KANIME.BIN: the date steps one season
// on per snapshot, starting one season before the header's date.
class HistoryReplay {
 public:
  HistoryReplay() = default;
  HistoryReplay(const HistoryReplay&) = delete;  // its reader reads its own bytes
  HistoryReplay& operator=(const HistoryReplay&) = delete;
  // False when the log cannot be read (then the replay shows nothing).
  bool Open(std::vector<uint8_t> bytes);
  // The next record; false at the end.
  enum class Kind { Snapshot, Battle };
  bool Next(Kind& kind);
  const uint8_t* Snapshot() const { return snapshot_; }
  const BattlePage& Page() const { return page_; }
  uint16_t Year() const { return year_; }
  uint8_t Season() const { return season_; }
  // The map colour code of a province in the snapshot shown.
  int ProvinceCode(int province) const;

 private:
  std::vector<uint8_t> bytes_;
  HistoryReader log_;
  bool open_ = false;
  uint16_t year_ = 0;
  uint8_t season_ = 0;
  uint8_t snapshot_[KANIME_SNAPSHOT_SIZE] = {};
  BattlePage page_;
};
