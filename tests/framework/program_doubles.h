// Stand-ins for the model layer the start-up, the frames and the menus call:
// an application document, and documents that open from a path with as many
// empty windows as the test asks for. The test executable's WinMain hands them
// over and runs the framework's start-up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/document.h"
#include "framework/short_types.h"

namespace qc::testing {

struct OpenCall {
  std::string path;  // empty: untitled
  int mode;
};

struct ProgramDoubles {
  std::vector<OpenCall> opened;
  std::map<std::string, int> windowsOf;  // windows per path (default 1)
  std::vector<std::string> unsaved;      // titles of documents with unsaved changes
  bool makeApplicationDocument = true;
  std::vector<ScreenPoint> paneMoves;  // what the documents' panes were told of the mouse
};
ProgramDoubles& Doubles();
void ResetDoubles();

// The title of the n-th window (from 1) of a document.
std::string WindowTitle(const std::string& documentTitle, int n);

}  // namespace qc::testing
