// The media devices: ids, the commands, and the one notice every play with notify gets.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/files.h"
#include "platform/sound.h"

namespace {

// One open device. `play` goes up on every accepted play and every stop, so an end report that
// carries an older number can be told from one for the running play.
struct Device {
  SoundClip clip;
  uint32_t play = 0;        // number of the latest play
  bool playing = false;
  bool notifyPending = false;
  uintptr_t notifyTo = 0;   // where the pending notice goes
};

struct Notice {
  uintptr_t callback;
  uint32_t flags;
  MCIDEVICEID id;
};

struct EndReport {
  MCIDEVICEID id;
  uint32_t play;
  PlayEnd how;
};

std::unique_ptr<SoundBackend> backend;
std::map<MCIDEVICEID, Device> devices;
MCIDEVICEID nextId = 1;
std::vector<Notice> due;
MciNoticeSink sink;

// Guards `reports`, `waker` and `pollAsked`. The devices and `due` are outside it, so commands and
// PollSound must run on one thread, while ReportPlayEnd touches only guarded state.
std::mutex reportsLock;
std::deque<EndReport> reports;
std::function<void()> waker;
bool pollAsked = false;  // the waker has asked for a PollSound that has not run yet

// Asks the UI thread for a PollSound, once until it runs.
void Wake() {
  // The waker is copied under the lock and called after its release, because it may lead straight
  // back into code that takes reportsLock, such as PollSound, and a std::mutex cannot be locked
  // again by its holder.
  std::function<void()> wake;
  {
    std::lock_guard lock(reportsLock);
    if (pollAsked || !waker) return;
    pollAsked = true;
    wake = waker;
  }
  wake();
}

SoundBackend& Backend() {
  if (!backend) backend = std::make_unique<SoundBackend>();
  return *backend;
}

void Queue(uintptr_t callback, uint32_t flags, MCIDEVICEID id) {
  due.push_back({callback, flags, id});
  Wake();
}

// The pending notice of the device, if any, is answered with `flags`.
void EndPending(Device& d, MCIDEVICEID id, uint32_t flags) {
  if (!d.notifyPending) return;
  // Cleared before queueing, so a later stop or end report finds nothing to answer and the play
  // gets a single notice.
  d.notifyPending = false;
  Queue(d.notifyTo, flags, id);
}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

std::optional<SoundKind> KindOfElement(std::string_view element) {
  const auto dot = element.rfind('.');
  const auto sep = element.find_last_of("\\/");
  // A dot before the last separator belongs to a folder: in a.b\c the dot is at 1 and the
  // separator at 3, so there is no extension.
  if (dot == std::string_view::npos || (sep != std::string_view::npos && dot < sep)) return std::nullopt;
  const std::string ext(element.substr(dot + 1));
  if (EqualNoCase(ext.c_str(), "MID") || EqualNoCase(ext.c_str(), "MIDI") || EqualNoCase(ext.c_str(), "RMI"))
    return SoundKind::Sequencer;
  if (EqualNoCase(ext.c_str(), "WAV")) return SoundKind::WaveAudio;
  return std::nullopt;
}

MCIERROR Open(uint32_t flags, MCI_OPEN_PARMS* p) {
  if (p == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
  if (flags & ~(MCI_NOTIFY | MCI_WAIT | MCI_OPEN_ELEMENT | MCI_OPEN_TYPE)) return MCIERR_UNSUPPORTED_FUNCTION;
  if (!(flags & MCI_OPEN_ELEMENT) || p->lpstrElementName == nullptr) return MCIERR_MISSING_PARAMETER;

  std::optional<SoundKind> kind;
  if (flags & MCI_OPEN_TYPE) {
    if (p->lpstrDeviceType == nullptr) return MCIERR_MISSING_PARAMETER;
    if (EqualNoCase(p->lpstrDeviceType, "sequencer")) kind = SoundKind::Sequencer;
    else if (EqualNoCase(p->lpstrDeviceType, "waveaudio")) kind = SoundKind::WaveAudio;
    else return MCIERR_INVALID_DEVICE_NAME;
  } else {
    kind = KindOfElement(p->lpstrElementName);
    if (!kind) return MCIERR_EXTENSION_NOT_FOUND;
  }

  SoundClip clip;
  clip.kind = *kind;
  clip.element = p->lpstrElementName;
  auto file = FindGameFile(clip.element);
  std::error_code ec;
  if (!file || !std::filesystem::is_regular_file(*file, ec)) return MCIERR_FILE_NOT_FOUND;
  clip.file = *file;
  // Each file's length is measured once, and again when it is rewritten.
  static FileCache<std::optional<uint32_t>> midiLengths, waveLengths;
  auto length = clip.kind == SoundKind::Sequencer ? midiLengths.Get(clip.file, MidiLengthMs)
                                                  : waveLengths.Get(clip.file, WaveLengthMs);
  if (!length) return MCIERR_INVALID_FILE;
  clip.lengthMs = *length;

  // The number is used up even if the backend refuses the clip, so a failed open leaves a gap and
  // no entry in `devices`.
  const MCIDEVICEID id = nextId++;
  if (MCIERROR e = Backend().Open(id, clip)) return e;
  devices[id].clip = std::move(clip);
  p->wDeviceID = id;
  if (flags & MCI_NOTIFY) Queue(p->dwCallback, MCI_NOTIFY_SUCCESSFUL, id);
  return 0;
}

// The checks come first, so a command they refuse leaves the running play and its pending notice
// as they were. After them the old play is ended, the number raised and the backend started.
MCIERROR Play(MCIDEVICEID id, Device& d, uint32_t flags, const MCI_PLAY_PARMS* p) {
  if (flags & ~(MCI_NOTIFY | MCI_FROM)) return MCIERR_UNSUPPORTED_FUNCTION;
  if (p == nullptr && (flags & (MCI_NOTIFY | MCI_FROM))) return MCIERR_NULL_PARAMETER_BLOCK;
  const uint32_t from = (flags & MCI_FROM) ? p->dwFrom : 0;
  // A start equal to the length is allowed: with a clip of 3000 ms, 3000 passes and 3001 is out of
  // range.
  if (from > d.clip.lengthMs) return MCIERR_OUTOFRANGE;

  // The play that was running gives way: a new notice supersedes its notice, a play without
  // notice aborts it.
  EndPending(d, id, (flags & MCI_NOTIFY) ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED);
  if (d.playing) Backend().Stop(id);
  d.playing = false;
  // Raised before the backend starts: if play 4 is replaced by play 5, a late report for 4 no
  // longer matches and PollSound skips it.
  const uint32_t play = ++d.play;
  if (from < d.clip.lengthMs) {
    // On failure the earlier play is already gone and the new one leaves no pending notice; the
    // caller learns of it from the returned error.
    if (MCIERROR e = Backend().Play(id, play, from)) return e;
    d.playing = true;
  }
  if (flags & MCI_NOTIFY) {
    d.notifyPending = true;
    d.notifyTo = p->dwCallback;
  }
  // The backend was not started, so the end is reported here, after the notice is recorded, and
  // PollSound answers it like any other.
  if (!d.playing) ReportPlayEnd(id, play, PlayEnd::Completed);  // played from its very end
  return 0;
}

MCIERROR Stop(MCIDEVICEID id, Device& d, uint32_t flags, const MCI_GENERIC_PARMS* p) {
  if (flags & ~(MCI_NOTIFY | MCI_WAIT)) return MCIERR_UNSUPPORTED_FUNCTION;
  if (p == nullptr && (flags & MCI_NOTIFY)) return MCIERR_NULL_PARAMETER_BLOCK;
  EndPending(d, id, MCI_NOTIFY_ABORTED);
  if (d.playing) Backend().Stop(id);
  d.playing = false;
  ++d.play;  // an end already on its way belongs to the stopped play
  if (flags & MCI_NOTIFY) Queue(p->dwCallback, MCI_NOTIFY_SUCCESSFUL, id);
  return 0;
}

MCIERROR Close(MCIDEVICEID id, uint32_t flags) {
  if (flags & ~(MCI_NOTIFY | MCI_WAIT)) return MCIERR_UNSUPPORTED_FUNCTION;
  Device& d = devices.at(id);
  if (d.playing) Backend().Stop(id);
  Backend().Close(id);
  devices.erase(id);
  // Notices still waiting in `due` go with the device; those already taken into a running pass are
  // caught by the check in PollSound.
  std::erase_if(due, [id](const Notice& n) { return n.id == id; });
  return 0;
}

}  // namespace

MCIERROR mciSendCommand(MCIDEVICEID id, uint32_t command, uint32_t flags, void* param) {
  if (command == MCI_OPEN) return Open(flags, static_cast<MCI_OPEN_PARMS*>(param));
  // The command is checked before the id, so an unknown command gets MCIERR_UNRECOGNIZED_COMMAND
  // even with an id that is not open.
  if (command != MCI_PLAY && command != MCI_STOP && command != MCI_CLOSE) return MCIERR_UNRECOGNIZED_COMMAND;
  auto it = devices.find(id);
  if (it == devices.end()) return MCIERR_INVALID_DEVICE_ID;
  switch (command) {
    case MCI_PLAY: return Play(id, it->second, flags, static_cast<const MCI_PLAY_PARMS*>(param));
    case MCI_STOP: return Stop(id, it->second, flags, static_cast<const MCI_GENERIC_PARMS*>(param));
    default: return Close(id, flags);
  }
}

void SetSoundBackend(std::unique_ptr<SoundBackend> b) {
  // The old backend must still be there to stop and close its own devices.
  CloseAllSoundDevices();
  backend = std::move(b);
}

SoundBackend& CurrentSoundBackend() { return Backend(); }

void ReportPlayEnd(MCIDEVICEID id, uint32_t play, PlayEnd how) {
  {
    std::lock_guard lock(reportsLock);
    reports.push_back({id, play, how});
  }
  Wake();
}

void SetMciNoticeSink(MciNoticeSink s) { sink = std::move(s); }

void SetSoundWaker(std::function<void()> w) {
  std::lock_guard lock(reportsLock);
  waker = std::move(w);
  // A poll asked of the old waker may never come; without the reset Wake would stay silent for the
  // new one.
  pollAsked = false;
}

void PollSound() {
  // Polled before the reports are taken, so ends reported during this call are handled in the same
  // pass.
  Backend().Poll();
  std::deque<EndReport> ended;
  {
    // The swap keeps the lock short and clears the mark together with taking the reports, so a
    // report that arrives afterwards asks for another poll.
    std::lock_guard lock(reportsLock);
    ended.swap(reports);
    pollAsked = false;
  }
  for (const auto& r : ended) {
    auto it = devices.find(r.id);
    if (it == devices.end() || it->second.play != r.play) continue;  // stopped, replaced or closed
    Device& d = it->second;
    d.playing = false;
    EndPending(d, r.id, r.how == PlayEnd::Completed ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_FAILURE);
  }
  // Handlers may give new commands, which may queue new notices: those wait for the next pass.
  std::vector<Notice> now;
  now.swap(due);
  for (const auto& n : now) {
    if (!devices.count(n.id)) continue;  // closed by an earlier handler of this pass
    if (sound_detail::IsWrapper(n.callback)) sound_detail::DeliverToWrapper(n.callback, n.flags, n.id);
    else if (sink) sink(n.callback, n.flags, n.id);
  }
}

std::optional<uint32_t> NextSoundEnd() { return Backend().NextEnd(); }

void CloseAllSoundDevices() {
  for (auto& [id, d] : devices) {
    if (d.playing) Backend().Stop(id);
    Backend().Close(id);
  }
  devices.clear();
  due.clear();
  std::lock_guard lock(reportsLock);
  reports.clear();
  pollAsked = false;
}

bool mciGetErrorString(MCIERROR error, char* text, uint32_t length) {
  static const std::map<MCIERROR, const char*> texts = {
      {MCIERR_INVALID_DEVICE_ID, "The device id is not that of an open device."},
      {MCIERR_UNRECOGNIZED_COMMAND, "The device does not know this command."},
      {MCIERR_HARDWARE, "The sound device could not play."},
      {MCIERR_INVALID_DEVICE_NAME, "There is no device of that type."},
      {MCIERR_MISSING_PARAMETER, "The command needs a parameter it was not given."},
      {MCIERR_UNSUPPORTED_FUNCTION, "The device cannot do this."},
      {MCIERR_FILE_NOT_FOUND, "The sound file was not found."},
      {MCIERR_EXTENSION_NOT_FOUND, "No device plays files of this kind."},
      {MCIERR_OUTOFRANGE, "The position is past the end of the sound."},
      {MCIERR_INVALID_FILE, "The sound file is damaged or of an unknown kind."},
      {MCIERR_NULL_PARAMETER_BLOCK, "The command was given no parameters."},
  };
  auto it = texts.find(error);
  if (text != nullptr && length > 0) {
    const char* s = it == texts.end() ? "" : it->second;
    // Leaves room for the closing zero: a length of 10 copies at most 9 characters, so the text
    // for a missing file is cut to "The sound". An unknown error gives an empty text and false.
    const size_t n = std::min<size_t>(std::strlen(s), length - 1);
    std::memcpy(text, s, n);
    text[n] = 0;
  }
  return it != texts.end();
}
