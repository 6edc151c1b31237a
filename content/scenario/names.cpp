// Name pools. Each pool is one string of double-byte characters; names are drawn as pairs, so
// nearly every name is one of many and none is copied from anyone who lived.
#include "scenario/names.h"

#include <numeric>
#include <stdexcept>

namespace content::scenario {

namespace {

// Family names: a first and a second character.
constexpr char kFamilyHead[] =
    "青荒有飯泉岩上内梅大岡小尾柿笠梶片金鎌亀川北木草栗桑駒坂桜笹沢塩下白新菅杉関芹高滝竹田谷玉"
    "千塚土寺戸中奈成西野萩橋浜林原東平広藤船堀丸三水宮森矢柳山湯横若和";
constexpr char kFamilyTail[] = "井田川山野原沢村木島岡谷口部尾本瀬橋坂江沼池森塚見辺";
// Formal given names.
constexpr char kGivenHead[] = "重貞頼友時武安資盛国道範高広則実守弘為兼能成俊房春久常宣親行綱知胤茂経延篤邦照保尚季朝恒孝末";
constexpr char kGivenTail[] = "房次弘満綱近明治之貞俊泰益延門保重吉光実包定時直";
// Common names: "又四郎", "喜八郎".
constexpr char kCommonHead[] = "与彦又新源弥孫藤甚助喜久権伝茂";
constexpr char kCommonCount[] = "一二三四五六七八九";
// Boys' names: "竹丸", "松千代".
constexpr char kBoyHead[] = "竹松鶴亀虎熊梅菊犬猿";
// Monks.
constexpr char kMonkHead[] = "円覚慈蓮浄空証了恵善法玄";
constexpr char kMonkTail[] = "誓海山順明照念心乗雲寿栄";
// Castles.
constexpr char kCastleHead[] =
    "高松岩鷹鶴亀白青黒花桜梅竹霧雲星月日風浪鳴犬猿鹿熊龍虎鷲烏鳩柏楠桐榎杉檜柳藤萩菊蓮葛石金"
    "銀玉朱紫若古新北南東西上下奥中小大";
constexpr char kCastleTail[] = "山岡尾崎峰丘森原野沢川淵浜島谷坂台根塚館倉堂江津瀬辺宮見丸池";

template <size_t N>
constexpr int chars(const char (&)[N]) {
  static_assert((N - 1) % 2 == 0, "every character of a pool is two bytes");
  return int((N - 1) / 2);
}

template <size_t N>
std::string at(const char (&pool)[N], int i) {
  return std::string(pool + 2 * i, 2);
}

template <size_t N>
std::string pick(Rng& rng, const char (&pool)[N]) {
  return at(pool, int(rng.below(uint32_t(chars(pool)))));
}

}  // namespace

std::string family_field(std::string_view name) {
  if (name.size() == 6) return std::string(name);
  if (name.size() == 4) return "  " + std::string(name);
  throw std::logic_error("a family or place name holds two or three characters");
}

std::string given_field(std::string_view name) {
  if (name.size() == 6) return std::string(name);
  // Appended: GCC 12 warns falsely (-Wrestrict) of a literal put before a temporary string.
  if (name.size() == 4) return std::string(" ").append(name).append(" ");
  throw std::logic_error("a given name holds two or three characters");
}

std::string Names::family() { return pick(rng_, kFamilyHead) + pick(rng_, kFamilyTail); }

std::string Names::clan_family() {
  for (;;) {
    std::string f = family();
    if (clans_.insert(f).second) return f;
  }
}

std::string Names::given() {
  if (rng_.chance(28)) return pick(rng_, kCommonHead) + pick(rng_, kCommonCount) + "郎";
  for (;;) {
    std::string a = pick(rng_, kGivenHead), b = pick(rng_, kGivenTail);
    if (a != b) return a + b;
  }
}

std::string Names::boyhood() {
  if (rng_.chance(50)) return pick(rng_, kBoyHead) + "丸";
  return pick(rng_, kBoyHead) + "千代";
}

std::string Names::monk() { return pick(rng_, kMonkHead) + pick(rng_, kMonkTail); }

std::string castle_name(int castle) {
  // Castle c takes pair number c * step in a walk that visits every pair once.
  constexpr int heads = chars(kCastleHead), tails = chars(kCastleTail), pairs = heads * tails;
  constexpr int step = 1237;  // prime to the number of pairs, so the walk visits every pair
  static_assert(std::gcd(step, pairs) == 1 && pairs > 431);
  const int k = int((long long)(castle + 1) * step % pairs);
  return at(kCastleHead, k / tails) + at(kCastleTail, k % tails);
}

std::string rebuilt_name(int castle, uint64_t salt) {
  Rng rng(salt * 1000003u + uint64_t(castle));
  const std::string old = castle_name(castle);
  for (;;) {
    std::string n = pick(rng, kCastleHead) + pick(rng, kCastleTail);
    if (n != old) return n;
  }
}

}  // namespace content::scenario
