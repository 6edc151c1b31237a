/*
 * Plays numbered music and effects through MCI, on two channels that each keep a busy flag and a
 * device id. A channel takes nothing while its flag is set, so play_music and play_vbeep stop it
 * before they start a file. NowMusic and MusicNo hold what is wanted, apart from what is sounding.
 * The end of a file comes back through SendNotify, which frees the effect channel or starts the
 * music over. Sound keeps a device of its own and shares none of this state.
 */
#include "ui/sound.h"

#include <cstring>
#include <string>

#include "platform/window.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/paths.h"
#include "world/tables.h"

const char* const MUSIC_NAME[MUSIC_COUNT] = {
    "",
    "SOUND\\KOUSHIN.MID",
    "SOUND\\GOUZOKU.MID",
    "SOUND\\GOUZOKU.MID",
    "SOUND\\DAIMYOU.MID",
    "SOUND\\SENGOKU.MID",
    "SOUND\\HASYA.MID",
    "SOUND\\TENBITO.MID",
    "SOUND\\KASSEN.MID",
    "SOUND\\CHOUTEI.MID",
    "SOUND\\END.MID",
    "SOUND\\MAKE.MID",
    "SOUND\\GOOD.MID",
    "SOUND\\BAD.MID",
    "",
};

// The VBEEP_ constants are positions in this table, so the entries must keep their order:
// VBEEP_TAIKOU, 13, is the last.
const char* const WAV_NAME[WAV_COUNT] = {
    "SOUND\\ERROR.WAV",   "SOUND\\HIKINUKI.WAV", "SOUND\\FAIL.WAV",    "SOUND\\KOUGEKI.WAV", "SOUND\\TOTSU.WAV",
    "SOUND\\TEPPOU.WAV",  "SOUND\\ZENSHIN.WAV",  "SOUND\\KOUTAI.WAV",  "SOUND\\KYOUSHU.WAV", "SOUND\\HOUI.WAV",
    "SOUND\\SEIKOU.WAV",  "SOUND\\SHIPPAI.WAV",  "SOUND\\KOUSHIN.WAV", "SOUND\\TAIKOU.WAV",
};

// The devices the game opened close before its sound state goes back (they are the kit's).
GAME_STATE_RESET(CloseAllSoundDevices, "");

uint8_t NowMusic = 0;
int32_t MusicNo = -1;
uint8_t NowMidi = 0;
uint32_t MidiId = 0;
char FileName[256] = {};
uint8_t NowWav = 0;
uint32_t WavId = 0;
uint8_t AppSoundFlag = 1;
GAME_STATE(NowMusic, MusicNo, NowMidi, MidiId, FileName, NowWav, WavId, AppSoundFlag);

// The effect request of the windows kit is this layer's.
AT_PROGRAM_START(PlayVbeep = play_vbeep);

namespace {

// A number outside a table names no file: its path is the game's folder itself,
// which no device opens.
std::string full_path(const char* const* table, int count, int n) {
  return GetFilePath(n >= 0 && n < count ? table[n] : "");
}

void discard_error_text(MCIERROR e) {
  char text[128];
  mciGetErrorString(e, text, sizeof text);
}

bool play_on(uint8_t& busy, uint32_t& id, const char* file) {
  if (busy) return false;
  // A file that fails to play leaves the flag at 0, so the channel stays free for the next
  // request.
  busy = PlayMCI(file, &id) ? 1 : 0;
  return busy != 0;
}

bool stop_on(uint8_t& busy, uint32_t id) {
  if (!busy) return false;
  busy = StopMCI(id) ? 0 : 1;
  return busy != 0;
}

}  // namespace

void play_music(int n) {
  if (n == -1) return;
  // The wish is noted before the test for silence, so start_music can bring the piece in later.
  NowMusic = 1;
  MusicNo = n;
  if (!AppSoundFlag || !(SOUND & 0x01)) return;
  StopMidi();
  PlayMidi(full_path(MUSIC_NAME, MUSIC_COUNT, n).c_str());
}

void stop_music() {
  if (NowMusic == 1) StopMidi();
  NowMusic = 0;
}

void start_music() { play_music(MusicNo); }

void music_init() {
  NowMusic = 0;
  MusicNo = -1;
  StopMidi();
}

void play_vbeep(int n) {
  // The two bits of SOUND work in opposite senses: 1 lets music and effects sound, 0 only effects,
  // 3 only music, 2 neither.
  if (!AppSoundFlag || (SOUND & 0x02)) return;
  StopWav();
  PlayWav(full_path(WAV_NAME, WAV_COUNT, n).c_str());
}

void EndMusic() {
  StopWav();
  StopMidi();
}

bool PlayMCI(const char* file, uint32_t* id) {
  MCI_OPEN_PARMS open;
  open.lpstrElementName = file;
  if (MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, &open)) {
    discard_error_text(e);
    return false;
  }
  MCI_PLAY_PARMS play;
  play.dwCallback = MainWin ? MainWin->GetHandle() : 0;
  play.dwFrom = 0;
  if (MCIERROR e = mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY | MCI_FROM, &play)) {
    discard_error_text(e);
    // The caller gets no id after a failure, so the device has to be closed here or nobody could
    // close it.
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, nullptr);
    return false;
  }
  *id = open.wDeviceID;
  return true;
}

bool StopMCI(uint32_t id) { return mciSendCommand(id, MCI_CLOSE, 0, nullptr) == 0; }

bool PlayMidi(const char* file) {
  // Tested before FileName is written: a refused call must not change the name the playing piece
  // is replayed from.
  if (NowMidi) return false;
  // A name too long for the replay buffer could not be replayed: it is not played.
  if (std::strlen(file) >= sizeof FileName) return false;
  std::strcpy(FileName, file);
  return play_on(NowMidi, MidiId, file);
}

bool StopMidi() { return stop_on(NowMidi, MidiId); }

bool PlayWav(const char* file) { return play_on(NowWav, WavId, file); }

bool StopWav() { return stop_on(NowWav, WavId); }

void SendNotify(uint32_t flags, int32_t device) {
  // Closing a device that is playing can bring an aborted notice; acting on it would restart music
  // just stopped.
  if (flags != MCI_NOTIFY_SUCCESSFUL) return;
  const uint32_t id = static_cast<uint32_t>(device);
  // The ids outlive their devices, so the flag has to confirm that the channel still holds one.
  if (id == WavId && NowWav) StopWav();
  if (id == MidiId && NowMidi) {
    StopMidi();
    // The replay reads a copy: PlayMidi writes the name it is given into FileName.
    const std::string again = FileName;
    PlayMidi(again.c_str());
  }
}

// ---- Sound ------------------------------------------------------------------------------

Sound::~Sound() {
  if (open_) Close();
}

uint32_t Sound::Open(const char* file) {
  if (open_) Close();
  MCI_OPEN_PARMS p;
  p.lpstrElementName = file;
  const MCIERROR e = SendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, &p);
  if (e == 0) {
    id_ = p.wDeviceID;
    open_ = 1;
  }
  return Error(e);
}

uint32_t Sound::Play() {
  if (!open_) return 0;
  MCI_PLAY_PARMS p;
  p.dwFrom = 0;
  return Error(SendCommand(id_, MCI_PLAY, MCI_NOTIFY | MCI_FROM, &p));
}

uint32_t Sound::Stop() {
  if (!open_) return 0;
  MCI_GENERIC_PARMS p;
  return Error(SendCommand(id_, MCI_STOP, MCI_WAIT, &p));
}

uint32_t Sound::Close() {
  if (!open_) return 0;
  MCI_GENERIC_PARMS p;
  const MCIERROR e = SendCommand(id_, MCI_CLOSE, 0, &p);
  // Cleared even when the close fails, unlike the two channels above, which then stay held.
  open_ = 0;
  return Error(e);
}

uint32_t Sound::Error(uint32_t code) {
  if (code) discard_error_text(code);
  return code;
}

uint32_t Sound::MciNotify(uint32_t, int32_t deviceId) {
  if (open_ && static_cast<uint32_t>(deviceId) == id_) {
    Stop();
    Close();
  }
  return 0;
}
