// The game's pieces. The clan-level themes rise in grandeur from a lone flute over a koto
// (a country house) to the whole ensemble with choir and brass (the realm's ruler).
#include "audio/compose.h"

namespace content::audio {

const std::vector<PieceSheet>& pieces() {
  using namespace gm;
  static const std::vector<PieceSheet> all{
      // file          seed   scale         tonic bpm  sec  lead         answer       accomp     pad           bass          drums            g
      {"KOUSHIN.MID", 1101, Scale::Ritsu, 64, 96, 72, kKoto, kShakuhachi, kShamisen, kNone, kNone, Drums::Pulse, 1},
      {"GOUZOKU.MID", 1202, Scale::In, 62, 72, 84, kShakuhachi, kNone, kKoto, kNone, kNone, Drums::Court, 0},
      {"DAIMYOU.MID", 1303, Scale::Yo, 64, 84, 84, kShamisen, kShakuhachi, kKoto, kNone, kCello, Drums::Pulse, 2},
      {"SENGOKU.MID", 1404, Scale::In, 64, 92, 96, kShakuhachi, kShamisen, kKoto, kStrings, kCello, Drums::March, 3},
      {"HASYA.MID", 1505, Scale::Yo, 62, 100, 100, kFrenchHorn, kShamisen, kKoto, kStrings, kContrabass,
       Drums::March, 4},
      {"TENBITO.MID", 1606, Scale::Ritsu, 62, 76, 120, kBrass, kChoir, kKoto, kSlowStrings, kContrabass,
       Drums::Grand, 5},
      {"KASSEN.MID", 1707, Scale::In, 64, 132, 90, kShamisen, kTrumpet, kKoto, kStrings, kContrabass,
       Drums::Battle, 4},
      {"CHOUTEI.MID", 1808, Scale::Ritsu, 64, 60, 64, kOboe, kShakuhachi, kKoto, kReedOrgan, kNone, Drums::Court, 2},
      {"END.MID", 1909, Scale::Yo, 62, 80, 150, kShakuhachi, kKoto, kKoto, kWarmPad, kCello, Drums::Toll, 2},
      {"MAKE.MID", 2010, Scale::In, 62, 56, 80, kShakuhachi, kCello, kKoto, kChoirPad, kContrabass, Drums::Toll, 1},
      {"GOOD.MID", 2111, Scale::Yo, 67, 112, 64, kFlute, kShamisen, kKoto, kNone, kAcousticBass, Drums::Festival, 2},
      {"BAD.MID", 2212, Scale::In, 60, 70, 64, kShakuhachi, kCello, kShamisen, kSlowStrings, kContrabass,
       Drums::Toll, 1},
  };
  return all;
}

}  // namespace content::audio
