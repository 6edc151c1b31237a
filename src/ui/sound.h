// Music and sound effects: one looping background piece and one short effect at
// a time, asked for by number. Music is wanted or not independently of whether
// it can be heard: it sounds only while the application is active and music is
// switched on (bit 0 of SOUND), and the piece asked for last is remembered so it
// can start again. Effects sound only while the application is active and bit 1
// of SOUND is clear; an effect that cannot sound is lost.
#pragma once
#include <cstdint>

#include "platform/sound.h"

inline constexpr int MUSIC_COUNT = 15;
inline constexpr int WAV_COUNT = 14;
// File names relative to the game's folder; entries 0 and 14 of the music are empty.
extern const char* const MUSIC_NAME[MUSIC_COUNT];
extern const char* const WAV_NAME[WAV_COUNT];

// Effect numbers the game asks for by name.
inline constexpr int VBEEP_ERROR = 0;
inline constexpr int VBEEP_SUCCESS = 1;
inline constexpr int VBEEP_FAIL = 2;
inline constexpr int VBEEP_ANNOUNCE = 12;
inline constexpr int VBEEP_TAIKOU = 13;
// Music numbers: the season update, the clan level's piece (level + 2), the battle.
inline constexpr int MUSIC_SEASON = 1;
inline constexpr int MUSIC_LEVEL_FIRST = 2;
inline constexpr int MUSIC_BATTLE = 8;
inline constexpr int MUSIC_GOOD = 12;
inline constexpr int MUSIC_BAD = 13;

extern uint8_t NowMusic;     // 1 while background music is wanted
extern int32_t MusicNo;      // the piece last asked for, -1 none
extern uint8_t NowMidi;      // 1 while the MIDI channel holds an open device
extern uint32_t MidiId;
extern char FileName[256];   // the MIDI file now playing, replayed when it ends
extern uint8_t NowWav;       // 1 while the effect channel holds an open device
extern uint32_t WavId;
// 1 while the application is the active one (the application object sets it).
extern uint8_t AppSoundFlag;

// ---- Requests of the game ------------------------------------------------------------
// n = -1 does nothing. Otherwise the piece is wanted and remembered; it starts from
// its beginning now when it can be heard (asking for the piece already playing
// restarts it).
void play_music(int n);
// No music wanted; the remembered piece stays.
void stop_music();
// Plays the remembered piece again.
void start_music();
// No music wanted and none remembered.
void music_init();
// The effect cuts off any effect still sounding.
void play_vbeep(int n);
// Closes both channels (the main client is going away).
void EndMusic();

// ---- The two channels --------------------------------------------------------------------
// Opens the file and plays it from its start with notice to the main client window;
// the device id in *id and true when it plays (a device that opens but will not play
// is closed again).
bool PlayMCI(const char* file, uint32_t* id);
bool StopMCI(uint32_t id);
// Nothing (false) while the channel holds a device; else plays the file on it.
bool PlayMidi(const char* file);
bool PlayWav(const char* file);
// Closes the channel's device; false when the channel was free. Returns the channel's
// open flag afterwards (a close that fails keeps the channel held).
bool StopMidi();
bool StopWav();
// Every MM_MCINOTIFY of the main client, before its own handling. Only a piece that
// played to its end counts: an effect's device is closed, the music starts again.
void SendNotify(uint32_t flags, int32_t device);

// ---- A media player of its own ------------------------------------------------------------
// One device, its notices to itself: a notice for its device stops and closes it.
// A player that loops overrides MciNotify with Stop and Play.
class Sound : public TMci {
 public:
  Sound() = default;
  ~Sound() override;
  uint32_t Open(const char* file);
  uint32_t Play();
  uint32_t Stop();
  uint32_t Close();
  uint32_t MciNotify(uint32_t flags, int32_t deviceId) override;
  virtual uint32_t Error(uint32_t code);

  bool IsOpen() const { return open_ != 0; }
  uint32_t DeviceId() const { return id_; }

 private:
  uint32_t id_ = 0;
  int32_t open_ = 0;
};
