#include "backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <semaphore.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/sdl/sdl_images.h"
#include "backend/sdl/sdl_keys.h"
#include "gdi/code_page.h"
#include "gdi/colour.h"
#include "gdi/virtual_screen.h"
#include "user/cursors.h"
#include "user/drop.h"
#include "user/host_requests.h"
#include "user/icons.h"
#include "user/internal_timers.h"
#include "user/user_state.h"

namespace w16::detail {

namespace {

constexpr Uint32 kFrameInterval = 16;  // at most one presentation per display refresh while busy
// While a loop holds the mouse its repeats (scroll-bar repeats every 50 ms)
// must come round without input.
constexpr int kCaptureWait = 20;

// W16_SCALE: 1 to 4, else 0 (the host's pixel ratio decides).
int ForcedScale() {
  const char* v = std::getenv("W16_SCALE");
  if (!v) return 0;
  int s = std::atoi(v);
  return (s >= 1 && s <= 4) ? s : 0;
}

// A caption in the program's code page as UTF-8 for the host.
std::string ToUtf8(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    char32_t c = CodePageToUnicode(b);
    if (!c) continue;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Writes the host window's pixels as a 24-bit BMP (W16_SCREENSHOT, for tests
// of the real display).
void WriteBmp(const std::string& path, int width, int height, const std::vector<Uint32>& argb) {
  std::string tmp = path + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return;
  int rowBytes = (width * 3 + 3) & ~3;
  auto put32 = [f](Uint32 v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto put16 = [f](Uint32 v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::fwrite("BM", 1, 2, f);
  put32(static_cast<Uint32>(54 + rowBytes * height));
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<Uint32>(width));
  put32(static_cast<Uint32>(height));
  put16(1);
  put16(24);
  for (int i = 0; i < 6; ++i) put32(0);
  std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes), 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      Uint32 p = argb[static_cast<std::size_t>(y) * width + x];
      row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(p);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(p >> 16);
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  std::fclose(f);
  std::rename(tmp.c_str(), path.c_str());
}

// ALSA reports a missing sound device on standard error through its own
// error handler; without a device sound simply stays off, so its reports are
// dropped. SDL loads ALSA itself, so it is reached the same way (the handle
// stays open, keeping the handler in place while SDL uses the library).
void DropAlsaReport(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* /*format*/,
                    ...) {}

void QuietAlsa() {
  static void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  using SetHandler = int (*)(decltype(&DropAlsaReport));
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&DropAlsaReport);
}

// The ways the program is told to end at once: a signal (a user's Ctrl+C, a
// closed terminal, the desktop's or a supervisor's terminate) and the loss of
// the display. Both are only noted here; the backend ends the session from
// its own calls, which every loop makes.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t endSignal = 0;
bool displayLost = false;  // set by Xlib's handler on the program's own thread
// Posted by the signal handler (sem_post is safe there, SDL's queue is not):
// a thread of the backend then wakes the event wait.
sem_t endSignalled;

void NoteEndSignal(int signal) {
  endSignal = signal;
  sem_post(&endSignalled);
}

// Wakes the event wait with an event of no meaning: the backend then looks
// at what it was told.
void WakeTheWait() {
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

// Xlib calls this when the connection breaks; its own handler would end the
// process from inside the X call, whose exit handlers then hang on the dead
// connection. A wait for events would go on, finding the dead connection
// ready over and over: it is woken.
int NoteDisplayLost(Display*) {
  if (!displayLost) std::fputs("The connection to the display was lost.\n", stderr);
  displayLost = true;
  WakeTheWait();
  return 0;
}
void KeepRunningAfterDisplayLost(Display*, void*) {}

class SdlBackend : public Backend {
 public:
  SdlBackend(SDL_Window* window, SDL_Renderer* renderer, bool fixedSize)
      : window_(window), renderer_(renderer), fixedSize_(fixedSize), start_(SDL_GetTicks()) {
    if (const char* shot = std::getenv("W16_SCREENSHOT")) screenshot_ = shot;
    CatchEnds();
    OpenAudio();
    FitScreen();
  }
  ~SdlBackend() override {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &previousActions_[i], nullptr);
    stopWaker_ = true;
    sem_post(&endSignalled);
    waker_.join();
    sem_destroy(&endSignalled);
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (displayLost) {
      // Every video call would wait on the dead connection: only audio is closed.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    if (x11_) XSetIOErrorHandler(previousIoHandler_);
    for (SDL_Cursor* c : cursors_) {
      if (c) SDL_FreeCursor(c);
    }
    if (programCursor_) SDL_FreeCursor(programCursor_);
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  DWORD Now() override { return SDL_GetTicks() - start_; }

  void CollectInput() override {
    if (EndIfTold()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    FollowCapture();
    if (EndIfTold()) return;
    // A loop that draws and only asks the queue about input (a path played
    // until a key comes) takes no message, and its frames still appear.
    if (PresentDue()) Present();
  }

  // The callers present before they wait. With nothing to come round the
  // wait lasts until host input, a signal or the display's end.
  void WaitForInput(const char*) override {
    if (EndIfTold()) return;
    SDL_Event e;
    int timeout = -1;
    if (!IsNull(GetCapture())) {
      timeout = kCaptureWait;
    } else if (std::optional<DWORD> due = NextTimerDue()) {
      timeout = std::max(0, static_cast<int>(static_cast<std::int32_t>(*due - Now())));
    }
    if (SDL_WaitEventTimeout(&e, timeout)) Handle(e);
    CollectInput();
  }

  void MessageTaken() override {
    // The program keeps the queue busy (tracking): its frames still appear.
    if (PresentDue()) CollectInput();
  }

  bool PresentDue() const { return !displayLost && SDL_GetTicks() - lastPresent_ >= kFrameInterval; }

  // Shows the screen when it changed since it was last shown, or when the
  // host lost the window's contents; only the changed rows are converted.
  void Present() override {
    if (displayLost) return;
    lastPresent_ = SDL_GetTicks();
    ShowFrameTitleAndIcon();
    Surface& s = Screen().Pixels();
    int w = s.Width(), h = s.Height();
    if (!texture_ || textureW_ != w || textureH_ != h) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
      textureW_ = w;
      textureH_ = h;
      shown_.clear();
      if (!texture_) return;
    }
    std::optional<Rows> changed = ChangedRows(s);
    if (exposed_) changed = Rows{0, h};
    if (!changed) return;
    exposed_ = false;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Rect rows{0, changed->first, w, changed->end - changed->first};
    if (SDL_LockTexture(texture_, &rows, &pixels, &pitch) != 0) {
      shown_.clear();  // shown whole the next time
      return;
    }
    for (int y = changed->first; y < changed->end; ++y) {
      auto* out = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(pixels) +
                                            static_cast<std::size_t>(y - changed->first) * pitch);
      if (s.Format() == PixelFormat::Rgb32) {
        std::memcpy(out, s.Row(y), static_cast<std::size_t>(w) * 4);  // blue, green, red, 0 is 0x00RRGGBB
        continue;
      }
      for (int x = 0; x < w; ++x) {
        COLORREF c = ValueToRgb(s.Format(), s.Get(x, y), Screen().Palette());
        out[x] = (static_cast<Uint32>(GetRValue(c)) << 16) | (static_cast<Uint32>(GetGValue(c)) << 8) | GetBValue(c);
      }
    }
    SDL_UnlockTexture(texture_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Nearest-neighbour at the integer scale; what is left over stays black.
    SDL_Rect dst{0, 0, w * scale_, h * scale_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    if (!screenshot_.empty()) SaveScreenshot();
    SDL_RenderPresent(renderer_);
  }

  void SetCursorImage(HCURSOR cursor) override {
    // System cursors take the host's matching ones, program cursors are made
    // from their images; one that cannot be made shows the arrow.
    static constexpr struct {
      WORD id;
      SDL_SystemCursor host;
    } kCursors[] = {{32512, SDL_SYSTEM_CURSOR_ARROW},    {32513, SDL_SYSTEM_CURSOR_IBEAM},
                    {32514, SDL_SYSTEM_CURSOR_WAIT},     {32515, SDL_SYSTEM_CURSOR_CROSSHAIR},
                    {32640, SDL_SYSTEM_CURSOR_SIZEALL},  {32642, SDL_SYSTEM_CURSOR_SIZENWSE},
                    {32643, SDL_SYSTEM_CURSOR_SIZENESW}, {32644, SDL_SYSTEM_CURSOR_SIZEWE},
                    {32645, SDL_SYSTEM_CURSOR_SIZENS}};
    if (displayLost) return;
    if (IsNull(cursor)) {
      SDL_ShowCursor(SDL_DISABLE);
      shownCursor_ = HCURSOR{};
      return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    if (cursor == shownCursor_) return;  // set again on every move over a pane
    shownCursor_ = cursor;
    SDL_Cursor* previous = programCursor_;
    programCursor_ = nullptr;
    const CursorRecord* record = FindCursor(cursor);
    if (record && record->image) programCursor_ = HostCursor(*record->image, record->hotSpot, scale_);
    if (programCursor_) {
      SDL_SetCursor(programCursor_);
    } else {
      SDL_SystemCursor host = SDL_SYSTEM_CURSOR_ARROW;
      for (const auto& c : kCursors) {
        if (SystemCursor(c.id) == cursor) host = c.host;
      }
      if (!cursors_[host]) cursors_[host] = SDL_CreateSystemCursor(host);
      if (cursors_[host]) SDL_SetCursor(cursors_[host]);
    }
    if (previous) SDL_FreeCursor(previous);  // no longer shown
  }

  void Beep() override {
    if (!audio_) return;
    // About 100 ms of a soft 880 Hz square wave.
    std::vector<Sint16> tone(static_cast<std::size_t>(audioSpec_.freq / 10));
    int period = std::max(2, audioSpec_.freq / 880);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (static_cast<int>(i) % period < period / 2) ? 3000 : -3000;
    SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
    SDL_PauseAudioDevice(audio_, 0);
  }

  bool PlaySound(const WaveSound& sound, bool wait) override {
    if (!audio_) return false;
    SDL_AudioCVT cvt;
    SDL_AudioFormat from = sound.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(sound.channels), sound.rate, audioSpec_.format,
                          audioSpec_.channels, audioSpec_.freq) < 0) {
      return false;
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(sound.bytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), sound.samples, sound.bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(sound.bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    Uint32 bytes = cvt.needed ? static_cast<Uint32>(cvt.len_cvt) : sound.bytes;
    // A new sound replaces the one still playing.
    SDL_ClearQueuedAudio(audio_);
    SDL_QueueAudio(audio_, buffer.data(), bytes);
    SDL_PauseAudioDevice(audio_, 0);
    while (wait && SDL_GetQueuedAudioSize(audio_) > 0) SDL_Delay(5);
    return true;
  }

  void StopSound() override {
    if (audio_) SDL_ClearQueuedAudio(audio_);
  }

  bool DisplayLost() const override { return displayLost; }

 private:
  void CatchEnds() {
    struct sigaction action {};
    action.sa_handler = &NoteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second one ends the process at once
    sem_init(&endSignalled, 0, 0);
    waker_ = std::thread([this] {
      for (;;) {
        if (sem_wait(&endSignalled) != 0) {
          if (errno == EINTR) continue;
          return;
        }
        if (stopWaker_) return;
        WakeTheWait();
      }
    });
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &action, &previousActions_[i]);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
      x11_ = true;
      previousIoHandler_ = XSetIOErrorHandler(&NoteDisplayLost);
      XSetIOErrorExitHandler(info.info.x11.display, &KeepRunningAfterDisplayLost, nullptr);
    }
  }

  // The rows [first, end) that differ from the screen last shown (all of
  // them after a change of size, format or colours), which is then the
  // screen as it is; nothing when none does.
  struct Rows {
    int first, end;
  };
  std::optional<Rows> ChangedRows(const Surface& s) {
    const SystemPalette& palette = Screen().Palette();
    const auto stride = static_cast<std::size_t>(s.RowStride());
    std::optional<Rows> changed;
    if (shown_.size() != s.SizeBytes() || shownFormat_ != s.Format() || shownColours_ != palette.colours) {
      changed = Rows{0, s.Height()};
    } else {
      for (int y = 0; y < s.Height(); ++y) {
        if (std::memcmp(s.Row(y), &shown_[static_cast<std::size_t>(y) * stride], stride) == 0) continue;
        if (!changed) changed = Rows{y, y};
        changed->end = y + 1;
      }
    }
    if (changed) {
      shown_.assign(s.Bits(), s.Bits() + s.SizeBytes());
      shownFormat_ = s.Format();
      shownColours_ = palette.colours;
    }
    return changed;
  }

  // A signal or the lost display ends the session as a whole, once; true
  // when the display is gone (nothing more comes from it).
  bool EndIfTold() {
    if ((endSignal || displayLost) && !ended_) {
      ended_ = true;
      EndSessionNow();
    }
    return displayLost;
  }

  void OpenAudio() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &audioSpec_, 0);
  }

  // The scale and the virtual screen follow the host window's drawable size.
  void FitScreen() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    int forced = ForcedScale();
    int scale = forced ? forced : std::max(1, static_cast<int>(std::lround(ww > 0 ? double(dw) / ww : 1.0)));
    if (scale != scale_) {
      // A program cursor is made again at the new scale.
      scale_ = scale;
      HCURSOR shown = shownCursor_;
      shownCursor_ = HCURSOR{};
      if (!IsNull(shown)) SetCursorImage(shown);
    }
    if (fixedSize_) return;
    int w = std::max(kMinScreenWidth, dw / scale_), h = std::max(kMinScreenHeight, dh / scale_);
    if (w != Screen().Width() || h != Screen().Height()) {
      Screen().Resize(w, h);
      ScreenResized();
    }
  }

  void FollowCapture() {
    bool captured = !IsNull(GetCapture());
    if (captured != hostCaptured_) {
      SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
      hostCaptured_ = captured;
    }
  }

  POINT ScreenPoint(int x, int y) const {
    return {std::clamp(x / scale_, 0, Screen().Width() - 1), std::clamp(y / scale_, 0, Screen().Height() - 1)};
  }

  // The pointer now, also while the host drags files over the window.
  POINT PointerNow() const {
    int gx = 0, gy = 0, wx = 0, wy = 0, ww = 1, dw = 1, dh = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    SDL_GetWindowSize(window_, &ww, nullptr);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    int ratio = std::max(1, dw / std::max(1, ww));
    return ScreenPoint((gx - wx) * ratio, (gy - wy) * ratio);
  }

  void Mouse(InputEvent::Kind kind, int x, int y, Uint8 button) {
    InputEvent e;
    e.kind = kind;
    e.pt = ScreenPoint(x, y);
    e.button = button == SDL_BUTTON_RIGHT ? 1 : button == SDL_BUTTON_MIDDLE ? 2 : 0;
    DeliverInput(e);
  }

  void Key(const SDL_KeyboardEvent& k) {
    InputEvent e;
    e.kind = k.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.vk = VirtualKey(k.keysym);
    e.scan = static_cast<WORD>(k.keysym.scancode & 0xFF);
    if (k.type == SDL_KEYDOWN) {
      // The characters of the key come as text input right after it.
      SDL_Event next;
      if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        e.chars = ToCodePage(next.text.text);
      }
    }
    if (e.vk || !e.chars.empty()) DeliverInput(e);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: RunSessionEnd(); break;
      case SDL_MOUSEMOTION: Mouse(InputEvent::Kind::MouseMove, e.motion.x, e.motion.y, 0); break;
      case SDL_MOUSEBUTTONDOWN: Mouse(InputEvent::Kind::ButtonDown, e.button.x, e.button.y, e.button.button); break;
      case SDL_MOUSEBUTTONUP: Mouse(InputEvent::Kind::ButtonUp, e.button.x, e.button.y, e.button.button); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: Key(e.key); break;
      case SDL_TEXTINPUT: {
        // Text without a key (an input method): characters with no key code.
        InputEvent k;
        k.kind = InputEvent::Kind::KeyDown;
        k.chars = ToCodePage(e.text.text);
        if (!k.chars.empty()) DeliverInput(k);
        break;
      }
      case SDL_DROPBEGIN: dropped_.clear(); break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          dropped_.emplace_back(e.drop.file);  // native bytes, passed through
          SDL_free(e.drop.file);
        }
        break;
      case SDL_DROPCOMPLETE:
        // One group of files is one WM_DROPFILES, at the pointer.
        DeliverDrop(dropped_, PointerNow());
        dropped_.clear();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: DeliverAppActivation(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: DeliverAppActivation(false); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: FitScreen(); break;
          case SDL_WINDOWEVENT_CLOSE: DeliverCloseRequest(); break;
          case SDL_WINDOWEVENT_EXPOSED:
            exposed_ = true;
            Present();
            break;
          default: break;
        }
        break;
      default: break;
    }
  }

  // The host window's title shows the caption of the top-most visible frame,
  // its icon the frame class's icon.
  void ShowFrameTitleAndIcon() {
    std::string title;
    HICON icon{};
    if (Window* w = LiveWindow(TopDocumentFrame())) {
      title = ToUtf8(w->text);
      if (w->cls) icon = w->cls->icon;
    }
    if (title != title_) {
      title_ = title;
      SDL_SetWindowTitle(window_, title.c_str());
    }
    const IconImage* image = FindIconImage(icon);
    if (image && icon != icon_) {
      icon_ = icon;
      if (SDL_Surface* surface = HostIconSurface(*image, 1)) {  // the desktop sizes window icons itself
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
      }
    }
  }

  void SaveScreenshot() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), w * 4) == 0) {
      WriteBmp(screenshot_, w, h, pixels);
    }
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  bool fixedSize_;
  int scale_ = 1;
  Uint32 start_;
  Uint32 lastPresent_ = 0;
  bool hostCaptured_ = false;
  std::string title_ = "\x01";  // differs from every caption at first
  std::string screenshot_;
  std::vector<std::string> dropped_;
  SDL_AudioDeviceID audio_ = 0;
  SDL_AudioSpec audioSpec_{};
  SDL_Cursor* cursors_[SDL_NUM_SYSTEM_CURSORS] = {};
  SDL_Cursor* programCursor_ = nullptr;  // made for the program cursor shown
  HCURSOR shownCursor_{};
  HICON icon_{};
  struct sigaction previousActions_[std::size(kEndSignals)] = {};
  bool x11_ = false;
  XIOErrorHandler previousIoHandler_ = nullptr;
  bool ended_ = false;
  // The screen as last shown, to present only what changed.
  std::vector<std::uint8_t> shown_;
  PixelFormat shownFormat_{};
  decltype(SystemPalette::colours) shownColours_{};
  bool exposed_ = false;
  std::atomic<bool> stopWaker_{false};
  std::thread waker_;  // wakes the event wait when an end signal came
};

}  // namespace

bool InstallSdlBackend(std::string* why) {
  // The host close button is the frame's close box, never a quit by itself.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The backend catches the end signals itself (SDL would make them a quit
  // request, which the program may refuse).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *why = SDL_GetError();
    SDL_Quit();
    return false;
  }
  // With no display SDL falls back to drivers that show nothing; those count
  // only when the user asked for them.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    *why = "no X11, Wayland or console display could be opened";
    SDL_Quit();
    return false;
  }
  std::string error;
  std::optional<ScreenSetting> setting;
  if (const char* v = std::getenv("W16_SCREEN")) setting = ParseScreenSetting(v, &error);
  bool fixedSize = setting && setting->width;
  int scale = ForcedScale() ? ForcedScale() : 1;
  int w = kDefaultScreenWidth, h = kDefaultScreenHeight;
  if (fixedSize) {
    w = *setting->width;
    h = *setting->height;
  } else {
    // The largest size up to 1024 x 768 that fits the display's usable area.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      w = std::max(kMinScreenWidth, std::min(w, usable.w / scale));
      h = std::max(kMinScreenHeight, std::min(h, usable.h / scale - 40));
    }
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (fixedSize ? 0u : static_cast<Uint32>(SDL_WINDOW_RESIZABLE));
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale, h * scale, flags);
  if (!window) {
    *why = SDL_GetError();
    SDL_Quit();
    return false;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    *why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return false;
  }
  SDL_StartTextInput();
  User().frameFill = true;
  InstallBackend(std::make_unique<SdlBackend>(window, renderer, fixedSize));
  return true;
}

}  // namespace w16::detail
