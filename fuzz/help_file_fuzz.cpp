// The help engine's file reader on arbitrary bytes: it gives a file whose
// every field keeps to the format's bounds, or refuses the bytes with a
// reason; nothing it keeps is larger than the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "user/help/help_file.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace w16::detail;
  std::string reason;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto file = ParseHelpFile(bytes, &reason);
  if (!file) {
    Check(!reason.empty());
    return 0;
  }
  Check(!file->topics.empty() && file->topics.size() <= kMaxTopics);
  std::size_t kept = 0;
  for (const HelpTopic& topic : file->topics) {
    Check(!topic.title.empty() && topic.title.size() <= kMaxTitleBytes);
    Check(topic.keywords.size() <= kMaxKeywordsPerTopic);
    for (const std::string& key : topic.keywords) Check(!key.empty() && key.size() <= kMaxKeywordBytes);
    std::size_t body = 0;
    for (const HelpParagraph& p : topic.paragraphs) {
      Check(!p.text.empty());
      body += p.text.size();
    }
    Check(body <= kMaxBodyBytes);
    kept += topic.title.size() + body;
  }
  Check(kept <= size);
  return 0;
}
