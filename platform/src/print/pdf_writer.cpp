/*
 * Turns page bitmaps into a PDF that cairo streams through a callback to a file descriptor. Create
 * sets up the stream, AddPage paints one bitmap per page and Finish makes cairo write the rest.
 * The callback remembers the first write error, from which Failure later picks the SP_ code to
 * return.
 */
#include "print/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace w16::detail {

// The writer itself is the callback's closure, so it must stay at one address for as long as the
// surface lives.
std::unique_ptr<PdfWriter> PdfWriter::Create(int fd, const PageGeometry& geometry) {
  std::unique_ptr<PdfWriter> writer(new PdfWriter(fd, geometry));
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        return static_cast<cairo_status_t>(PdfWriter::Write(closure, data, length));
      },
      writer.get(), geometry.widthPoints, geometry.heightPoints);
  // Cairo reports failure through an error surface, not a null pointer, and that surface is
  // released too.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  writer->surface_ = s;
  return writer;
}

PdfWriter::~PdfWriter() {
  // Destroying an unfinished surface finishes it, which can still call Write; Discard beforehand
  // keeps those bytes out of the file.
  if (surface_) cairo_surface_destroy(surface_);
}

int PdfWriter::Write(void* closure, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<PdfWriter*>(closure);
  if (self->discarding_) return CAIRO_STATUS_SUCCESS;
  if (self->writeErrno_) return CAIRO_STATUS_WRITE_ERROR;
  while (length > 0) {
    ssize_t n = write(self->fd_, data, length);
    // An interrupted write is repeated; a partial one continues with the remaining bytes.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      self->writeErrno_ = n < 0 ? errno : ENOSPC;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

// The saved errno comes first, because cairo's status says only that a write failed.
int PdfWriter::Failure() const {
  if (writeErrno_ == ENOSPC || writeErrno_ == EDQUOT) return SP_OUTOFDISK;
  if (cairo_surface_status(surface_) == CAIRO_STATUS_NO_MEMORY) return SP_OUTOFMEMORY;
  return SP_ERROR;
}

int PdfWriter::AddPage(const Surface& page) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return Failure();
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.Width(), page.Height());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return SP_OUTOFMEMORY;
  }
  // Blue, green, red bytes into cairo's native-endian 0x00RRGGBB words.
  cairo_surface_flush(image);
  unsigned char* bits = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < page.Height(); ++y) {
    const std::uint8_t* from = page.Row(y);
    auto* to = reinterpret_cast<std::uint32_t*>(bits + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < page.Width(); ++x, from += 3)
      to[x] = from[0] | (static_cast<std::uint32_t>(from[1]) << 8) | (static_cast<std::uint32_t>(from[2]) << 16);
  }
  cairo_surface_mark_dirty(image);

  cairo_t* cr = cairo_create(surface_);
  // Maps pixels to points: 2550 pixels across 612 points scale by 0.24.
  cairo_scale(cr, geometry_.widthPoints / page.Width(), geometry_.heightPoints / page.Height());
  cairo_set_source_surface(cr, image, 0, 0);
  // The page's pixels as they are: a viewer or printer must not smooth them.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_show_page(cr);
  // The status must be read before the context is destroyed.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  if (status != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return Failure();
  return 0;
}

int PdfWriter::Finish() {
  cairo_surface_finish(surface_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return Failure();
  return 0;
}

}  // namespace w16::detail
