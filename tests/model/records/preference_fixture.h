// A pinned screen (1024 x 768 at 32 bits, one device) for the preference
// tests, since the window layout and the snapshot frame read it, and hex
// byte strings for the payload goldens.
#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "framework/drawing.h"
#include "framework/screen_devices.h"
#include "w16test/session.h"

namespace qc::test {

inline w16::testing::SessionOptions PinnedScreen() {
  w16::testing::SessionOptions options;
  options.width = 1024;
  options.height = 768;
  return options;
}

class PreferenceTest : public ::testing::Test {
 protected:
  PreferenceTest() : session(PinnedScreen()) {
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
  }
  ~PreferenceTest() override {
    DestroyScreenDevices();
    ShutdownDrawingLayer();
  }

  w16::testing::Session session;
};

// "00 3F 'text'": hex bytes, and quoted characters taken as they stand.
inline std::string Hex(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      const std::size_t end = text.find('\'', i + 1);
      bytes += text.substr(i + 1, end - i - 1);
      i = end;
    } else if (std::isxdigit(static_cast<unsigned char>(text[i]))) {
      bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
      ++i;
    }
  }
  return bytes;
}

// The bytes as "00 3F ...", for readable failures.
inline std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char c : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

}  // namespace qc::test
