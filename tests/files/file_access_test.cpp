// The file calls: what each failure shows, whether it raises, what reaches the disk,
// and that the sequencer and the close guard are held during the call and given back.
#include <functional>

#include "files/files_fixture.h"

namespace {

// Platform calls that fail on demand.
struct Faults {
  // Each flag makes one kind of platform call fail: `write_short` drops the last byte of a write,
  // `seek_end` refuses seeks from the end, and `seek_begin` refuses seeks from the start to an
  // offset above 0.
  bool open = false, read = false, write_short = false, seek_end = false, seek_begin = false;
  uint16_t error = ERROR_GEN_FAILURE;  // what a failed open and the last write say
  UserRootFault lost = UserRootFault::None;  // why the save folder is not there to write in
  // What the layer's frame looked like while a platform call ran.
  bool saw_running = true;
  // Neither 0 nor 1, so a case in which no file was opened can't pass the check for 0.
  // `saw_running` starts as true for the same reason.
  int saw_quit_flag = -1;
  FakeSequencer* seq = nullptr;
};
// The replacement calls below are free functions, so they find the running case's settings through
// this global.
Faults faults;

// Records the sequencer and the quit flag as they are in the middle of a file call. Only open_f
// calls it, so the values describe the latest open.
void note() {
  if (faults.seq) faults.saw_running = faults.seq->on;
  faults.saw_quit_flag = AppQuitFlag;
}
// The state is noted before the fault is looked at, so a failed open is recorded too. The failure
// is reported as OpenFile does it, with the code in nErrCode and HFILE_ERROR returned.
HFILE open_f(const char* p, OFSTRUCT* of, uint32_t s) {
  note();
  if (faults.open) {
    of->nErrCode = faults.error;
    return HFILE_ERROR;
  }
  return OpenFile(p, of, s);
}
UserRootFault user_root_lost_f() { return faults.lost; }
// Gives the chosen error only when an open or a write was made to fail. With other faults it
// reports success, so a failed seek adds no reason to its message.
uint32_t last_error_f() { return faults.write_short || faults.open ? faults.error : ERROR_SUCCESS; }
int32_t read_f(HFILE h, void* b, int32_t n) { return faults.read ? HFILE_ERROR : _hread(h, b, n); }
// Really writes one byte less: "abc" puts "ab" on the disk and returns 2. The test for n > 0 keeps
// an empty write from asking for -1 bytes.
int32_t write_f(HFILE h, const void* b, int32_t n) { return _hwrite(h, b, faults.write_short && n > 0 ? n - 1 : n); }
// Going back to offset 0 still works with `seek_begin` set, so the fault hits only reads that
// start further into the file.
int32_t seek_f(HFILE h, int32_t o, int origin) {
  if (faults.seek_end && origin == FILE_END) return HFILE_ERROR;
  if (faults.seek_begin && origin == FILE_BEGIN && o > 0) return HFILE_ERROR;
  return _llseek(h, o, origin);
}

class FileCallsTest : public FilesTest {
 protected:
  // The base class sets up the folders, boxes and sequencer first. Faults are then cleared and the
  // platform calls replaced, so each test starts with calls that pass through to the real ones.
  void SetUp() override {
    FilesTest::SetUp();
    faults = Faults{};
    faults.seq = &seq;
    FileCalls& c = file_calls();
    c.open = open_f;
    c.read = read_f;
    c.write = write_f;
    c.seek = seek_f;
    c.last_error = last_error_f;
    c.user_root_lost = user_root_lost_f;
  }
};

// One file call with all that can be seen of it afterwards: the boxes, the raise and the content
// left in F.BIN.
struct Case {
  const char* what;
  std::function<void()> arrange;   // files and faults before the call
  std::function<void()> call;
  const char* message;             // the box expected, "" for none
  bool raises;
  const char* file_after;          // content of user/F.BIN afterwards, nullptr: no such file
};

TEST_F(FileCallsTest, EachFailureShowsItsTextAndRaisesOnlyForReads) {
  char buf[64] = {};
  // One byte more than buf holds, so a whole read limited to sizeof buf has to refuse the file.
  static const std::string big(65, 'x');
  // A length of -1 asks for the whole file, with the buffer's size as the limit. The number in a
  // message tells the failing step. For reads, 1 is the seek to the end, 2 a short or failed read,
  // 3 the seek to an offset and 4 a short read from there. For writes, 1 is a short write, 2 the
  // seek before an append and 3 a short append.
  const Case cases[] = {
      {"whole read of an empty file", [&] { Put(user / "F.BIN", ""); },
       [&] { EXPECT_EQ(f_load(".\\F.BIN", buf, -1, sizeof buf), 0); }, "", false, ""},
      {"read of a file shorter than asked", [&] { Put(user / "F.BIN", "abc"); }, [&] { f_load(".\\F.BIN", buf, 4); },
       ".\\F.BINの読込みに失敗しました(2)", true, "abc"},
      {"whole read of a file larger than the buffer", [&] { Put(user / "F.BIN", std::string(65, 'x')); },
       [&] { f_load(".\\F.BIN", buf, -1, sizeof buf); }, ".\\F.BINの読込みに失敗しました(2)", true, big.c_str()},
      {"whole read whose seek to the end fails",
       [&] {
         Put(user / "F.BIN", "abc");
         faults.seek_end = true;
       },
       [&] { f_load(".\\F.BIN", buf, -1, sizeof buf); }, ".\\F.BINの読込みに失敗しました(1)", true, "abc"},
      {"read that fails", [&] { Put(user / "F.BIN", "abc"); faults.read = true; },
       [&] { f_load(".\\F.BIN", buf, 3); }, ".\\F.BINの読込みに失敗しました(2)", true, "abc"},
      {"read at an offset that cannot be reached",
       [&] {
         Put(user / "F.BIN", "abcdef");
         faults.seek_begin = true;
       },
       [&] { fs_load(".\\F.BIN", buf, 2, 3); }, ".\\F.BINの読込みに失敗しました(3)", true, "abcdef"},
      {"read at an offset past the end", [&] { Put(user / "F.BIN", "abcdef"); },
       [&] { fs_load(".\\F.BIN", buf, 4, 3); }, ".\\F.BINの読込みに失敗しました(4)", true, "abcdef"},
      {"read at an offset",
       [&] { Put(user / "F.BIN", "abcdef"); },
       [&] {
         // The length comes before the offset: 2 bytes from offset 3 of "abcdef" are "de". In the
         // case above, 4 bytes are asked from the same offset where only 3 are left.
         fs_load(".\\F.BIN", buf, 2, 3);
         EXPECT_EQ(std::string(buf, 2), "de");
       },
       "", false, "abcdef"},
      {"write that cannot open", [&] { faults.open = true; },
       [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); }, ".\\F.BINはオープン出来ません", false, nullptr},
      {"short write", [&] { faults.write_short = true; }, [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); },
       ".\\F.BINの書込みに失敗しました(1)", false, "ab"},
      {"write that cannot open on a read-only disk",
       [&] {
         // Certain error codes add a second line with the reason. The default ERROR_GEN_FAILURE
         // adds none, as the plain open and short write cases show.
         faults.open = true;
         faults.error = ERROR_WRITE_PROTECT;
       },
       [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); }, ".\\F.BINはオープン出来ません\n書込みが禁止されています", false, nullptr},
      {"short write on a full disk",
       [&] {
         // The reason also follows a short write, where the code comes from last_error and not
         // from the open. The part already written, "ab", stays in the file.
         faults.write_short = true;
         faults.error = ERROR_DISK_FULL;
       },
       [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); }, ".\\F.BINの書込みに失敗しました(1)\nディスクの空き容量が足りません", false,
       "ab"},
      {"write that cannot open, kept out by the system's rights",
       [&] {
         faults.open = true;
         faults.error = ERROR_ACCESS_DENIED;
       },
       [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); }, ".\\F.BINはオープン出来ません\nアクセスが拒否されました", false, nullptr},
      {"write that cannot open what the system uses",
       [&] {
         faults.open = true;
         faults.error = ERROR_BUSY;
       },
       [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); }, ".\\F.BINはオープン出来ません\nシステムが使用中のため変更出来ません", false,
       nullptr},
      {"write that cannot open a folder another copy holds",
       [&] {
         faults.open = true;
         faults.error = ERROR_SHARING_VIOLATION;
       },
       [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); },
       ".\\F.BINはオープン出来ません\nこのフォルダは起動中の別のOrvaneが使用しています", false, nullptr},
      {"write into a save folder deleted with its link left",
       [&] {
         faults.open = true;
         faults.error = ERROR_PATH_NOT_FOUND;
         // A save folder that is itself lost gives the reason in place of the error code's own
         // text.
         faults.lost = UserRootFault::LinkToNothing;
       },
       [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); },
       ".\\F.BINはオープン出来ません\nセーブデータのフォルダへのリンクの先がありません", false, nullptr},
      {"short write into a save folder whose name another copy took",
       [&] {
         faults.write_short = true;
         faults.error = ERROR_DISK_FULL;
         // Both reasons apply here, a full disk and a lost folder, and only the folder's is shown.
         faults.lost = UserRootFault::InUse;
       },
       [&] { EXPECT_FALSE(f_save(".\\F.BIN", "abc", 3)); },
       ".\\F.BINの書込みに失敗しました(1)\nセーブデータのフォルダは起動中の別のOrvaneが使用しています", false, "ab"},
      {"write over an old file", [&] { Put(user / "F.BIN", "old contents"); },
       [&] { EXPECT_TRUE(f_save(".\\F.BIN", "new", 3)); }, "", false, "new"},
      {"append to a missing file", [] {}, [&] { EXPECT_FALSE(fa_save(".\\F.BIN", "abc", 3)); }, "", false, nullptr},
      {"append", [&] { Put(user / "F.BIN", "abc"); }, [&] { EXPECT_TRUE(fa_save(".\\F.BIN", "de", 2)); }, "", false,
       "abcde"},
      {"append whose seek to the end fails",
       [&] {
         Put(user / "F.BIN", "abc");
         faults.seek_end = true;
       },
       [&] { EXPECT_FALSE(fa_save(".\\F.BIN", "de", 2)); }, ".\\F.BINの書込みに失敗しました(2)", false, "abc"},
      {"short append",
       [&] {
         Put(user / "F.BIN", "abc");
         // One byte of "de" does reach the disk, giving "abcd". The file must then be cut back to
         // "abc", so a failed append leaves the old content whole, unlike a failed f_save.
         faults.write_short = true;
       },
       [&] { EXPECT_FALSE(fa_save(".\\F.BIN", "de", 2)); }, ".\\F.BINの書込みに失敗しました(3)", false, "abc"},
      {"short append on a full disk",
       [&] {
         Put(user / "F.BIN", "abc");
         faults.write_short = true;
         faults.error = ERROR_DISK_FULL;
       },
       [&] { EXPECT_FALSE(fa_save(".\\F.BIN", "de", 2)); }, ".\\F.BINの書込みに失敗しました(3)\nディスクの空き容量が足りません", false,
       "abc"},
      {"existence of a file", [&] { Put(user / "F.BIN", "abc"); }, [&] { f_check(".\\F.BIN"); }, "", false, "abc"},
      {"size", [&] { Put(user / "F.BIN", "abcd"); }, [&] { EXPECT_EQ(get_file_size(".\\F.BIN"), 4); }, "", false,
       "abcd"},
      {"size whose seek fails",
       [&] {
         Put(user / "F.BIN", "abcd");
         faults.seek_end = true;
       },
       [&] { get_file_size(".\\F.BIN"); }, ".\\F.BINのサイズ取得に失敗しました", true, "abcd"},
      {"copy", [&] { Put(user / "G.BIN", "log"); }, [&] { EXPECT_TRUE(f_copy(".\\G.BIN", ".\\F.BIN")); }, "", false,
       "log"},
      {"copy whose read fails",
       [&] {
         // The source can be opened but not read. Two boxes appear, the read's own and the copy's,
         // and F.BIN must not have been created.
         Put(user / "G.BIN", "log");
         faults.read = true;
       },
       [&] { f_copy(".\\G.BIN", ".\\F.BIN"); }, ".\\G.BINの読込みに失敗しました(2)|KANIME.BINが大きすぎです", true,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the last case left. A file that isn't there is no error for remove.
    std::filesystem::remove(user / "F.BIN");
    std::filesystem::remove(user / "G.BIN");
    // The reset also clears the sequencer pointer, which note needs, so it is set again. All this
    // has to come before arrange, which sets the case's own faults.
    faults = Faults{};
    faults.seq = &seq;
    boxes() = BoxLog{};
    seq.on = true;
    AppQuitFlag = 1;
    c.arrange();
    bool raised = false;
    try {
      c.call();
    } catch (int e) {
      raised = true;
      // Every raise of the file layer carries this one value.
      EXPECT_EQ(e, FILE_FAILED);
    }
    EXPECT_EQ(raised, c.raises);
    // Joins the boxes with "|", so their number and order are compared along with their texts.
    std::string shown;
    for (size_t i = 0; i < boxes().texts.size(); ++i) shown += (i ? "|" : "") + boxes().texts[i];
    EXPECT_EQ(shown, c.message);
    for (const auto& cap : boxes().captions) EXPECT_EQ(cap, "警告！！");
    if (c.file_after)
      EXPECT_EQ(Get(user / "F.BIN"), c.file_after);
    else
      EXPECT_FALSE(std::filesystem::exists(user / "F.BIN"));
    // Paused and guarded during the call, both given back afterwards, also after a raise.
    EXPECT_FALSE(faults.saw_running);
    EXPECT_EQ(faults.saw_quit_flag, 0);
    EXPECT_TRUE(seq.on);
    EXPECT_EQ(AppQuitFlag, 1);
  }
}

TEST_F(FileCallsTest, MissingFilePromptsNamingTheFileAndRetriesUntilCancelled) {
  char buf[4];
  // Cancel: the open counts as failed, with no read message of its own.
  EXPECT_THROW(f_load(".\\MAP\\X.BIN", buf, 3), int);
  // With no answers listed, record_box returns IDCANCEL, so the first prompt is also the last.
  ASSERT_EQ(boxes().texts.size(), 1u);
  EXPECT_NE(boxes().texts[0].find(".\\MAP\\X.BIN"), std::string::npos);

  // Retry after the player has put the file back: the read goes on.
  boxes() = BoxLog{};
  boxes().answers = {IDOK};
  // Runs inside the box, before its IDOK is returned, so the file is in place when the open is
  // tried again.
  boxes().on_box = [] { std::ofstream(UserRoot() / "X.BIN", std::ios::binary) << "xyz"; };
  f_load(".\\X.BIN", buf, 3);
  EXPECT_EQ(std::string(buf, 3), "xyz");
  EXPECT_EQ(boxes().texts.size(), 1u);

  // Existence and size ask the same way; retrying a file still missing asks again.
  for (auto call : {std::function<void()>([] { f_check(".\\NONE.BIN"); }),
                    std::function<void()>([] { get_file_size(".\\NONE.BIN"); })}) {
    boxes() = BoxLog{};
    boxes().answers = {IDOK, IDOK};
    EXPECT_THROW(call(), int);
    // Two retries use up the answers and the third box gets IDCANCEL, which ends the loop with a
    // raise.
    EXPECT_EQ(boxes().texts.size(), 3u);
  }
}

TEST_F(FileCallsTest, WithoutABoxAMissingFileIsAnsweredCancel) {
  set_file_box(nullptr);
  char buf[1];
  EXPECT_THROW(f_load(".\\NONE.BIN", buf, 1), int);
  // The sequencer is started again even though the call raised.
  EXPECT_TRUE(seq.on);
}

TEST_F(FileCallsTest, ASequencerThatWasStoppedStaysStopped) {
  seq.on = false;
  Put(user / "F.BIN", "abc");
  char buf[3];
  f_load(".\\F.BIN", buf, 3);
  // Asks for 4 bytes of a 3-byte file, so the way out through a raise is covered as well as the
  // normal one.
  EXPECT_THROW(f_load(".\\F.BIN", buf, 3 + 1), int);
  EXPECT_FALSE(seq.on);
  // Counting the starts also rules out a short restart that `on` alone wouldn't show.
  EXPECT_EQ(seq.starts, 0);
}

TEST_F(FileCallsTest, FilesOnlyTheDataRootHoldsAreReadAndWritesGoToTheUserRoot) {
  Put(data / "DA" / "SYSTEM.BIN", "data");
  char buf[4];
  // The lower-case path must find DA/SYSTEM.BIN, so the lookup can't depend on case.
  f_load(".\\da\\system.bin", buf, 4);
  EXPECT_EQ(std::string(buf, 4), "data");
  // The source is found in the data root while the copy lands in the user root, and the original
  // keeps its content.
  EXPECT_TRUE(f_copy(".\\DA\\SYSTEM.BIN", ".\\KANIME.BIN"));
  EXPECT_EQ(Get(user / "KANIME.BIN"), "data");
  EXPECT_EQ(Get(data / "DA" / "SYSTEM.BIN"), "data");
}

}  // namespace
