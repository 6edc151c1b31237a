// Music and effects as media devices: a MIDI file opens a "sequencer", a WAV file a
// "waveaudio" device, each with its own id. A play with notify ends in exactly one notice,
// MM_MCINOTIFY to the window (or TMci) named in dwCallback:
//   MCI_NOTIFY_SUCCESSFUL  the piece played to its end
//   MCI_NOTIFY_SUPERSEDED  another command with notify was given to the device
//   MCI_NOTIFY_ABORTED     the play was stopped, or replaced by a play without notify
//   MCI_NOTIFY_FAILURE     the sound could not go on
// A device that is closed gets no notice at all, not even for a play it had pending.
// Device ids are never reused. Everything here runs on the UI thread; notices are handed
// over by PollSound, which the pump calls on every pass.
//
// A device here keeps no play position: every play starts at MCI_FROM (0 without it).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using MCIDEVICEID = uint32_t;
using MCIERROR = uint32_t;

inline constexpr uint32_t MM_MCINOTIFY = 0x03B9;

inline constexpr uint32_t MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr uint32_t MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr uint32_t MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr uint32_t MCI_NOTIFY_FAILURE = 0x0008;

// Commands.
inline constexpr uint32_t MCI_OPEN = 0x0803;
inline constexpr uint32_t MCI_CLOSE = 0x0804;
inline constexpr uint32_t MCI_PLAY = 0x0806;
inline constexpr uint32_t MCI_STOP = 0x0808;

// Flags of every command.
inline constexpr uint32_t MCI_NOTIFY = 0x00000001;
inline constexpr uint32_t MCI_WAIT = 0x00000002;  // every command here finishes before it returns
// MCI_PLAY.
inline constexpr uint32_t MCI_FROM = 0x00000004;
// MCI_OPEN.
inline constexpr uint32_t MCI_OPEN_ELEMENT = 0x00000200;
inline constexpr uint32_t MCI_OPEN_TYPE = 0x00002000;

// Errors.
inline constexpr MCIERROR MCIERR_BASE = 256;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
inline constexpr MCIERROR MCIERR_HARDWARE = MCIERR_BASE + 6;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
inline constexpr MCIERROR MCIERR_EXTENSION_NOT_FOUND = MCIERR_BASE + 25;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
inline constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;
inline constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = MCIERR_BASE + 41;

struct MCI_GENERIC_PARMS {
  uintptr_t dwCallback = 0;
};

struct MCI_OPEN_PARMS {
  uintptr_t dwCallback = 0;
  MCIDEVICEID wDeviceID = 0;          // set by the open
  const char* lpstrDeviceType = nullptr;  // "sequencer" or "waveaudio", with MCI_OPEN_TYPE
  const char* lpstrElementName = nullptr; // the game path of the file
  const char* lpstrAlias = nullptr;       // not used
};

struct MCI_PLAY_PARMS {
  uintptr_t dwCallback = 0;
  uint32_t dwFrom = 0;  // milliseconds, with MCI_FROM
  uint32_t dwTo = 0;    // not used
};

// Gives one command to a device (id 0 for MCI_OPEN). param points at the command's
// parameter block (may be null for MCI_STOP and MCI_CLOSE). Returns 0 or an MCIERR_ code.
MCIERROR mciSendCommand(MCIDEVICEID id, uint32_t command, uint32_t flags, void* param);

// The text of an error code, cut to fit `length` bytes with its terminating zero. False
// (and an empty text) for a code that is no error of ours.
bool mciGetErrorString(MCIERROR error, char* text, uint32_t length);

// ---- Sound files -------------------------------------------------------------------------
enum class SoundKind { Sequencer, WaveAudio };

// A sound file that has been found and checked, as a device opens it.
struct SoundClip {
  SoundKind kind = SoundKind::WaveAudio;
  std::string element;          // the game path it was opened by
  std::filesystem::path file;   // the host file
  uint32_t lengthMs = 0;        // how long it plays
};

// How long a Standard MIDI File plays (its tempo map followed to its last event), or a WAV
// file (its data at its rate); nullopt for a file that is not a sound of that kind.
std::optional<uint32_t> MidiLengthMs(const std::filesystem::path& file);
std::optional<uint32_t> WaveLengthMs(const std::filesystem::path& file);

// ---- The device behind the commands ------------------------------------------------------
// Every hook has a safe default: a backend that overrides nothing opens everything and plays
// silently, and its plays never end by themselves.
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // A device is being opened on the clip: 0, or the MCIERR_ code the open fails with.
  virtual MCIERROR Open(MCIDEVICEID /*id*/, const SoundClip& /*clip*/) { return 0; }
  // Starts the device at fromMs (below the clip's length). The play is numbered `play`;
  // when it ends by itself (or breaks) the backend reports it through ReportPlayEnd.
  virtual MCIERROR Play(MCIDEVICEID /*id*/, uint32_t /*play*/, uint32_t /*fromMs*/) { return 0; }
  virtual void Stop(MCIDEVICEID /*id*/) {}
  virtual void Close(MCIDEVICEID /*id*/) {}
  // Called by PollSound on the UI thread, before the reported ends are handled.
  virtual void Poll() {}
  // When the next play will end on the clock, if the backend knows.
  virtual std::optional<uint32_t> NextEnd() const { return std::nullopt; }
};

// Installs the backend (owned from now on). Devices still open are closed first, quietly.
// Without one, a default SoundBackend is used.
void SetSoundBackend(std::unique_ptr<SoundBackend> backend);
SoundBackend& CurrentSoundBackend();

enum class PlayEnd { Completed, Failed };
// The play numbered `play` of the device has ended. Safe from any thread (audio callbacks);
// an end that belongs to a play since stopped, replaced or closed is ignored.
void ReportPlayEnd(MCIDEVICEID id, uint32_t play, PlayEnd how);

// ---- Handing notices to the game ---------------------------------------------------------
// Where a notice for a window goes: (dwCallback, flags, device id). Notices for a TMci go to
// its MciNotify. Without a sink, notices for windows are dropped.
using MciNoticeSink = std::function<void(uintptr_t callback, uint32_t flags, MCIDEVICEID id)>;
void SetMciNoticeSink(MciNoticeSink sink);

// Called when a notice or a reported end waits for PollSound (from the thread that reported
// the end, which may be an audio thread): the UI thread should run PollSound soon. It is
// called once until PollSound has run.
void SetSoundWaker(std::function<void()> waker);

// The pump's part, on the UI thread: handles the ends reported since the last call and
// hands over the notices that are due. Notices for devices closed meanwhile are dropped.
void PollSound();
// When a play will next end (for a virtual clock that jumps to its next deadline).
std::optional<uint32_t> NextSoundEnd();

// Wires the notices to the window kit: each becomes a posted MM_MCINOTIFY (wParam = flags,
// lParam = device id) to the window dwCallback names, and a reported end wakes the pump.
void DeliverMciNoticesAsMessages();

// Closes every device without notices (for tests and shutdown).
void CloseAllSoundDevices();

// ---- The device wrapper ------------------------------------------------------------------
// A media device owner that receives the notices of its own plays: give GetCallback() as
// dwCallback, and MciNotify runs for each notice, between messages on the UI thread. Notices
// that arrive after the wrapper is gone are dropped.
class TMci {
 public:
  TMci();
  virtual ~TMci();
  TMci(const TMci&) = delete;
  TMci& operator=(const TMci&) = delete;

  // mciSendCommand, with dwCallback of the parameter block set to this wrapper when the
  // flags ask for a notice.
  MCIERROR SendCommand(MCIDEVICEID id, uint32_t command, uint32_t flags, void* param);
  uintptr_t GetCallback() const;
  virtual uint32_t MciNotify(uint32_t flags, int32_t deviceId);

 private:
  uintptr_t token_;
};

// ---- Inside the sound layer ----------------------------------------------------------------
namespace sound_detail {
// True when callback names a TMci (alive or gone), not a window.
bool IsWrapper(uintptr_t callback);
// Hands the notice to the TMci that callback names, when it is still alive.
void DeliverToWrapper(uintptr_t callback, uint32_t flags, MCIDEVICEID id);
}  // namespace sound_detail
