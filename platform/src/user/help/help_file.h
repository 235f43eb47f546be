// The help engine's file: a small text format of topics, each with a title,
// keywords and paragraphs of body text, read from disk by WinHelp.
//
//   W16HELP 1                 the first line: the signature and the version
//   # a note                  a comment line, anywhere; ignored
//   .topic TITLE              starts a topic (1 to kMaxTitleBytes bytes)
//   .keys WORD; WORDS; ...    keywords of the current topic, separated by ';'
//                             (each 1 to kMaxKeywordBytes bytes); may repeat
//   text                      body text of the current topic: lines run on
//                             into one paragraph, an empty line ends it, and
//                             a line starting "- " starts a bulleted one
//   ..text                    body text that starts with a '.'
//
// Lines end in LF (CR LF is taken too) and hold no other control bytes; text
// is in the layer's code page. Anything else (text before the first topic, an
// unknown directive, a field out of its bounds, a file without topics) is
// refused with the line and the reason.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace w16::detail {

inline constexpr char kHelpSignature[] = "W16HELP 1";
inline constexpr std::size_t kMaxHelpFileBytes = 256 * 1024;
inline constexpr std::size_t kMaxHelpLineBytes = 1000;
inline constexpr std::size_t kMaxTitleBytes = 80;
inline constexpr std::size_t kMaxKeywordBytes = 64;
inline constexpr std::size_t kMaxKeywordsPerTopic = 32;
inline constexpr std::size_t kMaxTopics = 256;
inline constexpr std::size_t kMaxBodyBytes = 16 * 1024;

struct HelpParagraph {
  bool bullet = false;
  std::string text;  // the lines joined by single blanks
};

struct HelpTopic {
  std::string title;
  std::vector<std::string> keywords;
  std::vector<HelpParagraph> paragraphs;
};

struct HelpFile {
  std::vector<HelpTopic> topics;  // in file order, at least one
};

// The file in those bytes, or nullopt with the reason in `reason`
// ("line 4: unknown directive").
std::optional<HelpFile> ParseHelpFile(std::string_view bytes, std::string* reason);
// The file at that path; nullopt with the system's reason ("No such file or
// directory") or the parser's.
std::optional<HelpFile> ReadHelpFile(const std::string& path, std::string* reason);

}  // namespace w16::detail
