// The program entry: the start-up sequence and nothing else.

#include "forexsrs/numtext.h"
#include "kmw417u1.h"
#include "toolkit/application.h"

int main(int argc, char* argv[]) {
  forexsrs::LoadSeparators();
  return toolkit::RunProgram(argc, argv, [] {
    toolkit::RequireDerivedFormResource = true;
    toolkit::Application->Initialize();
    toolkit::Application->CreateForm(KMW417f1);
    toolkit::Application->Run();
  });
}
