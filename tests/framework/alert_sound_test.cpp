// The alert sound: the program's short click as a WAVE resource, played for
// kind 0, silence for the missing second sound, the beep for every other kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/alert_sound.h"
#include "w16/resource_table.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc::testing {
namespace {

// The same handle is passed to LoadAlertSounds here; nothing is loaded from a real module, as the
// sounds come from the table the session is given.
constexpr w16::HINSTANCE kInstance{0xF800};

// The path is relative to RW_TEST_DATA, or to the working directory when that is unset. A file
// that cannot be opened gives an empty vector, so each caller checks the size before using the
// bytes.
std::vector<w16::BYTE> AlertWave() {
  const char* data = std::getenv("RW_TEST_DATA");
  const std::string path = std::string(data ? data : ".") + "/../../resources/alert.wav";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AlertSound, TheProgramsSoundIsAShortPcmWave) {
  const std::vector<w16::BYTE> wave = AlertWave();
  // 44 header bytes, 289 samples and one pad byte make 334. The RIFF size in the header is 0x146 =
  // 326, the file without its first 8 bytes, and the data size 0x121 = 289 leaves the pad out.
  ASSERT_EQ(wave.size(), 334u);
  const std::vector<w16::BYTE> header = {'R', 'I', 'F', 'F', 0x46, 0x01, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                         0x10, 0, 0, 0, 1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0,
                                         1, 0, 8, 0, 'd', 'a', 't', 'a', 0x21, 0x01, 0, 0};
  EXPECT_EQ(std::vector<w16::BYTE>(wave.begin(), wave.begin() + 44), header);
  EXPECT_EQ(wave.back(), 0);  // the pad byte after 289 samples
}

TEST(AlertSound, KindZeroPlaysTheSoundKindTwoIsSilentOthersBeep) {
  const std::vector<w16::BYTE> wave = AlertWave();
  ASSERT_FALSE(wave.empty());
  // The entry points into wave and the table into entries, so both are declared before the session
  // and outlive it.
  const w16::ResourceEntry entries[] = {
      {"snd", w16::MAKEINTRESOURCE(128), wave.data(), static_cast<w16::DWORD>(wave.size())}};
  const w16::ResourceTable table{entries, 1};
  w16::testing::SessionOptions options;
  options.resources = &table;
  w16::testing::Session session(options);
  EXPECT_EQ(LoadAlertSounds(kInstance), 0);
  PlayAlertSound(kAlertProgram);
  const auto played = w16::testing::PlayedSounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].rate, 11025);
  EXPECT_EQ(played[0].bits, 8);
  EXPECT_EQ(played[0].channels, 1);
  EXPECT_FALSE(played[0].waited);
  PlayAlertSound(kAlertSecond);
  // Still one sound and no beep: the second kind does not fall through to the beep.
  EXPECT_EQ(w16::testing::PlayedSounds().size(), 1u);
  EXPECT_EQ(w16::testing::Beeps(), 0);
  PlayAlertSound(kAlertBeep);
  PlayAlertSound(7);
  EXPECT_EQ(w16::testing::Beeps(), 2);
  FreeAlertSounds();
  PlayAlertSound(kAlertProgram);  // freed: silent
  EXPECT_EQ(w16::testing::PlayedSounds().size(), 1u);
}

}  // namespace
}  // namespace qc::testing
