/*
 * Turns host keys into Win16 virtual keys and UTF-8 text into code-page bytes. A key goes first
 * through runs of consecutive symbols, then through two constant tables, with its physical
 * position as the last resort. Text is decoded one character at a time, and each character is
 * looked up by searching the code page's bytes. The two conversions are independent and keep no
 * state between calls.
 */
#include "backend/sdl/sdl_keys.h"

#include "gdi/code_page.h"
#include "w16/user.h"

namespace w16::detail {

namespace {

// The US-layout OEM keys: their symbols and their positions.
struct OemKey {
  SDL_Keycode symbol;
  SDL_Scancode position;
  WORD vk;
};
constexpr OemKey kOemKeys[] = {
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},  {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, VK_OEM_COMMA},      {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},   {SDLK_SLASH, SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VK_OEM_3},      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, VK_OEM_5},  {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

struct NamedKey {
  SDL_Keycode symbol;
  WORD vk;
};
constexpr NamedKey kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},      {SDLK_TAB, VK_TAB},          {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},     {SDLK_LSHIFT, VK_SHIFT},     {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},       {SDLK_RCTRL, VK_CONTROL},    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},           {SDLK_PAUSE, VK_PAUSE},      {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},       {SDLK_SPACE, VK_SPACE},      {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},       {SDLK_END, VK_END},          {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},           {SDLK_UP, VK_UP},            {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},           {SDLK_INSERT, VK_INSERT},    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},     {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},   {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
};

}  // namespace

WORD VirtualKey(const SDL_Keysym& key) {
  SDL_Keycode sym = key.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<WORD>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<WORD>('0' + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<WORD>(VK_F1 + (sym - SDLK_F1));
  // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 needs its own test; keypad 5 gives
  // VK_NUMPAD0 + 1 + 4.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<WORD>(VK_NUMPAD0 + 1 + (sym - SDLK_KP_1));
  if (sym == SDLK_KP_0) return VK_NUMPAD0;
  for (const NamedKey& k : kNamedKeys) {
    if (k.symbol == sym) return k.vk;
  }
  for (const OemKey& k : kOemKeys) {
    if (k.symbol == sym) return k.vk;
  }
  // Positions count only once no symbol in either table has matched. On a German layout the key at
  // the semicolon's place gives ö, which no row holds, so it becomes VK_OEM_1.
  for (const OemKey& k : kOemKeys) {
    if (k.position == key.scancode) return k.vk;
  }
  return 0;
}

std::string ToCodePage(const char* utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    // Decode one UTF-8 sequence; malformed bytes are skipped.
    char32_t c = *p;
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    ++p;
    if (extra < 0) continue;
    // Keeps the lead byte's payload: 0xC3 with one extra byte leaves 3, and a following 0xA9 makes
    // (3 << 6) | 0x29 = 0xE9.
    if (extra) c &= 0x3Fu >> extra;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      // A bad continuation byte is not consumed, so the outer loop tries it again as a lead byte.
      // The terminating zero fails this test too, which keeps a cut-off sequence from running past
      // the end.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
    }
    if (!ok) continue;
    // The search starts at 0x20, so control bytes are never produced.
    for (int b = 0x20; b < 256; ++b) {
      if (CodePageToUnicode(static_cast<unsigned char>(b)) == c) {
        out.push_back(static_cast<char>(b));
        break;
      }
    }
  }
  return out;
}

}  // namespace w16::detail
