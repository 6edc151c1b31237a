// The words of the ending.
#include "app/ending_text.h"

#include <cstdio>
#include <cstring>

#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

namespace {

// Turns the game's tables and history records into the strings of the ending. The title and both
// letters read the current date and the player's clan through head_parts and line_a, so their
// words depend on the globals at the moment of the call. battle_page takes its date, names and
// numbers from the record it is given instead. HistoryReplay needs a successful Open first, then
// Next until it returns false; a snapshot moves the date and the province codes on, while a battle
// replaces the page.
const char* const KANJI_DIGIT[10] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// The 12-byte name of the player's head, its family and given parts.
void head_parts(char* full, size_t cap, std::string& family, std::string& given) {
  // Emptied before the check, so an invalid clan or head gives empty strings and the callers still
  // get whole sentences.
  full[0] = '\0';
  family.clear();
  given.clear();
  if (!valid_clan(USR) || !valid_general(D[USR].head)) return;
  const BUSYO_DATA& b = B[D[USR].head];
  char name[13] = {};
  std::memcpy(name, b.family, 12);
  NormNameStr(name, full, cap);
  char fam[16] = {};
  std::memcpy(fam, b.family, 6);
  char famOut[16];
  NormNameStr(fam, famOut, sizeof famOut);
  PackStr(famOut);
  family = famOut;
  char giv[8] = {};
  std::memcpy(giv, b.given, 6);
  PackStr(giv);
  given = giv;
}

std::string format(const char* fmt, const char* a, const char* b = "", const char* c = "", const char* d = "",
                   const char* e = "") {
  // A longer result is cut at 199 bytes; arguments that the format does not use are ignored.
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d, e);
  return buf;
}

// "%4s%4s年（%8s）%2s、%12s公、" for the present date.
std::string line_a() {
  char era[8] = {};
  // An era number of 16 or more falls back to entry 0, which keeps the read inside the entries
  // used here.
  std::memcpy(era, NENGO_NAME[NENGO < 16 ? NENGO : 0], 4);
  char eraYear[VAL_JAP_SIZE + 1] = {};
  val_jap(eraYear, NENGO_NENDO);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%u", unsigned(NENDO));
  char year[20] = {};
  val_knj(year, digits);
  char full[40];
  std::string family, given;
  head_parts(full, sizeof full, family, given);
  return format("%4s%4s年（%8s）%2s、%12s公、", era, eraYear, year, KISETU_TBL[KISETU & 3], full);
}

}  // namespace

void TrimStr(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  size_t start = 0;
  while (text[start] == ' ') ++start;
  // The + 1 moves the terminator too, and memmove is needed because the ranges overlap. An
  // all-blank text is already empty here, with n and start both 0.
  if (start) std::memmove(text, text + start, n - start + 1);
}

void PackStr(char* text) {
  char* out = text;
  // The write position never passes the read position, so packing in place loses nothing. Testing
  // single bytes is enough because 0x20 is never the second byte of a Shift-JIS character.
  for (const char* p = text; *p; ++p)
    if (*p != ' ') *out++ = *p;
  *out = '\0';
}

void NormNameStr(const char* name, char* out, size_t capacity) {
  if (capacity == 0) return;
  // The display form of the family name, then the blanks it was padded with dropped.
  std::string s = ConvertName(std::string_view(name, std::strlen(name)));
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  s = s.substr(start);
  // The family name's own padding sits between it and the given name.
  std::string packed;
  bool seenBlank = false;
  for (size_t i = 0; i < s.size(); ++i) {
    // Drops only the first run of blanks that has text after it; a trailing run and later runs
    // stay. For "AB  CD" i is 2 and j becomes 4, so i is set to 3 and the loop goes on with C.
    if (s[i] == ' ' && !seenBlank) {
      size_t j = i;
      while (j < s.size() && s[j] == ' ') ++j;
      if (j < s.size()) {
        seenBlank = true;
        i = j - 1;
        continue;
      }
    }
    packed += s[i];
  }
  std::snprintf(out, capacity, "%s", packed.c_str());
}

EndingTitle ending_title_text() {
  EndingTitle t;
  // 1582 leaves n = 582, from which the next line picks the digits 5, 8 and 2. A year below 1000
  // counts as 0.
  const unsigned n = NENDO >= 1000 ? (NENDO - 1000) % 1000 : 0;
  t.year = std::string("一") + KANJI_DIGIT[n / 100] + KANJI_DIGIT[n / 10 % 10] + KANJI_DIGIT[n % 10] + "年";
  char full[40];
  std::string family, given;
  head_parts(full, sizeof full, family, given);
  t.name = family + "家の" + family + given + "が";
  return t;
}

std::vector<std::string> ending_text_kanpaku() {
  char full[40];
  std::string family, given;
  head_parts(full, sizeof full, family, given);
  return {line_a(),
          "都に御旗立てられ、畿内の謀叛人ども討ち滅ぼし",
          "たる功により、関白に御成りあそばされ候。",
          "  御一門の衆、御譜代家老の衆、公卿と成られ、",
          format("%6s家の御威勢、飛ぶ鳥落とさんばかりの有り", family.c_str()),
          "様にて候。",
          format("  されど、%6s公武略優れたる大将なれば、御", given.c_str()),
          "鎗休められることなく御出陣の由。明年は詔に従",
          "わざる諸国の大名ども撫で斬りいたされる御存念",
          "にて、遠からず天下を一統なされるは必定に候。"};
}

std::vector<std::string> ending_text_unify() {
  char full[40];
  std::string family, given;
  head_parts(full, sizeof full, family, given);
  return {line_a(),
          "六十余州ことごとく攻め平らげ、応仁以来の争乱",
          "治められしこと、まことにもって祝着至極に候。",
          format("  %6s公、武家の棟梁たる候征夷大将軍の御位", given.c_str()),
          "賜わり、新たに幕府開かれ、家中の者供、皆々狂",
          "喜致し候。御一門の衆、御譜代家老の衆、幕閣と",
          "なされ、幕府の礎もまた盤石に候。",
          "  かくの如く、一場の夢とも思われし天下取り見",
          format("事果たされ候事、初代%6s公の武略優れたる由", given.c_str()),
          "にて、末長く語り伝えられ候。"};
}

BattlePage battle_page(const BtlHistory& rec) {
  BattlePage p;
  p.province = siro_to_kuni(rec.castle);  // 255 for a castle number out of range
  char era[8] = {};
  std::memcpy(era, NENGO_NAME[rec.era < 16 ? rec.era : 0], 4);
  char eraYear[VAL_JAP_SIZE + 1] = {};
  val_jap(eraYear, rec.era_year);
  PackStr(eraYear);
  char year[VAL_JAP_EX_SIZE + 1] = {};
  val_jap_ex(year, rec.year, 4);
  p.date = format("%s%s年（%s）%s", era, eraYear, year, KISETU_TBL[rec.season & 3]);
  char castle[12] = {};
  std::memcpy(castle, rec.castle_name, sizeof rec.castle_name);
  castle[sizeof castle - 1] = '\0';
  TrimStr(castle);
  p.title = format("%sの戦い", castle);
  auto side_name = [](const BTL_SIDE& s) {
    char n[16] = {};
    std::memcpy(n, s.name, sizeof s.name);
    PackStr(n);
    return std::string(n);
  };
  p.fell = rec.castle_fell != 0;
  // A fallen castle counts as a victory of the attacker even when attacker_won is clear.
  p.result = format("寄せ手 %s %s", side_name(rec.attacker).c_str(),
                    (rec.attacker_won || rec.castle_fell) ? "勝利" : "敗北");
  auto side = [&](const BTL_SIDE& s, BattlePage::Side& out) {
    char total[VAL_JAP_EX_SIZE + 1] = {};
    // The record counts soldiers in tens, so 250 is shown as 2500. The cast comes before the
    // product to compute it in 32 bits.
    val_jap_ex(total, uint32_t(s.soldiers) * 10, 8);
    TrimStr(total);
    // Full-width blanks that pad the numerals.
    std::string t = total;
    while (t.rfind("　", 0) == 0) t = t.substr(2);
    out.total = format("%s 総兵数%s人", side_name(s).c_str(), t.c_str());
    // A count above BTL_FALLEN_MAX is clamped, since it bounds the reads from fallen_names below.
    const int n = s.fallen > BTL_FALLEN_MAX ? BTL_FALLEN_MAX : s.fallen;
    // Up to six names each carry their own suffix; from seven on they stand bare and the window
    // adds one closing text.
    out.many = n >= 7;
    for (int i = 0; i < n; ++i) {
      char raw[24] = {};
      std::memcpy(raw, s.fallen_names[i], sizeof s.fallen_names[i]);
      raw[sizeof s.fallen_names[i]] = '\0';
      TrimStr(raw);
      char name[32];
      NormNameStr(raw, name, sizeof name);
      out.fallen.push_back(out.many ? std::string(name) : std::string(name) + " 討死");
    }
  };
  side(rec.attacker, p.attacker);
  side(rec.defender, p.defender);
  p.fell_text = format("%s城 落城", castle);
  return p;
}

bool HistoryReplay::Open(std::vector<uint8_t> bytes) {
  // The check comes before the move, so a refused log leaves the old bytes and reader alone, and
  // open_ = false makes Next return false.
  open_ = check_history(bytes).empty();
  if (!open_) return false;
  bytes_ = std::move(bytes);
  log_ = HistoryReader(bytes_);
  year_ = log_.Year();
  season_ = log_.Season();
  // One season back: the first snapshot steps onto the header's date.
  if (season_ == 0) {
    // A header at season 0 of 1560 starts as season 3 of 1559, and the first Next with a snapshot
    // rolls it back to season 0 of 1560.
    season_ = 3;
    --year_;
  } else {
    --season_;
  }
  std::memset(snapshot_, 0, sizeof snapshot_);
  return true;
}

bool HistoryReplay::Next(Kind& kind) {
  HistoryRecord rec;
  if (!open_ || !log_.Next(rec)) return false;
  if (const HistorySnapshot* s = std::get_if<HistorySnapshot>(&rec)) {
    kind = Kind::Snapshot;
    if (++season_ > 3) {
      season_ = 0;
      ++year_;
    }
    std::memcpy(snapshot_, s->bytes, sizeof snapshot_);
  } else {
    kind = Kind::Battle;
    page_ = battle_page(std::get<BtlHistory>(rec));
  }
  return true;
}

int HistoryReplay::ProvinceCode(int province) const {
  if (province < 0 || province >= KUNI_MAX) return 4;
  // Four provinces share a byte, the lowest number in the top two bits: province 5 is in byte 1,
  // shifted right by 4.
  const int v = (snapshot_[province / 4] >> (6 - 2 * (province % 4))) & 3;
  static const int codes[4] = {4, 3, 2, 6};
  return codes[v];
}
