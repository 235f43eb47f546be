/*
 * Supplies the default behaviour of a window's content, which derived classes override where they
 * have something to do. Modified flags, object changes, window requests and preference lookups
 * climb the supervisor links until an override handles them or the top is reached. The remaining
 * queries and commands mostly answer with a neutral value or do nothing. The title is kept in a
 * fixed buffer and shown through whatever window WindowForKind gives.
 */
#include "documents/window_content.h"

#include <cstring>

#include "framework/stream.h"
#include "framework/window.h"

namespace qc {

WindowContent::~WindowContent() { delete context; }

void WindowContent::Init(Document* newOwner) {
  owner = newOwner;
  title[0] = '\0';
}

// The object must have been made with new, and the caller may not touch it afterwards.
void WindowContent::Destroy() { delete this; }

void WindowContent::SetModified(std::int16_t flag) {
  // A content that is its own supervisor counts as the top; without the second test the call would
  // recurse endlessly.
  if (supervisor != nullptr && supervisor != this) supervisor->SetModified(flag);
}

void WindowContent::ChangeState(std::int16_t code) { state = code; }

Streamable* WindowContent::CreatePane(WindowContent*, std::int16_t) { return nullptr; }

void WindowContent::PaneRect(ScreenRect*, std::int16_t) {}

Window* WindowContent::WindowForKind(std::int16_t) { return nullptr; }

void WindowContent::ObjectChanged(ModelObject* object, std::int16_t how) {
  if (supervisor != nullptr && supervisor != this) supervisor->ObjectChanged(object, how);
}

TextureEntry* WindowContent::CurrentTexture() { return nullptr; }

std::int16_t WindowContent::ShowsObject(ModelObject*) { return 0; }

void* WindowContent::EditedSubject() { return nullptr; }

void WindowContent::SetWalkObserver(PathObserver*) {}

void WindowContent::PlaceWalkObserver(const FixedVector3&, const FixedVector3&) {}

void WindowContent::ToolCommand(std::int16_t, std::int32_t, std::int16_t) {}

void WindowContent::Message(Streamable*, std::int16_t, std::int16_t, std::int16_t) {}

void WindowContent::Notify(Streamable*, std::int16_t, std::int16_t, std::int16_t) {}

PreferenceSet* WindowContent::PreferenceSetOf() {
  return supervisor != nullptr && supervisor != this ? supervisor->PreferenceSetOf() : nullptr;
}

std::int16_t WindowContent::ScaleBy(double) { return 0; }

void WindowContent::SetWindowScale(double, std::int16_t) {}

void WindowContent::ApplyPreferences(PreferenceSet*, std::int16_t) {}

std::int16_t WindowContent::Snapshot(Stream&, std::int16_t) { return -1; }

std::int16_t WindowContent::Query(std::int16_t, std::int16_t) { return -1; }

void WindowContent::SetTitle(const char* text) {
  // Null, or the content's own buffer, keeps the present text and only shows it again; copying the
  // buffer onto itself would be an overlapping strncpy.
  if (text != nullptr && text != title) {
    std::strncpy(title, text, kContentTitleSize - 1);
    // strncpy leaves no terminator when the text fills the space, so longer titles are cut to
    // kContentTitleSize - 1 characters and closed here.
    title[kContentTitleSize - 1] = '\0';
  }
  if (Window* window = WindowForKind(kind)) WindowSetTitle(*window, title);
}

void WindowContent::OpenWindow(const ScreenRect& rect, std::int16_t value, Fixed scale, void* subject,
                               std::int16_t windowKind) {
  if (supervisor != nullptr && supervisor != this) supervisor->OpenWindow(rect, value, scale, subject, windowKind);
}

void WindowContent::StoreLayout(PreferenceSet*) {}

std::int16_t WindowContent::SelectionCount() { return 0; }

// Judges by the stream's position alone: 0 means nothing to paste.
std::int16_t WindowContent::CanPaste(Stream& clipboard) { return clipboard.StreamPosition() != 0 ? 1 : 0; }

std::uint32_t WindowContent::SelectionState() { return 0; }

std::int16_t WindowContent::WritePicture(Stream&, std::int16_t) { return -1; }

void WindowContentTitle(const WindowContent& content, char* out) {
  // The caller's buffer needs room for the terminator too; kContentTitleSize bytes are enough for
  // any title set through SetTitle.
  std::memcpy(out, content.title, std::strlen(content.title) + 1);
}

}  // namespace qc
