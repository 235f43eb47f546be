// The modules that live above the framework and plug into it before it
// starts: the program's documents, the Region module of the drawing layer, the edits of objects, the
// direct rasterizers, the BMP picture reader, the walk window maker and the
// snapshot writer. The program's entry installs them, and so does any test
// that runs the program as it is.
#pragma once

namespace qc {

void InstallProgramModules();

}  // namespace qc
