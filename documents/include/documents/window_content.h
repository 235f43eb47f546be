// WindowContent: what a document shows in a window of its own (and the model
// document itself, which supervises its windows). It holds the title, the
// window kind, the supervisor to which it forwards what only the document
// can answer, and the context block of the objects the document shares with
// its windows. Most operations do nothing here.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/short_types.h"
#include "framework/streamable.h"

namespace qc {

class Document;
class ModelObject;
class Pane;
class PathObserver;
class Stream;
class TextureEntry;
class Window;
struct ViewGeometry;
class PreferenceSet;

inline constexpr std::size_t kContentTitleSize = 256;

// Window kinds.
inline constexpr std::int16_t kKindModelDocument = 44;
inline constexpr std::int16_t kKindNoContent = 45;
inline constexpr std::int16_t kKindViewWindow = 46;
inline constexpr std::int16_t kKindSurfaceEditor = 47;
inline constexpr std::int16_t kKindTumbleEditor = 48;
inline constexpr std::int16_t kKindWalkView = 49;
inline constexpr std::int16_t kKindLightingEditor = 50;
inline constexpr std::int16_t kKindWithoutWindow = 51;
inline constexpr std::int16_t kKindLibraryWalkView = 52;

// State codes of ChangeState.
inline constexpr std::int16_t kStateActivatedSameKind = 1;
inline constexpr std::int16_t kStateDeactivated = 2;
inline constexpr std::int16_t kStateJustMade = 3;
inline constexpr std::int16_t kStateActivatedOtherKind = 7;
inline constexpr std::int16_t kStateActivatedAgain = 12;

// The objects a document shares with each of its windows, and the view
// geometry of the window's drawing pane: the factory's template until the
// pane puts its own there.
struct WindowContextBlock {
  std::int16_t word = 0;
  ModelObject* modelRoot = nullptr;
  ModelObject* traceRoot = nullptr;
  void* selection = nullptr;
  PathObserver* walkObserver = nullptr;
  void* layerList = nullptr;
  ViewGeometry* viewGeometry = nullptr;  // not owned
};

class WindowContent : public Streamable {
 public:
  WindowContent() = default;
  WindowContent(const WindowContent&) = delete;
  WindowContent& operator=(const WindowContent&) = delete;

  // Stores the owner and empties the title.
  virtual void Init(Document* owner);
  // Frees the context block and the content.
  virtual void Destroy();
  // Forwarded to the supervisor.
  virtual void SetModified(std::int16_t flag);
  // Stores the code as the state.
  virtual void ChangeState(std::int16_t code);
  // The object of a pane kind (a pane, a button list, an array) that a
  // content makes for itself or a document shares; none here.
  virtual Streamable* CreatePane(WindowContent* requester, std::int16_t kind);
  virtual void PaneRect(ScreenRect* rect, std::int16_t kind);
  // The content's frame window; none here.
  virtual Window* WindowForKind(std::int16_t kind);
  // Forwarded to the supervisor.
  virtual void ObjectChanged(ModelObject* object, std::int16_t how);
  virtual TextureEntry* CurrentTexture();
  virtual std::int16_t ShowsObject(ModelObject* object);
  // What the content edits besides its model (the surface editor's side of
  // a surface); none here.
  virtual void* EditedSubject();
  // A tool palette's choice: the tool's character, the mouse flags and the
  // use (1 a press, 2 a double click, 0 from the zoom buttons).
  virtual void ToolCommand(std::int16_t character, std::int32_t mouseFlags, std::int16_t use);
  // A content sends its notifications through Message and receives them
  // through Notify. Sender is none for the document's own.
  virtual void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra);
  virtual void Notify(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra);
  // Forwarded to the supervisor; none without one.
  virtual PreferenceSet* PreferenceSetOf();
  // 0 when the content agrees to the scale.
  [[nodiscard]] virtual std::int16_t ScaleBy(double factor);
  // The editing windows' scale in pixels per model unit; keep asks them to
  // keep the point in the middle of the view where it is. Nothing here.
  virtual void SetWindowScale(double scale, std::int16_t keep);
  virtual void ApplyPreferences(PreferenceSet* preferences, std::int16_t force);
  // Writes the content as a picture of the format; -1 when it has none.
  [[nodiscard]] virtual std::int16_t Snapshot(Stream& target, std::int16_t format);
  virtual std::int16_t Query(std::int16_t value, std::int16_t code);
  // Copies the text when given, then titles the content's window.
  virtual void SetTitle(const char* text);
  // Forwarded to the supervisor (the document's window factory).
  virtual void OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject, std::int16_t kind);
  virtual void StoreLayout(PreferenceSet* preferences);
  virtual std::int16_t SelectionCount();
  // 1 when the clipboard stream holds something (its position is not 0).
  virtual std::int16_t CanPaste(Stream& clipboard);
  virtual std::uint32_t SelectionState();
  // Writes the picture the content shows (or, for a document, the picture
  // of the window it picks) to the stream in the format; 0 when written,
  // -1 when the content has no picture of that format.
  [[nodiscard]] virtual std::int16_t WritePicture(Stream& target, std::int16_t format);
  // The document's walk observer, for a content that walks with it; the
  // others take no notice.
  virtual void SetWalkObserver(PathObserver* observer);
  // Places the walk observer the content was given; the others take no
  // notice.
  virtual void PlaceWalkObserver(const FixedVector3& position, const FixedVector3& angles);

  Document* owner = nullptr;
  WindowContent* supervisor = nullptr;
  WindowContextBlock* context = nullptr;  // owned
  char title[kContentTitleSize] = {};
  std::int16_t kind = 0;
  std::int16_t state = 0;

 protected:
  // Contents end through Destroy.
  ~WindowContent() override;
};

inline void WindowContentSetKind(WindowContent& content, std::int16_t kind) { content.kind = kind; }
inline std::int16_t WindowKind(const WindowContent& content) { return content.kind; }
inline void SetSupervisor(WindowContent& content, WindowContent* supervisor) { content.supervisor = supervisor; }
// Copies the title with its terminator (kContentTitleSize bytes at most).
void WindowContentTitle(const WindowContent& content, char* out);

// Ends a content through its Destroy.
struct ContentEnder {
  void operator()(WindowContent* content) const {
    if (content != nullptr) content->Destroy();
  }
};

}  // namespace qc
