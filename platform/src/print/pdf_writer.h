// A print job's PDF, written through cairo into a file descriptor: one PDF
// page per page bitmap, the bitmap filling the paper.
#pragma once

#include <memory>

#include "gdi/surface.h"
#include "print/printer_settings.h"

struct _cairo_surface;  // cairo's surface type, kept out of the layer's headers

namespace w16::detail {

class PdfWriter {
 public:
  // Writes to fd (not owned, kept open by the caller); null when cairo
  // cannot start the document.
  static std::unique_ptr<PdfWriter> Create(int fd, const PageGeometry& geometry);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Adds a 24-bit page of the geometry's pixel size; 0, or SP_OUTOFDISK /
  // SP_ERROR when writing failed.
  int AddPage(const Surface& page);
  // Completes the file; 0 or an SP_ code as above.
  int Finish();
  // Stops writing anything more (the job is being thrown away).
  void Discard() { discarding_ = true; }

 private:
  PdfWriter(int fd, const PageGeometry& geometry) : fd_(fd), geometry_(geometry) {}
  static int Write(void* closure, const unsigned char* data, unsigned int length);
  int Failure() const;

  int fd_;
  PageGeometry geometry_;
  ::_cairo_surface* surface_ = nullptr;
  int writeErrno_ = 0;
  bool discarding_ = false;
};

}  // namespace w16::detail
