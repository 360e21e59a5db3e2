// SPDX-License-Identifier: MIT
// The program entry: the start-up sequence and nothing else.

#include "forexsrs/numtext.h"
#include "kmw417_info.h"
#include "kmw417u1.h"
#include "toolkit/application.h"
#include "toolkit/widget_set.h"

namespace {

void startUp() {
  toolkit::RequireDerivedFormResource = true;
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(KMW417f1);
  toolkit::Application->Run();
}

}  // namespace

int main(int argc, char* argv[]) {
  // --help and --version end here, before any window or setting is touched.
  if (const auto status = toolkit::ReadCommandLine(argc, argv, Kmw417Info())) return *status;
  forexsrs::LoadSeparators();
  // The toolkit knows nothing of number formats: on a settings change it
  // runs what the program hands it, the reload of the separators.
  return toolkit::RunProgram(argc, argv, startUp, forexsrs::ReloadSeparators);
}
