// OpenFile, _hread, _hwrite, _llseek and _lclose over a temporary game folder.
#include <sys/stat.h>

#include <cstring>

#include "files_fixture.h"

namespace fs = std::filesystem;

namespace {

class FileCalls : public GameFolderTest {
 protected:
  void SetUp() override {
    // The base sets the folders and file roots first; Put then fills the data root, leaving the
    // user root empty for what the tests write.
    GameFolderTest::SetUp();
    Put(data / "TEN.BIN", "0123456789");
    Put(data / "EMPTY.BIN", "");
    fs::create_directories(data / "FOLDER");
  }
  // For tests that need only the handle: the record with the error code is dropped.
  HFILE Open(const char* path, uint32_t style) {
    OFSTRUCT of;
    return OpenFile(path, &of, style);
  }
};

TEST_F(FileCalls, OpenModes) {
  fs::create_directories(user / "IN_THE_WAY.BIN");  // a folder where a file should go
  struct Case {
    const char* path;
    uint32_t style;
    bool opens;
    uint16_t error;
  } cases[] = {
      {".\\TEN.BIN", OF_READ, true, 0},
      {".\\TEN.BIN", OF_PROMPT, true, 0},
      {".\\MISSING.BIN", OF_PROMPT, false, ERROR_FILE_NOT_FOUND},
      {".\\FOLDER", OF_READ, false, ERROR_ACCESS_DENIED},
      {".\\", OF_READ, false, ERROR_INVALID_NAME},
      {".\\TEN.BIN", OF_EXIST | OF_PROMPT, true, 0},
      {".\\MISSING.BIN", OF_EXIST | OF_PROMPT, false, ERROR_FILE_NOT_FOUND},
      {".\\FOLDER", OF_EXIST, false, ERROR_FILE_NOT_FOUND},
      {".\\MISSING.BIN", OF_WRITE, false, ERROR_FILE_NOT_FOUND},
      {".\\FOLDER", OF_WRITE, false, ERROR_ACCESS_DENIED},
      {".\\NEW.BIN", OF_CREATE, true, 0},
      {".\\IN_THE_WAY.BIN", OF_CREATE, false, ERROR_ACCESS_DENIED},
      {"..\\TEN.BIN", OF_READ, false, ERROR_INVALID_NAME},
  };
  // The cases share one folder and run in order, so a file made by one is there for those after
  // it.
  for (const auto& c : cases) {
    OFSTRUCT of;
    HFILE h = OpenFile(c.path, &of, c.style);
    EXPECT_EQ(h != HFILE_ERROR, c.opens) << c.path << " style " << c.style;
    EXPECT_EQ(of.nErrCode, c.error) << c.path << " style " << c.style;
    // The record keeps the path as the caller wrote it, also when the open fails.
    EXPECT_STREQ(of.szPathName, c.path);
    // An existence test answers with something other than HFILE_ERROR but leaves no handle to
    // close.
    if (h != HFILE_ERROR && !(c.style & OF_EXIST)) {
      EXPECT_EQ(_lclose(h), 0);
    }
  }
  // A failed append creates nothing.
  EXPECT_FALSE(fs::exists(user / "MISSING.BIN"));
  // The existence test leaves nothing open.
  EXPECT_EQ(_lclose(OpenFile(".\\TEN.BIN", nullptr, OF_EXIST)), HFILE_ERROR);
}

TEST_F(FileCalls, LongPathIsCutToFitTheRecord) {
  const std::string longPath = ".\\" + std::string(300, 'A');
  OFSTRUCT of;
  EXPECT_EQ(OpenFile(longPath.c_str(), &of, OF_READ), HFILE_ERROR);
  // The path has 302 characters; the record keeps what fits with one place left for the closing
  // zero.
  EXPECT_EQ(std::strlen(of.szPathName), size_t(OFS_MAXPATHNAME - 1));
}

TEST_F(FileCalls, ReadsAreShortAtTheEnd) {
  HFILE h = Open(".\\TEN.BIN", OF_READ);
  char buf[16] = {};
  EXPECT_EQ(_hread(h, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // Ten bytes less the four already read leave six, although sixteen were asked for; the end is
  // reported as a short count, then 0, not as an error.
  EXPECT_EQ(_hread(h, buf, 16), 6);
  EXPECT_EQ(std::string(buf, 6), "456789");
  EXPECT_EQ(_hread(h, buf, 16), 0);
  EXPECT_EQ(_hread(h, buf, 0), 0);

  HFILE e = Open(".\\EMPTY.BIN", OF_READ);
  EXPECT_EQ(_llseek(e, 0, FILE_END), 0);
  EXPECT_EQ(_hread(e, buf, 16), 0);
}

// One handle runs through all the cases, so each FILE_CURRENT result depends on the row before: 2
// + 3 = 5, then 5 - 5 = 0. A target before the start or an unknown origin is refused, while one
// past the end is accepted.
TEST_F(FileCalls, SeekOrigins) {
  HFILE h = Open(".\\TEN.BIN", OF_READ);
  struct Case {
    int32_t offset;
    int origin;
    int32_t result;
  } cases[] = {
      {0, FILE_END, 10},     {-3, FILE_END, 7},       {2, FILE_BEGIN, 2},
      {3, FILE_CURRENT, 5},  {-5, FILE_CURRENT, 0},   {-1, FILE_BEGIN, HFILE_ERROR},
      {-11, FILE_END, HFILE_ERROR}, {4, 3, HFILE_ERROR}, {20, FILE_BEGIN, 20},
  };
  for (const auto& c : cases)
    EXPECT_EQ(_llseek(h, c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
  // A refused seek leaves the position where it was.
  EXPECT_EQ(_llseek(h, 0, FILE_CURRENT), 20);
  char buf[4];
  // At position 20 of a ten-byte file there is nothing to read, and that is not an error.
  EXPECT_EQ(_hread(h, buf, 4), 0);
}

TEST_F(FileCalls, WritePastTheEndFillsTheGapWithZeros) {
  HFILE h = Open(".\\GAP.BIN", OF_CREATE);
  EXPECT_EQ(_hwrite(h, "ab", 2), 2);
  // The end is at 2, so bytes 2 to 4 are the gap, and the one byte written at 5 makes the file six
  // long.
  EXPECT_EQ(_llseek(h, 5, FILE_BEGIN), 5);
  EXPECT_EQ(_hwrite(h, "z", 1), 1);
  EXPECT_EQ(_hwrite(h, "", 0), 0);
  // A file made with OF_CREATE can be read back through the same handle.
  EXPECT_EQ(_llseek(h, 0, FILE_BEGIN), 0);
  char buf[8] = {};
  EXPECT_EQ(_hread(h, buf, 8), 6);
  _lclose(h);
  // The length is given because a string built from the literal alone would stop at the first
  // zero.
  EXPECT_EQ(Get(user / "GAP.BIN"), std::string("ab\0\0\0z", 6));
}

TEST_F(FileCalls, CreateTruncatesAndAppendKeeps) {
  Put(user / "LOG.BIN", "abcdef");
  HFILE h = Open(".\\LOG.BIN", OF_CREATE);
  EXPECT_EQ(_hwrite(h, "xy", 2), 2);
  _lclose(h);
  EXPECT_EQ(Get(user / "LOG.BIN"), "xy");

  // Spelt in lower case on purpose: the open must find the existing LOG.BIN.
  h = Open(".\\log.bin", OF_WRITE);
  EXPECT_EQ(_llseek(h, 0, FILE_CURRENT), 0);  // an append opens at the start
  // Without this seek the write would land at the start and replace the x.
  EXPECT_EQ(_llseek(h, 0, FILE_END), 2);
  EXPECT_EQ(_hwrite(h, "z", 1), 1);
  _lclose(h);
  EXPECT_EQ(Get(user / "LOG.BIN"), "xyz");
}

TEST_F(FileCalls, HandlesRefuseWhatTheyWereNotOpenedFor) {
  char buf[4] = {};
  HFILE reader = Open(".\\TEN.BIN", OF_READ);
  EXPECT_EQ(_hwrite(reader, "x", 1), HFILE_ERROR);
  // A negative count or a null buffer is refused even on a handle that may read.
  EXPECT_EQ(_hread(reader, buf, -1), HFILE_ERROR);
  EXPECT_EQ(_hread(reader, nullptr, 4), HFILE_ERROR);

  HFILE writer = Open(".\\TEN.BIN", OF_WRITE);
  EXPECT_EQ(_hread(writer, buf, 1), HFILE_ERROR);
  EXPECT_EQ(_hwrite(writer, "x", -1), HFILE_ERROR);
  HFILE both = Open(".\\TEN.BIN", OF_READWRITE);
  EXPECT_EQ(_hread(both, buf, 1), 1);
  EXPECT_EQ(_hwrite(both, "x", 1), 1);

  // A closed handle is dead for good, even after other files are opened.
  EXPECT_EQ(_lclose(reader), 0);
  HFILE next = Open(".\\TEN.BIN", OF_READ);
  // Handle values are not reused at once; otherwise the old value would now reach the newly opened
  // file and the checks below would not fail as they must.
  EXPECT_NE(next, reader);
  EXPECT_EQ(_lclose(reader), HFILE_ERROR);
  EXPECT_EQ(_hread(reader, buf, 1), HFILE_ERROR);
  EXPECT_EQ(_llseek(reader, 0, FILE_BEGIN), HFILE_ERROR);
  EXPECT_EQ(_hread(HFILE_ERROR, buf, 1), HFILE_ERROR);
}

// A pipe with no writer under a file's name: no open waits for it, in any mode, and
// nothing is written into it.
TEST_F(FileCalls, APipeIsNeverOpened) {
  // A plain blocking open of a pipe waits for the other end, so a mistake here would show as a
  // test that hangs.
  ASSERT_EQ(::mkfifo((user / "PIPE.BIN").c_str(), 0600), 0);
  for (uint32_t style : {OF_READ, OF_WRITE, OF_READWRITE, OF_CREATE, OF_EXIST}) {
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(".\\PIPE.BIN", &of, style), HFILE_ERROR) << style;
  }
  // Still a pipe after OF_CREATE, so it was not replaced by an ordinary file either.
  EXPECT_TRUE(fs::is_fifo(user / "PIPE.BIN"));
}

}  // namespace
