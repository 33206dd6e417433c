// Memory files, stream handles and the descriptor table.
#include "core/exif_memfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "core/exif_fileio.h"
#include "core/pixlore.h"
#include "support/blob.h"
#include "support/fixtures.h"

using namespace pixlore;
using fixtures::SettingsGuard;
using fixtures::stderr_of;

namespace {

// Exercises one file interface over three kinds of source: a caller's buffer, a stdio stream and a
// stream served from cached bytes, then the numbered descriptors built on top of it. A memory file
// keeps a capacity apart from the end of its data; reads stop at the data, writes at the capacity,
// and writing can move the end. Descriptors are slots in a table shared by the tests, so a slot
// left open would change the numbers that later tests expect. Message texts are compared through
// stderr_of, and exif_live_blocks shows whether handles were released.
TEST(MemFile, ReadStopsAtEndOfData) {
  uint8_t buf[10] = {1, 2, 3, 4, 9, 9, 9, 9, 9, 9};
  uint8_t out[10] = {0};
  MFILE *f = mfopen_memfile(buf, 10, 4);
  ASSERT_NE(f, nullptr);
  // The buffer has room for 10 bytes but holds 4 bytes of data, so the 9s behind them are not
  // delivered. Reaching the end is not an error, as mferror shows below.
  EXPECT_EQ(mfread(out, 1, 10, f), 4u);
  EXPECT_EQ(memcmp(out, buf, 4), 0);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(mfread(out, 1, 10, f), 0u);
  EXPECT_EQ(mferror(f), 0);
  EXPECT_EQ(mftell(f), 4);
  EXPECT_EQ(mfclose(f), 0);
}

TEST(MemFile, PartialElementsAndCuts) {
  uint8_t buf[10];
  for (int i = 0; i < 10; i++) buf[i] = (uint8_t)i;
  uint8_t out[12];
  MFILE *f = mfopen_memfile(buf, 10, 10);
  ASSERT_NE(f, nullptr);

  // 3 elements of 4 with 6 bytes left: one element, all 6 bytes copied.
  ASSERT_EQ(mfseek(f, 4, SEEK_SET), 0);
  memset(out, 0xEE, sizeof out);
  // The result counts whole elements, 6 / 4 = 1, while the two bytes of the incomplete element are
  // copied too and the position moves over them. A caller that needs the byte count must read with
  // size 1.
  EXPECT_EQ(mfread(out, 4, 3, f), 1u);
  EXPECT_EQ(memcmp(out, buf + 4, 6), 0);
  EXPECT_EQ(out[6], 0xEE);
  EXPECT_EQ(mftell(f), 10);

  // A count whose byte product would overflow is cut from the bytes left.
  ASSERT_EQ(mfseek(f, 2, SEEK_SET), 0);
  // In 64 bits this product wraps, so it cannot be compared with the space left. The 8 remaining
  // bytes are consumed, yet they do not make one element, which gives 0 with the position at 10.
  EXPECT_EQ(mfread(out, SIZE_MAX / 2, 4, f), 0u);
  EXPECT_EQ(mftell(f), 10);
  ASSERT_EQ(mfseek(f, 2, SEEK_SET), 0);
  // Unlike a read, a write transfers whole elements or nothing, so the position stays at 2.
  EXPECT_EQ(mfwrite(out, SIZE_MAX / 2, 4, f), 0u);
  EXPECT_EQ(mftell(f), 2);
  // A size of zero must be caught before the bytes are divided by it to count elements.
  EXPECT_EQ(mfread(out, 0, 4, f), 0u);
  EXPECT_EQ(mfwrite(out, 4, 0, f), 0u);
  mfclose(f);
}

TEST(MemFile, WritesAreCutAtTheCapacity) {
  uint8_t buf[10] = {0};
  const uint8_t six[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  MFILE *f = mfopen_memfile(buf, 10, 0);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(mfseek(f, 8, SEEK_SET), 0);
  // Seeking past the data is allowed within the capacity. From 8 two of the six bytes fit, and the
  // end moves from 0 to 10.
  EXPECT_EQ(mfwrite(six, 1, 6, f), 2u);
  EXPECT_EQ(buf[8], 'a');
  EXPECT_EQ(buf[9], 'b');
  EXPECT_EQ(f->end, buf + 10);
  ASSERT_EQ(mfseek(f, 8, SEEK_SET), 0);
  EXPECT_EQ(mfwrite(six, 4, 2, f), 0u);  // not one whole element fits
  EXPECT_EQ(buf[8], 'a');
  EXPECT_EQ(mftell(f), 8);
  mfclose(f);

  // Writing inside the data does not move its end; writing past it does.
  uint8_t buf2[8] = {0};
  f = mfopen_memfile(buf2, 8, 5);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(mfwrite(six, 2, 1, f), 1u);
  EXPECT_EQ(f->end, buf2 + 5);
  ASSERT_EQ(mfseek(f, 0, SEEK_END), 0);
  EXPECT_EQ(mfwrite(six, 1, 2, f), 2u);
  EXPECT_EQ(f->end, buf2 + 7);
  EXPECT_EQ(mftell(f), 7);
  mfclose(f);
}

// The cases share one handle and run in order, so each position is the start of the next case, and
// a refused seek leaves it alone. SEEK_END counts from the end of the data at 6, not from the
// capacity: 4 reaches 10 and 5 is refused. SEEK_SET refuses 10 itself, while the other two origins
// may land on it. 6 + INT64_MAX does not fit in int64_t, so the range test must not depend on that
// sum.
TEST(MemFile, Seeks) {
  uint8_t buf[10] = {0};
  MFILE *f = mfopen_memfile(buf, 10, 6);
  ASSERT_NE(f, nullptr);
  struct {
    int64_t offset;
    int origin;
    int result;
    int64_t position;  // after the call
    const char *message;
  } cases[] = {
      {9, SEEK_SET, 0, 9, ""},
      {10, SEEK_SET, 1, 9, "Internal Error: Attempt to seek past end of memfile (SEEK_SET 10)\n"},
      {-1, SEEK_SET, 1, 9, "Internal Error: Attempt to seek past end of memfile (SEEK_SET -1)\n"},
      {1, SEEK_CUR, 0, 10, ""},  // exactly at the limit
      {1, SEEK_CUR, 1, 10, "Internal Error: Attempt to seek past end of memfile (SEEK_CUR 1)\n"},
      {-10, SEEK_CUR, 0, 0, ""},
      {-1, SEEK_CUR, 1, 0, "Internal Error: Attempt to seek past end of memfile (SEEK_CUR -1)\n"},
      {4, SEEK_END, 0, 10, ""},
      {5, SEEK_END, 1, 10, "Internal Error: Attempt to seek past end of memfile (SEEK_END 5)\n"},
      {-6, SEEK_END, 0, 0, ""},
      {-7, SEEK_END, 1, 0, "Internal Error: Attempt to seek past end of memfile (SEEK_END -7)\n"},
      {INT64_MIN, SEEK_CUR, 1, 0,
       "Internal Error: Attempt to seek past end of memfile (SEEK_CUR -9223372036854775808)\n"},
      {INT64_MAX, SEEK_END, 1, 0,
       "Internal Error: Attempt to seek past end of memfile (SEEK_END 9223372036854775807)\n"},
      {0, 3, 1, 0, "Internal Error: Invalid whence past to mfseek(whence=3)\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " from " + std::to_string(c.origin));
    int r = -5;
    EXPECT_EQ(stderr_of([&] { r = mfseek(f, c.offset, c.origin); }), c.message);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(mftell(f), c.position);
    // An unknown origin fails without setting the error; a position out of range does set it.
    EXPECT_EQ(mferror(f), c.result && c.origin != 3 ? MFILE_SEEK_ERROR : 0);
    uint8_t b;
    // Reading zero elements moves nothing, so the error is cleared and the next case still starts
    // at the same position.
    mfread(&b, 1, 0, f);  // a read clears the error
    EXPECT_EQ(mferror(f), 0);
  }
  mfclose(f);

  // A full buffer: from the end with 0 is the capacity.
  f = mfopen_memfile(buf, 10, 10);
  ASSERT_EQ(mfseek(f, 0, SEEK_END), 0);
  EXPECT_EQ(mftell(f), 10);
  mfclose(f);
}

TEST(MemFile, RefusedOpens) {
  uint8_t buf[4];
  struct {
    void *buffer;
    int capacity, length;
    const char *message;
  } cases[] = {
      {nullptr, 4, 0, "Internal Error: Invalid params passed to mfopen_memfile(00,4, 0)\n"},
      {buf, 0, 0, nullptr},
      {buf, 4, 5, nullptr},
      {buf, 4, -1, nullptr},
  };
  int live = exif_live_blocks();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.capacity * 100 + c.length);
    // A non-null start value shows that the null comes from the refused call.
    MFILE *f = (MFILE *)1;
    std::string err = stderr_of([&] { f = mfopen_memfile(c.buffer, c.capacity, c.length); });
    EXPECT_EQ(f, nullptr);
    if (c.message) {
      EXPECT_EQ(err, c.message);
    }
    char tail[32];
    snprintf(tail, sizeof tail, ",%d, %d)\n", c.capacity, c.length);
    // The buffer address differs between runs, so the message is checked by its start and its
    // tail. rfind with position 0 matches at the very start only.
    EXPECT_EQ(err.rfind("Internal Error: Invalid params passed to mfopen_memfile(0", 0), 0u) << err;
    EXPECT_NE(err.find(tail), std::string::npos) << err;
  }
  EXPECT_EQ(exif_live_blocks(), live);
}

TEST(MemFile, HandlesAreTracked) {
  uint8_t buf[4];
  int live = exif_live_blocks();
  MFILE *m = mfopen_memfile(buf, 4, 0);
  MFILE *in = mfopen_stdin();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(in, nullptr);
  // The tag sits in the block header in front of the handle, with the second byte telling a memory
  // file ('H') from a stream (0). A change to the header layout breaks these negative indexes.
  EXPECT_EQ(((char *)m)[-14], 'F');
  EXPECT_EQ(((char *)m)[-13], 'H');
  EXPECT_EQ(((char *)in)[-14], 'F');
  EXPECT_EQ(((char *)in)[-13], 0);
  EXPECT_EQ(in->stream, stdin);
  EXPECT_EQ(exif_live_blocks(), live + 2);
  // Closing this handle releases its block but must not close the process's stdin.
  EXPECT_EQ(mfclose(in), 0);
  EXPECT_EQ(mfclose(m), 0);
  EXPECT_EQ(exif_live_blocks(), live);
  EXPECT_NE(fileno(stdin), -1);  // standard input stays open
}

class DiskTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int fd = 0; fd < MFILE_SLOTS; fd++) stderr_of([&] { mclose(fd); });
    EXPECT_TRUE(dir_.remove()) << dir_.path();
  }
  std::string path(const char *name) { return dir_.file(name); }
  // A file of the ten digits; its path.
  std::string digits_file(const char *name) {
    std::string p = path(name);
    MFILE *w = mfopen(p.c_str(), "wb");
    EXPECT_NE(w, nullptr);
    if (w == nullptr) return p;
    EXPECT_EQ(mfwrite("0123456789", 1, 10, w), 10u);
    EXPECT_EQ(mfclose(w), 0);
    return p;
  }
  blob::TempDir dir_;
};

TEST_F(DiskTest, StreamHandles) {
  std::string p = path("a.bin");
  MFILE *f = mfopen(p.c_str(), "wb+");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(mfwrite("abcdef", 1, 6, f), 6u);
  EXPECT_EQ(mftell(f), 6);
  // C requires a repositioning call between writing and reading on the same update stream.
  EXPECT_EQ(mfseek(f, 2, SEEK_SET), 0);
  char out[8] = {0};
  EXPECT_EQ(mfread(out, 2, 3, f), 2u);
  EXPECT_STREQ(out, "cdef");
  EXPECT_EQ(mferror(f), 0);
  EXPECT_EQ(mfclose(f), 0);
  EXPECT_EQ(mfopen(path("missing").c_str(), "rb"), nullptr);
}

// A stream whose whole file is cached answers seeks, reads and tells as the
// stream itself does, the same steps giving the same results.
TEST_F(DiskTest, CachedStreamBehavesAsTheStream) {
  std::string p = digits_file("c.bin");
  static const uint8_t data[] = "0123456789";
  MFILE *plain = mfopen(p.c_str(), "rb");
  MFILE *cached = mfopen(p.c_str(), "rb");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(cached, nullptr);
  char skip[4];
  ASSERT_EQ(mfread(skip, 1, 3, plain), 3u);
  ASSERT_EQ(mfread(skip, 1, 3, cached), 3u);
  mf_cache_stream(cached, data, 10);
  EXPECT_EQ(mftell(cached), 3);  // the position carries over
  struct Step {
    int64_t offset;
    int origin;
    size_t size, count;  // then read count elements of size bytes
  } steps[] = {
      {4, SEEK_SET, 1, 3},   {-2, SEEK_CUR, 2, 2},   {-3, SEEK_END, 1, 8}, {100, SEEK_SET, 1, 4},
      {-1, SEEK_SET, 1, 1},  {-20, SEEK_CUR, 1, 1},  {0, SEEK_END, 1, 1},  {-11, SEEK_END, 1, 1},
      {9, SEEK_SET, 4, 2},   {0, SEEK_SET, 3, 4},
  };
  for (const Step &k : steps) {
    SCOPED_TRACE(std::to_string(k.offset) + "/" + std::to_string(k.origin));
    EXPECT_EQ(mfseek(cached, k.offset, k.origin) == 0, mfseek(plain, k.offset, k.origin) == 0);
    EXPECT_EQ(mftell(cached), mftell(plain));
    char a[16] = {0}, b[16] = {0};
    EXPECT_EQ(mfread(a, k.size, k.count, cached), mfread(b, k.size, k.count, plain));
    EXPECT_EQ(std::string(a, sizeof a), std::string(b, sizeof b));
    EXPECT_EQ(mftell(cached), mftell(plain));
    EXPECT_EQ(mferror(cached), 0);
  }
  EXPECT_EQ(mfwrite("x", 1, 1, cached), 0u);  // a cached stream is only read
  EXPECT_EQ(mfclose(cached), 0);
  EXPECT_EQ(mfclose(plain), 0);
}

// A file read whole at once is served as the stream would serve it; a file
// longer than its status said (it grew), one as long as the capacity and a
// pipe are not taken, and leave the stream to read as before.
TEST_F(DiskTest, WholeStreamIsCachedOnlyAsTheStatusHasIt) {
  std::string p = digits_file("w.bin");
  uint8_t data[16];
  struct Case {
    int64_t size, capacity, result;
  } cases[] = {{10, 16, 10}, {10, 11, 10}, {9, 16, -1}, {10, 10, -1}, {0, 16, -1}, {12, 16, 10}};
  for (const Case &k : cases) {
    SCOPED_TRACE(std::to_string(k.size) + " of " + std::to_string(k.capacity));
    MFILE *f = mfopen(p.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    memset(data, 'Z', sizeof data);
    EXPECT_EQ(mf_cache_whole_stream(f, data, k.capacity, k.size), k.result);
    EXPECT_EQ(f->cached != nullptr, k.result >= 0);
    char out[8] = {0};
    EXPECT_EQ(mfseek(f, 7, SEEK_SET), 0);
    EXPECT_EQ(mfread(out, 1, 5, f), 3u);
    EXPECT_STREQ(out, "789");
    EXPECT_EQ(mftell(f), 10);
    EXPECT_EQ(mfclose(f), 0);
  }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "ab", 2), 2);
  close(fds[1]);
  MFILE *f = mfopen_stream(fdopen(fds[0], "rb"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(mf_cache_whole_stream(f, data, 16, 0), -1);
  char out[4] = {0};
  EXPECT_EQ(mfread(out, 1, 3, f), 2u);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(mfclose(f), 0);
}

TEST_F(DiskTest, DescriptorModes) {
  std::string p = path("t.jpg");
  int live = exif_live_blocks();
  // 0x8301: created and truncated, read-write.
  int fd = mopen(p.c_str(), 0x8301);
  ASSERT_EQ(fd, 0);
  EXPECT_EQ(mwrite(fd, "hello", 5), 5);
  // mseek returns the new position, where mfseek returns 0 for success.
  EXPECT_EQ(mseek(fd, 1, SEEK_SET), 1);
  char out[8] = {0};
  EXPECT_EQ(mread(fd, out, 7), 4);
  EXPECT_STREQ(out, "ello");
  mclose(fd);
  // 0x8001: existing file opened for update, not truncated.
  fd = mopen(p.c_str(), 0x8001);
  ASSERT_EQ(fd, 0);
  // Overwriting one byte turns "hello" into "Jello", which the read below uses to show that the
  // other four survived.
  EXPECT_EQ(mwrite(fd, "J", 1), 1);
  mclose(fd);
  // 0x8000: read only.
  fd = mopen(p.c_str(), 0x8000);
  ASSERT_EQ(fd, 0);
  EXPECT_EQ(mseek(fd, 0, SEEK_END), 5);
  EXPECT_EQ(mseek(fd, 0, SEEK_SET), 0);
  EXPECT_EQ(mread(fd, out, 5), 5);
  EXPECT_EQ(std::string(out, 5), "Jello");
  // A write to a read-only descriptor gives 0; -1 is the answer for an invalid descriptor.
  EXPECT_EQ(mwrite(fd, "x", 1), 0);
  mclose(fd);
  // mcreat truncates.
  fd = mcreat(p.c_str(), 0x8001);
  // The same flags kept the contents in mopen above, so the emptying comes from mcreat.
  ASSERT_EQ(fd, 0);
  EXPECT_EQ(mseek(fd, 0, SEEK_END), 0);
  mclose(fd);

  EXPECT_EQ(stderr_of([&] { fd = mopen(p.c_str(), 0x4000); }),
            "Unsupported mode flags detected in mopen, 0x4000\n");
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(stderr_of([&] { fd = mopen(path("none").c_str(), 0x8001); }),
            "Error: can't open file in mopen (mfopen failed)\n");
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(mfind_free_slot(), 0);  // a failed open keeps the slot free
  EXPECT_EQ(exif_live_blocks(), live);
}

// A shared descriptor: its name opens the file it was opened on, even after
// another file has taken the name.
TEST_F(DiskTest, SharedDescriptorServesItsName) {
  std::string p = path("photo.jpg"), other = path("other");
  blob::Bytes original = {'o', 'l', 'd'};
  dir_.write("photo.jpg", original);
  dir_.write("other", {'n', 'e', 'w'});
  // This must be opened before the rename: the descriptor keeps the old file alive after its name
  // has passed to the other one.
  int held = open(p.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  mf_share_descriptor(p.c_str(), held);
  ASSERT_EQ(rename(other.c_str(), p.c_str()), 0);
  char b[4] = {0};
  for (const char *mode : {"rb", "r", "rb+"}) {
    SCOPED_TRACE(mode);
    MFILE *f = mfopen(p.c_str(), mode);
    ASSERT_NE(f, nullptr);
    memset(b, 0, sizeof b);
    EXPECT_EQ(mfread(b, 1, 3, f), 3u);
    EXPECT_STREQ(b, "old");
    mfclose(f);
  }
  // Each open has a position of its own.
  MFILE *a = mfopen(p.c_str(), "rb"), *c = mfopen(p.c_str(), "rb");
  ASSERT_TRUE(a && c);
  EXPECT_EQ(mfread(b, 1, 2, a), 2u);
  // With a position shared between the handles, one byte would be left here after the two read
  // through a.
  EXPECT_EQ(mfread(b, 1, 3, c), 3u);
  mfclose(a);
  mfclose(c);
  // held is read-only, yet this open can write. A dup of it would keep its access mode and share
  // its offset, so the shared name has to be opened anew on the same file.
  int fd = mf_open_shared(p.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(pwrite(fd, "OLD", 3, 0), 3);
  close(fd);
  EXPECT_EQ(pread(held, b, 3, 0), 3);
  EXPECT_STREQ(b, "OLD");
  // Names other than the shared one, and the name once the sharing ends,
  // open what the directory holds.
  EXPECT_EQ(blob::read_file(p), (blob::Bytes{'n', 'e', 'w'}));
  // Sharing ends before held is closed, so the name does not lead to a closed descriptor number.
  mf_share_descriptor(nullptr, -1);
  MFILE *f = mfopen(p.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(mfread(b, 1, 3, f), 3u);
  EXPECT_STREQ(b, "new");
  mfclose(f);
  close(held);
}

// Bytes that differ from one position to the next, and the file of them.
static blob::Bytes pattern(size_t n, uint8_t seed = 0) {
  blob::Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = (uint8_t)(seed + i * 13 + i / 251);
  return b;
}

// A spool leaves the file a stream given the same writes leaves, and
// writes it with one system call for each run of bytes it holds.
TEST_F(DiskTest, SpoolWritesWhatAStreamWritesInFewCalls) {
  const int64_t W = MF_SPOOL_WINDOW;
  struct Step {
    int64_t at;
    size_t n;
  };
  struct Case {
    const char *what;
    std::vector<Step> steps;
    int64_t system_writes;
  } cases[] = {
      {"appended", {{0, 2}, {2, 100}, {102, 5000}}, 1},
      {"values first, their entries and the header after", {{0, 2}, {20, 300}, {8, 12}, {2, 6}}, 1},
      {"written over", {{0, 1000}, {10, 20}, {990, 20}, {500, 1}}, 1},
      {"a gap left", {{0, 10}, {100, 10}}, 2},
      {"wider than the window, and back", {{0, 10}, {W + 5, 10}, {5, 10}}, 3},
      {"one write wider than the window", {{0, 10}, {10, (size_t)W + 1}}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string sp = path("spool"), st = path("stream");
    int fd = open(sp.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    MFILE *spool = mfopen_spool(fd), *stream = mfopen(st.c_str(), "wb+");
    ASSERT_TRUE(spool && stream);
    mf_fail_write_at(0);  // counts the writes from here
    uint8_t seed = 1;
    for (const Step &k : c.steps) {
      blob::Bytes data = pattern(k.n, seed++);
      for (MFILE *f : {spool, stream}) {
        ASSERT_EQ(mfseek(f, k.at, SEEK_SET), 0);
        ASSERT_EQ(mfwrite(data.data(), 1, data.size(), f), data.size());
      }
      EXPECT_EQ(mftell(spool), mftell(stream));
    }
    ASSERT_EQ(mfseek(spool, 0, SEEK_END), 0);
    ASSERT_EQ(mfseek(stream, 0, SEEK_END), 0);
    EXPECT_EQ(mftell(spool), mftell(stream));
    EXPECT_EQ(mfclose(spool), 0);
    // Besides one mfwrite of each handle a step.
    EXPECT_EQ(mf_write_calls() - 2 * (int64_t)c.steps.size(), c.system_writes);
    EXPECT_EQ(mfclose(stream), 0);
    EXPECT_TRUE(blob::read_file(sp) == blob::read_file(st));
  }
}

// A descriptor source answers seeks, reads and tells as a stream over the
// same file does, within its blocks, across them and past the end.
TEST_F(DiskTest, DescriptorSourceReadsAsAStream) {
  const blob::Bytes data = pattern(300000);
  std::string p = dir_.write("s.bin", data);
  int fd = open(p.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  MFILE *source = mfopen_descriptor(fd, (int64_t)data.size()), *plain = mfopen(p.c_str(), "rb");
  ASSERT_TRUE(source && plain);
  struct Step {
    int64_t offset;
    int origin;
    size_t size, count;  // then read count elements of size bytes
  } steps[] = {
      {0, SEEK_SET, 1, 10},          {65530, SEEK_SET, 1, 20},    {-100, SEEK_CUR, 4, 100},
      {1, SEEK_SET, 1, 70000},       {-5, SEEK_END, 1, 10},       {299990, SEEK_SET, 3, 5},
      {400000, SEEK_SET, 1, 4},      {-1, SEEK_SET, 1, 1},        {-300001, SEEK_END, 1, 1},
      {131071, SEEK_SET, 1, 200000}, {4096, SEEK_SET, 65536, 2},
  };
  std::vector<uint8_t> a(300000), b(300000);
  for (const Step &k : steps) {
    SCOPED_TRACE(std::to_string(k.offset) + "/" + std::to_string(k.origin));
    EXPECT_EQ(mfseek(source, k.offset, k.origin) == 0, mfseek(plain, k.offset, k.origin) == 0);
    EXPECT_EQ(mftell(source), mftell(plain));
    std::fill(a.begin(), a.end(), 0);
    std::fill(b.begin(), b.end(), 0);
    EXPECT_EQ(mfread(a.data(), k.size, k.count, source), mfread(b.data(), k.size, k.count, plain));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(mftell(source), mftell(plain));
    EXPECT_EQ(mferror(source), 0);
  }
  EXPECT_EQ(mfwrite("x", 1, 1, source), 0u);  // a source is only read
  EXPECT_EQ(mfclose(source), 0);
  EXPECT_EQ(mfclose(plain), 0);
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);  // pread only: the descriptor's offset never moved
  close(fd);
}

// What a reader read of the shared file serves later reads without reading
// it again, until the file is opened for writing through the layer.
TEST_F(DiskTest, SharedFileIsReadOnce) {
  const blob::Bytes data = pattern(300000);
  std::string p = dir_.write("photo.jpg", data);
  int held = open(p.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  mf_share_descriptor(p.c_str(), held, (int64_t)data.size());
  uint8_t b[8];
  std::vector<uint8_t> window(MF_HEAD_MAX);
  MFILE *reader = mfopen(p.c_str(), "rb");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(mfread(window.data(), 1, window.size(), reader), window.size());
  ASSERT_EQ(mfseek(reader, 280000, SEEK_SET), 0);
  EXPECT_EQ(mfread(b, 1, 8, reader), 8u);
  EXPECT_EQ(mfclose(reader), 0);
  // Changed behind the layer's back: what was read is what is served.
  int other = open(p.c_str(), O_WRONLY);
  ASSERT_EQ(pwrite(other, "XXXX", 4, 10), 4);
  ASSERT_EQ(pwrite(other, "YYYY", 4, 280002), 4);
  close(other);
  struct Read {
    int64_t at;
    bool kept;  // the bytes read before, or the file's new ones
  } reads[] = {{10, true}, {280002, true}};
  MFILE *source = mfopen_descriptor(held, (int64_t)data.size());
  for (const Read &r : reads) {
    size_t got = 0;
    ASSERT_EQ(mf_read_at(source, 4, r.at, b, &got), 0);
    EXPECT_EQ(blob::Bytes(b, b + 4), blob::Bytes(data.begin() + r.at, data.begin() + r.at + 4)) << r.at;
  }
  mfclose(source);
  // A descriptor opened for writing: from now on the file itself is read.
  int fd = mf_open_shared(p.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  close(fd);
  source = mfopen(p.c_str(), "rb");
  for (int64_t at : {10, 280002}) {
    size_t got = 0;
    ASSERT_EQ(mf_read_at(source, 4, at, b, &got), 0);
    EXPECT_EQ(std::string((char *)b, 4), at == 10 ? "XXXX" : "YYYY");
  }
  mfclose(source);
  mf_share_descriptor(nullptr, -1);
  close(held);
}

// Copies from a source into a spool: the bytes the source holds through
// memory, longer runs from file to file by the kernel or by reads and
// writes; a copy past the source's end writes nothing.
TEST_F(DiskTest, CopiesFromFileToFile) {
  const blob::Bytes data = pattern(3 << 20);
  std::string p = dir_.write("photo.jpg", data);
  int held = open(p.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  mf_share_descriptor(p.c_str(), held, (int64_t)data.size());
  std::vector<uint8_t> window(MF_HEAD_MAX);
  MFILE *reader = mfopen(p.c_str(), "rb");
  ASSERT_EQ(mfread(window.data(), 1, window.size(), reader), window.size());
  mfclose(reader);
  struct Copy {
    int64_t at, n;
    EXIF_ERROR rc;
  } copies[] = {
      {0, 1000, 0},                         // kept in memory
      {MF_HEAD_MAX - 10, 20, 0},            // across the end of what is kept
      {MF_HEAD_MAX + 5000, 3000, 0},        // through a block
      {MF_HEAD_MAX - 100, 1 << 20, 0},      // from file to file
      {(3 << 20) - 100, 100, 0},            // the last bytes
      {(3 << 20) - 100, 101, EXIF_ERR_END_OF_BUFFER},
      {5, 0, 0},                            // to the end
  };
  for (bool kernel : {true, false}) {
    SCOPED_TRACE(kernel ? "by the kernel" : "by reads and writes");
    mf_use_kernel_copy(kernel);
    std::string out = path("out");
    int fd = open(out.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    MFILE *source = mfopen_descriptor(held, (int64_t)data.size()), *spool = mfopen_spool(fd);
    ASSERT_TRUE(source && spool);
    ASSERT_TRUE(mf_transfers(source, spool));
    blob::Bytes want;
    for (const Copy &c : copies) {
      SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.n));
      EXPECT_EQ(mf_write_u16(spool, 0xABCD, 1), 0);  // something held before each copy
      want.push_back(0xAB);
      want.push_back(0xCD);
      EXPECT_EQ(mf_copy_range(source, c.at, spool, -1, c.n), c.rc);
      if (c.rc == 0) want.insert(want.end(), data.begin() + c.at, c.n ? data.begin() + c.at + c.n : data.end());
    }
    EXPECT_EQ(mfclose(spool), 0);
    mfclose(source);
    EXPECT_TRUE(blob::read_file(out) == want);
  }
  mf_use_kernel_copy(true);
  mf_share_descriptor(nullptr, -1);
  close(held);
}

// A write the system refuses, and one made to fail, leave the handle in
// error with what the system said.
TEST_F(DiskTest, SpoolFailures) {
  std::string p = dir_.write("r.bin", {1, 2, 3});
  mf_clear_write_error();
  MFILE *spool = mfopen_spool(open(p.c_str(), O_RDONLY));  // not writable
  ASSERT_NE(spool, nullptr);
  EXPECT_EQ(mfwrite("abc", 1, 3, spool), 3u);  // held
  EXPECT_EQ(mferror(spool), 0);
  EXPECT_EQ(mf_flush(spool), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_NE(mferror(spool), 0);
  EXPECT_EQ(mf_last_write_error(), EBADF);
  EXPECT_NE(mfclose(spool), 0);
  EXPECT_EQ(blob::read_file(p), (blob::Bytes{1, 2, 3}));
  // The first system write of a copy from file to file.
  const blob::Bytes data = pattern(1 << 20);
  std::string src = dir_.write("s.bin", data), out = path("out");
  int in = open(src.c_str(), O_RDONLY);
  for (bool kernel : {true, false}) {
    SCOPED_TRACE(kernel ? "by the kernel" : "by reads and writes");
    mf_use_kernel_copy(kernel);
    mf_clear_write_error();
    MFILE *source = mfopen_descriptor(in, (int64_t)data.size());
    spool = mfopen_spool(open(out.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600));
    mf_fail_write_at(1);
    EXPECT_EQ(mf_transfer(source, spool, (int64_t)data.size()), MF_WRITE_FAILED);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(mf_last_write_error(), ENOSPC);
    mf_fail_write_at(0);
    mfclose(source);
    mfclose(spool);
  }
  mf_use_kernel_copy(true);
  close(in);
  mf_clear_write_error();
}

TEST_F(DiskTest, SlotsAndMemoryDescriptors) {
  static uint8_t thumb[65535];
  int fd = mopen_memfile(thumb, 65535, 0);
  ASSERT_EQ(fd, 0);
  EXPECT_EQ(mseek(fd, 0, SEEK_END), 0);
  EXPECT_EQ(mwrite(fd, "\xff\xd8\xff\xd9", 4), 4);
  EXPECT_EQ(mseek(fd, 0, SEEK_END), 4);  // the size of what was written
  EXPECT_EQ(mtell(fd), 4);

  std::string p = path("s");
  // Opening the same path repeatedly takes a fresh slot each time, lowest number first, until the
  // table is full.
  for (int i = 1; i < MFILE_SLOTS; i++) EXPECT_EQ(mopen(p.c_str(), 0x8301), i);
  EXPECT_EQ(mfind_free_slot(), -1);
  int extra = 0;
  EXPECT_EQ(stderr_of([&] { extra = mopen(p.c_str(), 0x8301); }), "");  // silently
  EXPECT_EQ(extra, -1);
  EXPECT_EQ(stderr_of([&] { extra = mopen_memfile(thumb, 10, 0); }), "");
  EXPECT_EQ(extra, -1);
  mclose(2);
  EXPECT_EQ(mopen(p.c_str(), 0x8000), 2);

  EXPECT_EQ(stderr_of([&] { extra = mseek(0, 65535, SEEK_SET); }),
            "Internal Error: Attempt to seek past end of memfile (SEEK_SET 65535)\n");
  EXPECT_EQ(extra, -1);
  EXPECT_EQ(mtell(0), 4);
  // The table must be emptied first: when it is full, mopen_memfile returns -1 silently and the
  // messages expected next would not appear.
  for (int i = 0; i < MFILE_SLOTS; i++) mclose(i);
  EXPECT_EQ(stderr_of([&] { extra = mopen_memfile(nullptr, 10, 0); }),
            "Internal Error: Invalid params passed to mfopen_memfile(00,10, 0)\n"
            "Error: can't open file in mopen_memfile\n");
  EXPECT_EQ(extra, -1);
}

TEST(Descriptors, InvalidDescriptors) {
  char b[4];
  // A number outside the table and a free slot inside it get the same treatment, a message naming
  // the call and -1 where there is a result.
  for (int fd : {5, -1, 3}) {  // slot 3 is free here
    SCOPED_TRACE(fd);
    std::string n = std::to_string(fd);
    int64_t r = 0;
    EXPECT_EQ(stderr_of([&] { r = mread(fd, b, 4); }), "mread called with invalid fd (" + n + ")\n");
    EXPECT_EQ(r, -1);
    EXPECT_EQ(stderr_of([&] { r = mwrite(fd, b, 4); }), "mwrite called with invalid fd (" + n + ")\n");
    EXPECT_EQ(r, -1);
    EXPECT_EQ(stderr_of([&] { r = mseek(fd, 0, 0); }), "mseek called with invalid fd (" + n + ")\n");
    EXPECT_EQ(r, -1);
    EXPECT_EQ(stderr_of([&] { r = mtell(fd); }), "mtell called with invalid fd (" + n + ")\n");
    EXPECT_EQ(r, -1);
    EXPECT_EQ(stderr_of([&] { mclose(fd); }), "mclose called with invalid fd (" + n + ")\n");
  }
  SettingsGuard settings;
  // With no_errors set, the invalid close prints nothing.
  exif_settings->no_errors = 1;
  EXPECT_EQ(stderr_of([&] { mclose(7); }), "");
}

TEST(Revision, MemFile) { EXPECT_STREQ(memfile_revision(), "1.7"); }

}  // namespace
