// The summary of the written scenarios, read back from their folders.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/text_codes.h"
#include "scenario/files.h"
#include "scenario/scenarios.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

namespace content::scenario {

namespace {

// Prints a text summary of each scenario, worked out from the loaded records and not from the
// plans. print_report reads one folder at a time and hands its header to report_one, which takes
// everything else from the shared world tables; each report must therefore be printed before the
// next folder is read.
struct ClanLine {
  int clan;
  unsigned koku, soldiers, generals, castles, level;
};

std::string clan_name(int clan) {
  std::string family = ConvertName(family_name(D[clan].head));
  // Two-character names are stored behind two blanks, which would upset the column.
  family.erase(0, family.find_first_not_of(' '));
  return SjisToUtf8(family);
}

void report_one(const char* folder, const ScenarioHeader& h, std::FILE* out) {
  unsigned country = 0;
  for (const KUNI_DATA& k : K) country += k.koku;
  std::vector<ClanLine> lines;
  unsigned in_play = 0, waiting = 0, indep_corps = 0, indep_men = 0;
  for (const BUSYO_DATA& b : B) {
    // Serving means bound to a corps. Wanderers who have already appeared and records marked NONE8
    // fall into neither count.
    if (b.corps != NONE16) ++in_play;
    else if (b.appear_year != NONE8 && b.appear_year > NENDO - 1500) ++waiting;
  }
  for (uint16_t c = INDEP_CORPS_FIRST; c <= INDEP_CORPS_LAST; ++c)
    if (G[c].members[0] != NONE16) ++indep_corps, indep_men += gundan_heisi(c);
  for (int c = 0; c < DAIMYO_MAX; ++c) {
    if (D[c].head == NONE16) continue;
    ClanLine l{c, D[c].koku, daim_heisi(uint8_t(c)), 0, 0, D[c].level};
    for (uint16_t g : D[c].corps) l.generals += gund_busyo_su(g);
    for (const SIRO_DATA& s : S) l.castles += s.owner == c;
    lines.push_back(l);
  }
  // Clans with equal koku stay in order of their index.
  std::stable_sort(lines.begin(), lines.end(), [](const ClanLine& a, const ClanLine& b) { return a.koku > b.koku; });
  std::fprintf(out, "%s  %u spring  \"%s\"  ends %u  (SYSDAT %u season %u, era %u year %u)\n", folder, h.year,
               SjisToUtf8(h.title).c_str(), NENDO_END, NENDO, KISETU, NENGO, NENGO_NENDO);
  // Koku is held in thousands, so ten units make one man-koku and 4567 prints as 456.7. Soldiers
  // are held in tens: 80 prints as 800 men.
  std::fprintf(out, "  country %u.%u man-koku; %zu clans; generals %u serving, %u to come; independents %u corps, %u men\n",
               country / 10, country % 10, lines.size(), in_play, waiting, indep_corps, indep_men * 10);
  std::fprintf(out, "  %-4s %-12s %8s %6s %8s %5s %5s %3s\n", "clan", "house", "koku", "share", "soldiers", "gens",
               "forts", "lvl");
  for (const ClanLine& l : lines)
    std::fprintf(out, "  %-4d %-12s %5u.%u %5.1f%% %8u %5u %5u %3u\n", l.clan, clan_name(l.clan).c_str(), l.koku / 10,
                 l.koku % 10, country ? 100.0 * l.koku / country : 0.0, l.soldiers * 10, l.generals, l.castles, l.level);
}

}  // namespace

void print_report(const std::filesystem::path& root, std::FILE* out) {
  for (const char* folder : kFolders) {
    const ScenarioHeader h = read_scenario(root / folder);
    report_one(folder, h, out);
  }
}

}  // namespace content::scenario
