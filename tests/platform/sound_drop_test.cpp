// Sounds from memory (sndPlaySound) and files dropped on the program's
// windows (WM_DROPFILES and the drop calls).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "w16/mmsystem.h"
#include "w16/shell.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace w16 {
namespace {

// A RIFF WAVE file: PCM of the given format with `samples` sample frames.
std::vector<BYTE> Wave(int channels, int rate, int bits, int samples, WORD formatTag = 1) {
  // Wave(1, 11025, 8, 289) gives 289 * 1 * 8 / 8 = 289 data bytes. RIFF chunks take an even number
  // of bytes, so an odd length like this one needs a pad byte, which the data & 1 terms below add.
  DWORD data = static_cast<DWORD>(samples * channels * bits / 8);
  std::vector<BYTE> f;
  auto put = [&f](const void* p, std::size_t n) { f.insert(f.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n); };
  // The value is copied as it lies in memory, so the header fields come out in RIFF's
  // little-endian order on a little-endian host.
  auto u32 = [&](DWORD v) { put(&v, 4); };
  auto u16 = [&](WORD v) { put(&v, 2); };
  put("RIFF", 4);
  // The RIFF size counts what follows its own 8 bytes: 4 for "WAVE", 24 for the format chunk, 8
  // for the data header, then the padded data. With 289 data bytes it is 36 + 289 + 1 = 326, in a
  // file of 334 bytes.
  u32(36 + data + (data & 1));
  put("WAVE", 4);
  put("fmt ", 4);
  u32(16);
  u16(formatTag);
  u16(static_cast<WORD>(channels));
  u32(static_cast<DWORD>(rate));
  u32(static_cast<DWORD>(rate * channels * bits / 8));
  u16(static_cast<WORD>(channels * bits / 8));
  u16(static_cast<WORD>(bits));
  put("data", 4);
  u32(data);
  // 0x80 is the midpoint of unsigned 8-bit PCM. The pad byte is added here but is not counted in
  // the data chunk's own length.
  f.resize(f.size() + data + (data & 1), 0x80);
  return f;
}

TEST(SoundTest, WaveFilesInMemoryPlayOnlyWithADevice) {
  std::vector<BYTE> alert = Wave(1, 11025, 8, 289);
  {
    // The inner block ends this session before the next one starts. The later count of two shows
    // that the play recorded here is not carried over.
    testing::Session session;
    EXPECT_FALSE(sndPlaySound(alert.data(), SND_ASYNC | SND_MEMORY)) << "no audio device: silence";
    ASSERT_EQ(testing::PlayedSounds().size(), 1u) << "recorded all the same";
    EXPECT_EQ(testing::Beeps(), 0) << "no fallback beep";
  }
  testing::SessionOptions options;
  options.audioDevice = true;
  testing::Session session(options);
  EXPECT_TRUE(sndPlaySound(alert.data(), SND_ASYNC | SND_MEMORY));
  std::vector<BYTE> stereo = Wave(2, 44100, 16, 10);
  EXPECT_TRUE(sndPlaySound(stereo.data(), SND_MEMORY));
  std::vector<testing::PlayedSound> played = testing::PlayedSounds();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].rate, 11025);
  EXPECT_FALSE(played[0].waited);
  EXPECT_EQ(played[1].bits, 16);
  // SND_SYNC is zero, so a call without SND_ASYNC waits for the sound.
  EXPECT_TRUE(played[1].waited) << "SND_SYNC";
  EXPECT_NE(played[0].digest, played[1].digest);

  // What cannot be read plays nothing.
  struct Bad {
    const char* what;
    std::vector<BYTE> file;
  };
  std::vector<Bad> bad = {{"not PCM", Wave(1, 8000, 8, 4, 2)},
                          {"24-bit samples", Wave(1, 8000, 24, 4)},
                          {"three channels", Wave(3, 8000, 8, 4)}};
  std::vector<BYTE> longData = Wave(1, 8000, 8, 4);
  // Byte 40 is the low byte of the data length: 12 bytes of RIFF header, 24 of format chunk and 4
  // of "data" come before it. The length goes from 4 to 255 while 4 bytes follow.
  longData[40] = 0xFF;  // a data chunk longer than the file
  bad.push_back({"a chunk beyond the file", longData});
  // A copy of the file that played above, so the changed tag alone explains the refusal.
  std::vector<BYTE> notRiff = alert;
  std::memcpy(notRiff.data(), "RIFX", 4);
  bad.push_back({"not RIFF", notRiff});
  for (const Bad& b : bad) EXPECT_FALSE(sndPlaySound(b.file.data(), SND_ASYNC | SND_MEMORY)) << b.what;
  EXPECT_FALSE(sndPlaySound("SystemAsterisk", SND_ASYNC)) << "sound names are not played";
  // Refused sounds leave no record, unlike a readable sound in a session without a device.
  EXPECT_EQ(testing::PlayedSounds().size(), 2u);
  // A null sound asks for silence. It succeeds, and is counted as a stop and not as a played
  // sound.
  EXPECT_TRUE(sndPlaySound(nullptr, 0));
  EXPECT_EQ(testing::SoundStops(), 1);
}

// DropProc reports through these two variables. It appends paths, so a test clears the list before
// a drop it wants to check alone.
std::vector<std::string> dropped;
HWND droppedOn{};

LRESULT DropProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DROPFILES) {
    HDROP drop{w};
    droppedOn = h;
    UINT n = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      // With a null buffer the call returns the length without the terminator. The string has its
      // own zero byte after its last character, so passing size() + 1 gives room for the
      // terminator.
      std::string path(DragQueryFile(drop, i, nullptr, 0), '\0');
      DragQueryFile(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
      dropped.push_back(path);
    }
    char small[4];
    EXPECT_EQ(DragQueryFile(drop, 0, small, sizeof small), 3u) << "truncated to the buffer";
    EXPECT_EQ(DragQueryFile(drop, n, small, sizeof small), 0u) << "no such file";
    // The paths must be read before this call, because the handle answers zero files afterwards.
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 0u) << "finished";
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

TEST(DropTest, FilesGoToTheAcceptingWindowUnderThePointer) {
  testing::Session session;
  dropped.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = &DropProc;
  wc.lpszClassName = "DropFrame";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND left = CreateWindow("DropFrame", "Left", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, HWND{}, HMENU{},
                           HINSTANCE{}, nullptr);
  HWND right = CreateWindow("DropFrame", "Right", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 300, 300, HWND{},
                            HMENU{}, HINSTANCE{}, nullptr);
  DragAcceptFiles(left, TRUE);
  DragAcceptFiles(right, TRUE);
  std::vector<std::string> paths = {"/home/user/r\xc3\xa4ume.crv", "/tmp/b c.crv"};
  // The point lies inside the right window, which covers x 320 to 620, and outside the left one,
  // which ends at 300.
  testing::DropFiles(paths, 400, 100);
  testing::Pump();
  EXPECT_EQ(droppedOn, right);
  EXPECT_EQ(dropped, paths) << "in drop order, bytes unchanged";

  // Over no accepting window: the active one.
  SetActiveWindow(left);
  dropped.clear();
  // x 630 is past the right window's edge at 620 and y 400 is below both windows, so the pointer
  // picks neither.
  testing::DropFiles({"/x.crv"}, 630, 400);
  testing::Pump();
  EXPECT_EQ(droppedOn, left);

  // Refused while a modal window disables the frame; not offered to a window
  // that does not accept files.
  dropped.clear();
  EnableWindow(right, FALSE);
  // The count is taken as a baseline, since the two drops that follow must add exactly one beep
  // between them.
  int beeps = testing::Beeps();
  testing::DropFiles({"/y.crv"}, 400, 100);
  DragAcceptFiles(left, FALSE);
  testing::DropFiles({"/z.crv"}, 100, 100);
  testing::Pump();
  EXPECT_TRUE(dropped.empty());
  EXPECT_EQ(testing::Beeps(), beeps + 1);
}

}  // namespace
}  // namespace w16
