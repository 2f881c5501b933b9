// zrnsign: key pairs and signature files for extension libraries.
#include <iostream>

#include "tools/zrnsign/plugin_signer.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zrn::zrnsign_main(args, std::cout, std::cerr);
}
