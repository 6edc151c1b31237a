// TMci: a device owner that receives the notices of its own plays.
#include <map>

#include "platform/sound.h"

namespace {

// Each wrapper is named by a token no window handle can equal (window handles are 32-bit)
// and that is never given twice, so a notice for a wrapper that is gone finds nobody.
constexpr uintptr_t kFirstToken = uintptr_t(1) << 40;
uintptr_t nextToken = kFirstToken;

std::map<uintptr_t, TMci*>& Wrappers() {
  static std::map<uintptr_t, TMci*> alive;
  return alive;
}

}  // namespace

static_assert(sizeof(uintptr_t) >= 8, "wrapper tokens live above the 32-bit window handles");

TMci::TMci() : token_(nextToken++) { Wrappers()[token_] = this; }

TMci::~TMci() { Wrappers().erase(token_); }

uintptr_t TMci::GetCallback() const { return token_; }

MCIERROR TMci::SendCommand(MCIDEVICEID id, uint32_t command, uint32_t flags, void* param) {
  if ((flags & MCI_NOTIFY) && param != nullptr) static_cast<MCI_GENERIC_PARMS*>(param)->dwCallback = GetCallback();
  return mciSendCommand(id, command, flags, param);
}

uint32_t TMci::MciNotify(uint32_t /*flags*/, int32_t /*deviceId*/) { return 0; }

bool sound_detail::IsWrapper(uintptr_t callback) { return callback >= kFirstToken; }

void sound_detail::DeliverToWrapper(uintptr_t callback, uint32_t flags, MCIDEVICEID id) {
  auto& alive = Wrappers();
  auto it = alive.find(callback);
  if (it != alive.end()) it->second->MciNotify(flags, int32_t(id));
}
