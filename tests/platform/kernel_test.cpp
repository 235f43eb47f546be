// KERNEL services: the Windows directory, profile strings, global memory,
// the module file name and the task.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../../platform/src/backend/headless.h"
#include "../../platform/src/kernel/profile.h"
#include "w16/kernel.h"
#include "w16/resource_table.h"
#include "w16/toolhelp.h"
#include "w16test/session.h"

namespace w16 {
namespace {

namespace fs = std::filesystem;

// Checks the kernel layer against small, controlled inputs: a temporary Windows directory holding
// its own profile file, global memory blocks, a one-entry resource table, and the running test
// program itself. The profile tests redirect the directory and file name first, then write raw
// bytes, call the profile functions and compare the results or the bytes left on disk. That
// redirection is process-wide state, so it is undone after each test. Ending the program is tested
// in a child process, where a backend reports its own destruction.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the tests of this fixture apart, and the seed separates runs whose
    // seeds differ, so one does not read another's test.ini.
    dir_ = fs::temp_directory_path() / ("w16-profile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    detail::SetWindowsDirectoryOverride(dir_.string());
    SetProfileFileName("test.ini");
  }
  void TearDown() override {
    detail::SetWindowsDirectoryOverride("");
    detail::ResetProfileFileName();
    fs::remove_all(dir_);
  }
  // Binary mode keeps the line endings exactly as given, which matters because the tests mix \n
  // and \r\n and compare whole files. The temporary stream closes at the end of the statement, so
  // the text is on disk before the next call reads it.
  void WriteFile(const std::string& text) { std::ofstream(dir_ / "test.ini", std::ios::binary) << text; }
  std::string ReadFile() {
    std::ifstream in(dir_ / "test.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(ProfileTest, WindowsDirectoryAnswersItsLengthOrTheSizeNeeded) {
  std::string expected = dir_.string();
  char buf[512];
  EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), expected.size());
  EXPECT_EQ(std::string(buf), expected);
  buf[0] = 'x';
  // A size equal to the length leaves no room for the terminating zero. For a path of 40
  // characters, passing 40 must answer 41, the size that would do, while passing 512 answers 40.
  EXPECT_EQ(GetWindowsDirectory(buf, static_cast<UINT>(expected.size())), expected.size() + 1);
  EXPECT_EQ(buf[0], 'x') << "nothing copied";

  detail::SetWindowsDirectoryOverride("");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string saved = xdg ? xdg : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // These variables belong to the whole process, so their values are copied into strings
  // beforehand: setenv may invalidate the pointers getenv returned.
  setenv("XDG_CONFIG_HOME", "/tmp/config-home/", 1);
  GetWindowsDirectory(buf, sizeof buf);
  EXPECT_STREQ(buf, "/tmp/config-home") << "no trailing slash";
  setenv("XDG_CONFIG_HOME", "", 1);
  setenv("HOME", "/home/someone", 1);
  GetWindowsDirectory(buf, sizeof buf);
  EXPECT_STREQ(buf, "/home/someone/.config");
  setenv("HOME", savedHome.c_str(), 1);
  if (xdg) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ProfileTest, ReadingFindsKeysCaseInsensitivelyAndTrimsValues) {
  // The text mixes both line endings, blanks around keys and values, and the same key in two
  // sections, so a lookup that ignored the section would give Flash the wrong value.
  WriteFile("; comment\n[Quarle Corvanthium Brannic Edition]\r\nFlash =  -12xyz  \nName=  two words \n[other]\nFlash=5\n");
  char buf[32];
  const char* section = "quarle corvanthium brannic edition";
  EXPECT_EQ(GetProfileString(section, "NAME", "d", buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "two words");
  EXPECT_EQ(GetProfileString(section, "name", "d", buf, 4), 3) << "truncated to size - 1";
  EXPECT_STREQ(buf, "two");
  // The default is trimmed just as a stored value is: the 11 characters passed in come back as 8.
  EXPECT_EQ(GetProfileString(section, "missing", "  fallback ", buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "fallback");
  // Parsing stops at the first character that is not a digit, so "-12xyz" gives -12. A key that
  // exists without digits gives 0, and the caller's default is used just for a missing key or
  // section.
  EXPECT_EQ(GetProfileInt(section, "Flash", -1), -12);
  EXPECT_EQ(GetProfileInt("other", "flash", -1), 5);
  EXPECT_EQ(GetProfileInt(section, "Name", -1), 0) << "no digits";
  EXPECT_EQ(GetProfileInt(section, "absent", -1), -1);
  EXPECT_EQ(GetProfileInt("no such section", "Flash", 7), 7);
}

TEST_F(ProfileTest, TheDefaultPrinterIsAlwaysKnown) {
  char buf[64];
  // No test.ini exists yet, so this answer is built in and wins over the caller's default. Once
  // the file has a device key, the file's value counts, even with nothing after the equals sign.
  GetProfileString("windows", "device", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "PDF File,PDF,FILE:");
  WriteFile("[windows]\ndevice=\n");
  EXPECT_EQ(GetProfileString("windows", "device", "x", buf, sizeof buf), 0) << "an empty value means no printer";
}

TEST_F(ProfileTest, WritingKeepsEverythingElse) {
  WriteFile("; keep me\n[a]\nx=1\ny=2\n\n[b]\nz=3\n");
  EXPECT_TRUE(WriteProfileString("A", "Y", "new"));
  EXPECT_TRUE(WriteProfileString("a", "w", "added"));
  EXPECT_TRUE(WriteProfileString("b", "z", nullptr));
  EXPECT_TRUE(WriteProfileString("c", "k", "v"));
  // Names match without regard to case, but the section header keeps its old spelling while the
  // replaced key line takes the new one. The added key goes before the blank line that ends its
  // section, and a null value removes the key but leaves the [b] header.
  EXPECT_EQ(ReadFile(), "; keep me\n[a]\nx=1\nY=new\nw=added\n\n[b]\n[c]\nk=v\n");
  fs::remove(dir_ / "test.ini");
  // The file was just removed, so this write has to create it. The two high bytes are not valid
  // UTF-8 and must come back unchanged, without any conversion.
  EXPECT_TRUE(WriteProfileString("s", "k", "bytes \x8f\xe9"));
  char buf[16];
  GetProfileString("s", "k", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "bytes \x8f\xe9");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1) << "no temporary file left behind";
}

TEST(GlobalMemoryTest, BlocksKeepTheirAddressAndLockCount) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  ASSERT_FALSE(IsNull(h));
  EXPECT_EQ(GlobalSize(h), 100u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[99], 0);
  EXPECT_EQ(GlobalLock(h), p) << "the address never moves";
  // Two locks are held here. The first unlock leaves one and answers TRUE; the second brings the
  // count to zero and answers FALSE, which is not a failure.
  EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
  EXPECT_FALSE(GlobalUnlock(h));
  GlobalLock(h);
  EXPECT_TRUE(IsNull(GlobalFree(h))) << "a locked block is freed too";
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  // GlobalFree answers a null handle on success and the handle itself on failure, the reverse of
  // what a reader may expect.
  EXPECT_EQ(GlobalFree(h), h) << "a stale handle fails";
  EXPECT_EQ(GlobalLock(HGLOBAL{}), nullptr);
}

TEST(ResourceTest, CustomResourcesAreFoundLoadedAndFreed) {
  static const BYTE kWave[] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  static const ResourceEntry kEntries[] = {{"snd", MAKEINTRESOURCE(128), kWave, sizeof kWave}};
  static const ResourceTable kTable{kEntries, 1};
  testing::SessionOptions options;
  options.resources = &kTable;
  testing::Session session(options);
  HINSTANCE program{0xF800};
  HRSRC found = FindResource(program, MAKEINTRESOURCE(128), "SND");
  ASSERT_FALSE(IsNull(found)) << "type names compare case-insensitively";
  EXPECT_EQ(FindResource(program, MAKEINTRESOURCE(128), "snd"), found);
  EXPECT_TRUE(IsNull(FindResource(program, MAKEINTRESOURCE(129), "snd"))) << "the absent sound";
  EXPECT_EQ(SizeofResource(program, found), sizeof kWave);
  HGLOBAL loaded = LoadResource(program, found);
  ASSERT_FALSE(IsNull(loaded));
  const void* bytes = LockResource(loaded);
  // The lock gives the address of the table's own array, not of a copy, so the array must outlive
  // every use of the pointer. That is why it is static.
  EXPECT_EQ(bytes, kWave) << "the resource's bytes unchanged";
  EXPECT_EQ(GlobalSize(loaded), sizeof kWave);
  EXPECT_FALSE(GlobalUnlock(loaded)) << "GlobalUnlock unlocks a resource";
  EXPECT_EQ(GlobalLock(HGLOBAL{HandleWord(found)}), nullptr) << "an HRSRC is not a block";
  // FreeResource answers FALSE on success and TRUE on failure, so the second call, on a handle
  // already freed, is the one that gives TRUE.
  EXPECT_FALSE(FreeResource(loaded));
  EXPECT_EQ(LockResource(loaded), nullptr);
  EXPECT_TRUE(FreeResource(loaded)) << "freed twice";
  EXPECT_TRUE(IsNull(LoadResource(program, HRSRC{})));
}

TEST(ProcessTest, ModuleFileNameAndTask) {
  char buf[4096];
  int n = GetModuleFileName(HINSTANCE{}, buf, sizeof buf);
  ASSERT_GT(n, 0);
  EXPECT_EQ(buf[0], '/');
  // This is the name of the test executable, so renaming the program means changing this line as
  // well.
  EXPECT_EQ(fs::path(buf).filename(), "platform_tests");
  char small[5];
  // Five bytes hold four characters and the terminating zero; the answer counts the characters
  // alone.
  EXPECT_EQ(GetModuleFileName(HINSTANCE{}, small, sizeof small), 4);
  EXPECT_EQ(std::string(small), std::string(buf, 4));
  EXPECT_FALSE(IsNull(GetCurrentTask()));
  EXPECT_TRUE(NotifyRegister(GetCurrentTask(), [](WORD, DWORD) -> BOOL { return 0; }, NF_NORMAL));
  EXPECT_TRUE(NotifyUnRegister(GetCurrentTask()));
  auto proc = MakeProcInstance(&GetCurrentTask, HINSTANCE{});
  // The procedure comes back unchanged, with no thunk made for the instance.
  EXPECT_EQ(proc, &GetCurrentTask);
}

// A backend that says when it is closed: TerminateApp must close the host
// window and audio before the process ends.
class ClosingBackend : public detail::HeadlessBackend {
 public:
  // Written to stderr because that is the stream a gtest death test matches its pattern against.
  ~ClosingBackend() override { std::fputs("backend closed\n", stderr); }
};

TEST(ProcessDeathTest, TerminateAppShutsTheBackendDownAndExitsWithStatusOne) {
  // The statement runs in a child process, so neither the installed backend nor the exit touches
  // the other tests. Both conditions are needed: the exit status alone would not show that the
  // backend was destroyed first.
  EXPECT_EXIT(
      {
        detail::InstallBackend(std::make_unique<ClosingBackend>());
        TerminateApp(GetCurrentTask(), NO_UAE_BOX);
      },
      ::testing::ExitedWithCode(1), "backend closed");
}

}  // namespace
}  // namespace w16
