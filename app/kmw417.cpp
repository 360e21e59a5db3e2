// SPDX-License-Identifier: MIT
// The program entry: the start-up sequence and nothing else.

#include "forexsrs/numtext.h"
#include "kmw417u1.h"
#include "toolkit/application.h"

namespace {

void startUp() {
  toolkit::RequireDerivedFormResource = true;
  toolkit::Application->Initialize();
  toolkit::Application->CreateForm(KMW417f1);
  toolkit::Application->Run();
}

}  // namespace

int main(int argc, char* argv[]) {
  forexsrs::LoadSeparators();
  // The toolkit knows nothing of number formats: on a settings change it
  // runs what the program hands it, the reload of the separators.
  return toolkit::RunProgram(argc, argv, startUp, forexsrs::ReloadSeparators);
}
