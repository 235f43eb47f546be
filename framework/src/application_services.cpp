// The services of the program's model layer, as its entry handed them over.
#include "framework/application_services.h"

namespace qc {
namespace {

ApplicationServices& Services() {
  static ApplicationServices services{};
  return services;
}

}  // namespace

void SetApplicationServices(const ApplicationServices& services) { Services() = services; }

void InitApplicationObjects() { Services().initObjects(); }
void ReleaseApplicationObjects() { Services().releaseObjects(); }
void OpenDocumentFile(File* file, std::int16_t mode) { Services().openDocumentFile(file, mode); }

}  // namespace qc
