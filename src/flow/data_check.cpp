/*
 * Walks the links between corps, generals, castles and clans from both ends and collects one text
 * per mismatch, then folds the list into a single message. The tables are only read, and each
 * index is range-checked before it is followed.
 */
#include "flow/data_check.h"

#include <cstdarg>
#include <cstdio>

#include "world/queries.h"
#include "world/tables.h"

const char DATA_CHECK_CAPTION[] = "Data Check";

namespace {
constexpr int kLineBytes = 84;

void Add(std::vector<std::string>& out, const char* format, ...) {
  char buf[kLineBytes];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  out.emplace_back(buf);
}

// The general's corps field names this corps.
bool GeneralInCorps(uint16_t general, uint16_t corps) {
  // The range test must come first, as it guards the index into B.
  return valid_general(general) && B[general].corps == corps;
}

bool CorpsInGarrison(uint16_t corps, uint16_t castle) {
  for (uint16_t g : S[castle].garrison)
    if (g == corps) return true;
  return false;
}
}  // namespace

std::vector<std::string> data_check_findings() {
  std::vector<std::string> out;
  // 1. Every corps with a leader: its members name it, it stands in its castle.
  for (int c = 0; c < GUNDAN_MAX; ++c) {
    const GUNDAN_DATA& g = G[c];
    // Slot 0 holds the leader; without one the corps is skipped, whatever its other slots hold.
    if (g.members[0] == NONE16) continue;
    for (uint16_t b : g.members)
      if (b != NONE16 && !GeneralInCorps(b, uint16_t(c)))
        Add(out, "武将データ内の軍団番号が正しくありません[%4X]", unsigned(b));
    if (!valid_castle(g.castle)) {
      Add(out, "軍団データ内の地点情報が正しくありません[%4x:%4x]", unsigned(c), unsigned(g.castle));
    } else if (!CorpsInGarrison(uint16_t(c), g.castle)) {
      Add(out, "城データの軍団情報と軍団データの城情報が一致しません[%4x]", unsigned(c));
    }
  }
  // 2. Every general with a corps stands in one of its member slots.
  for (int b = 0; b < BUSYO_MAX; ++b) {
    // Catches what check 1 cannot see: a general naming corps 4 while no slot of corps 4 holds
    // him. An out-of-range corps leaves found false and is reported too.
    const uint16_t c = B[b].corps;
    if (c == NONE16) continue;
    bool found = false;
    if (valid_corps(c))
      for (uint16_t m : G[c].members) found |= (m == b);
    if (!found) Add(out, "武将[%3d]データの軍団情報が正しくありません", b);
  }
  // 3. Every corps of a living clan stands in a castle the clan owns.
  for (int d = 0; d < DAIMYO_MAX; ++d) {
    if (D[d].head == NONE16) continue;
    for (uint16_t c : D[d].corps) {
      if (c == NONE16) continue;
      // A bad corps number yields NONE16 here, so it ends in the same finding without indexing G
      // or S.
      const uint16_t castle = valid_corps(c) ? G[c].castle : NONE16;
      if (!valid_castle(castle) || S[castle].owner != d)
        Add(out, "大名[%2d]の軍団[%4x]が正しい城[%3d]にいません", d, unsigned(c), unsigned(castle));
    }
  }
  return out;
}

// Seven findings give the count 7, the first five texts and an ellipsis line; exactly five give no
// ellipsis. An empty list gives the count line with 0.
std::string data_check_message(const std::vector<std::string>& findings) {
  if (findings.size() == 1) return findings[0];
  char head[kLineBytes];
  std::snprintf(head, sizeof head, "データの不整合が%d件あります", int(findings.size()));
  std::string text = head;
  for (size_t i = 0; i < findings.size() && i < size_t(DATA_CHECK_SHOWN); ++i) text += "\n" + findings[i];
  if (findings.size() > size_t(DATA_CHECK_SHOWN)) text += "\n…";
  return text;
}
