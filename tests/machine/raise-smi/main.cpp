// raise-smi COMMAND [RDI]: a bare software SMI from Linux.
#include <cstdlib>

#include "tools/settings-client/software_smi.h"

int main(int argc, char** argv) {
  const auto number = [&](int index) {
    return index < argc ? std::strtoull(argv[index], nullptr, 0) : 0;
  };
  return qv::settings_client::RaiseSoftwareSmi(number(1), number(2)) ? EXIT_SUCCESS : EXIT_FAILURE;
}
