/*
 * Turns the bytes of a help file into topics with keywords and paragraphs, or into one sentence
 * saying why it was refused. ReadHelpFile loads the bytes and passes them to ParseHelpFile, which
 * runs a Parser made for that one input. Run checks and cuts the lines in order, and Take sends
 * each to the method for a topic, keywords or text. Those methods add to the last topic in the
 * result, so a topic line has to come first. The first refusal stops the parse, and nothing of a
 * partly read file is returned.
 */
#include "user/help/help_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace w16::detail {

namespace {

constexpr std::string_view kTopicDirective = ".topic";
constexpr std::string_view kKeysDirective = ".keys";
constexpr std::string_view kBulletMark = "- ";
constexpr char kKeywordSeparator = ';';
constexpr unsigned char kFirstPrintable = 0x20;

// Just blanks are cut; tabs do not get this far, as the parser refuses control characters first.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The rest of a directive line after its name and a blank; nullopt when the
// line is not that directive.
std::optional<std::string_view> Argument(std::string_view line, std::string_view directive) {
  // substr stops at the end of the string, so a line shorter than the directive simply compares
  // unequal.
  if (line.substr(0, directive.size()) != directive) return std::nullopt;
  std::string_view rest = line.substr(directive.size());
  // This keeps a longer name from passing as a shorter one: ".topics X" is not ".topic" with an
  // argument.
  if (!rest.empty() && rest.front() != ' ') return std::nullopt;
  return Trimmed(rest);
}

// Serves for one run: the counters start at zero and Run moves the result out at the end.
class Parser {
 public:
  explicit Parser(std::string* reason) : reason_(reason) {}

  std::optional<HelpFile> Run(std::string_view bytes) {
    if (bytes.size() > kMaxHelpFileBytes) return Fail("it is larger than 256 KB");
    std::size_t at = 0;
    while (at < bytes.size()) {
      std::size_t end = bytes.find('\n', at);
      if (end == std::string_view::npos) end = bytes.size();
      std::string_view line = bytes.substr(at, end - at);
      // A final line end opens no extra line: for "a\nb\n" the position reaches 4, the size, after
      // two lines, and the loop stops.
      at = end + 1;
      ++number_;
      // The CR has to go before the check below, which would refuse it as a control character.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.size() > kMaxHelpLineBytes) return Fail(LineReason("is longer than 1000 bytes"));
      for (char c : line) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // accented letters would be refused.
        if (static_cast<unsigned char>(c) < kFirstPrintable) return Fail(LineReason("holds a control character"));
      }
      if (!Take(Trimmed(line))) return std::nullopt;
    }
    // Empty input never enters the loop, so the signature check in Take has not seen it.
    if (number_ == 0) return Fail("it is not a help file");
    EndParagraph();
    if (file_.topics.empty()) return Fail("it holds no topics");
    return std::move(file_);
  }

 private:
  std::optional<HelpFile> Fail(const std::string& why) {
    if (reason_) *reason_ = why;
    return std::nullopt;
  }
  // The form of Fail for the line methods: false travels back through Take to Run, which then
  // returns nullopt with the reason already stored.
  bool Refuse(const std::string& why) {
    Fail(LineReason(why));
    return false;
  }
  std::string LineReason(const std::string& why) const { return "line " + std::to_string(number_) + " " + why; }

  bool Take(std::string_view line) {
    if (number_ == 1) {
      if (line != kHelpSignature) return Refuse("is not \"W16HELP 1\": it is not a help file of this kind");
      return true;
    }
    // A comment line is dropped before anything else looks at it, so it neither ends nor joins the
    // paragraph around it.
    if (!line.empty() && line.front() == '#') return true;
    if (auto title = Argument(line, kTopicDirective)) return StartTopic(*title);
    if (auto keys = Argument(line, kKeysDirective)) return AddKeywords(*keys);
    // The directives have been tried by now. One dot is taken off, so "..profile" becomes the text
    // ".profile", while a single leading dot is refused as an unknown directive.
    if (line.substr(0, 2) == "..") line.remove_prefix(1);
    else if (!line.empty() && line.front() == '.') return Refuse("is not a directive of a help file");
    return AddText(line);
  }

  bool StartTopic(std::string_view title) {
    if (title.empty()) return Refuse("starts a topic without a title");
    if (title.size() > kMaxTitleBytes) return Refuse("has a title longer than 80 bytes");
    if (file_.topics.size() == kMaxTopics) return Refuse("starts a topic after the 256th");
    // Needed before the new topic is added: with a paragraph still open, the next text line would
    // reach for the last paragraph of a topic that has none.
    EndParagraph();
    file_.topics.push_back({std::string(title), {}, {}});
    body_ = 0;
    return true;
  }

  bool AddKeywords(std::string_view keys) {
    if (file_.topics.empty()) return Refuse("has keywords before the first topic");
    std::vector<std::string>& keywords = file_.topics.back().keywords;
    while (true) {
      std::size_t cut = keys.find(kKeywordSeparator);
      std::string_view key = Trimmed(keys.substr(0, cut));
      // An empty piece is refused wherever it stands, so "print; page;" fails after its last
      // separator, and a .keys line without words fails too.
      if (key.empty()) return Refuse("has an empty keyword");
      if (key.size() > kMaxKeywordBytes) return Refuse("has a keyword longer than 64 bytes");
      if (keywords.size() == kMaxKeywordsPerTopic) return Refuse("gives a topic more than 32 keywords");
      keywords.emplace_back(key);
      if (cut == std::string_view::npos) return true;
      keys.remove_prefix(cut + 1);
    }
  }

  bool AddText(std::string_view text) {
    if (text.empty()) {
      EndParagraph();
      return true;
    }
    if (file_.topics.empty()) return Refuse("has text before the first topic");
    bool bullet = text.substr(0, kBulletMark.size()) == kBulletMark;
    if (bullet) {
      // The mark starts a paragraph of its own, with no empty line needed before it. Lines after
      // it without a mark run on into the same bullet.
      EndParagraph();
      text = Trimmed(text.substr(kBulletMark.size()));
    }
    // The extra byte stands for the joining blank and is counted for each line: three lines of 10
    // bytes make 33.
    body_ += text.size() + 1;
    if (body_ > kMaxBodyBytes) return Refuse("makes its topic longer than 16 KB");
    if (!open_) {
      file_.topics.back().paragraphs.push_back({bullet, {}});
      open_ = true;
    }
    std::string& paragraph = file_.topics.back().paragraphs.back().text;
    if (!paragraph.empty()) paragraph += ' ';
    paragraph += text;
    return true;
  }

  void EndParagraph() { open_ = false; }

  std::string* reason_;
  HelpFile file_;
  std::size_t number_ = 0;  // the line being read, from 1
  std::size_t body_ = 0;    // bytes of the current topic's text
  bool open_ = false;       // a paragraph takes the next text line
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<HelpFile> ParseHelpFile(std::string_view bytes, std::string* reason) {
  return Parser(reason).Run(bytes);
}

std::optional<HelpFile> ReadHelpFile(const std::string& path, std::string* reason) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    if (reason) *reason = std::strerror(errno);
    return std::nullopt;
  }
  // One byte past the limit tells a file that is too large.
  std::string bytes(kMaxHelpFileBytes + 1, '\0');
  // A short read is the normal case here; ferror tells a real failure from the end of the file.
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
  if (std::ferror(f.get())) {
    if (reason) *reason = std::strerror(errno);
    return std::nullopt;
  }
  bytes.resize(got);
  return ParseHelpFile(bytes, reason);
}

}  // namespace w16::detail
