// The maps between the steps: the click modes kept, both maps re-centred, the
// castle icons stamped when a game starts.
#include "app/map_steps.h"

#include "app/main_client.h"
#include "screen/castlemap.h"
#include "world/game_state.h"
#include "world/tables.h"
#include "world/updates.h"

namespace {
MapClickModes KeptAcrossBattles;
GAME_STATE(KeptAcrossBattles);
}  // namespace

MapClickModes KeepMapClickModes() {
  if (!MainMapC) return {};
  return {MainMapC->LeftClickMode, MainMapC->RightClickMode};
}

void PutBackMapClickModes(const MapClickModes& kept) {
  if (!MainMapC) return;
  MainMapC->LeftClickMode = kept.left;
  MainMapC->RightClickMode = kept.right;
}

void CentreMapsForPlayer() {
  if (USR < DAIMYO_MAX) siro_stat0_set(USR);
  if (SubMapC) SubMapC->ReDrawK(KUNI_CSR0);
  if (MainMapC) MainMapC->MoveMap();
}

void TR7MDIClient::InitGame() {
  if (SubMapC) SubMapC->put_siro();
}

void TR7MDIClient::SaveMapModes() { KeptAcrossBattles = KeepMapClickModes(); }

void TR7MDIClient::RestoreMapModes() { PutBackMapClickModes(KeptAcrossBattles); }

void TR7MDIClient::RedrawMapsAfterBattles() { CentreMapsForPlayer(); }
