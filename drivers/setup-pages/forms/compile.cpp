// Prints the source file that holds the form packages of every platform.
#include <iostream>
#include <map>

#include "drivers/setup-pages/forms/forms.h"

namespace qv::setup_pages {
namespace {

// Defines one array for each distinct package, so that platforms share what they have in common.
class Arrays {
 public:
  std::string Define(const FormSet& form_set) {
    const std::string name = "kPackage" + std::to_string(names_.size());
    const auto [entry, is_new] = names_.emplace(BuildFormPackage(form_set), name);
    if (is_new) {
      std::cout << "constexpr uint8_t " << name << "[] = "
                << ArrayInitialiser(entry->first) << ";\n";
    }
    return entry->second;
  }

 private:
  std::map<ByteVector, std::string> names_;
};

void PrintSource() {
  std::cout << "// Generated from drivers/setup-pages/forms.\n"
               "#include \"qv/setup_form_packages.h\"\n";
  Arrays arrays;
  std::string rows;
  for (const Platform& platform : {kFirstPlatform, kSecondPlatform, kThirdPlatform}) {
    rows += "{";
    for (const FormSet& form_set : {MainFormSet(), SecurityFormSet(platform),
                                    AdvancedFormSet(platform), UefiDriversFormSet()}) {
      rows += arrays.Define(form_set) + ", ";
    }
    rows += "},\n";
  }
  std::cout << "constexpr qv::SetupFormPackages kByPlatform[] = {\n" << rows << "};\n"
            << "const qv::SetupFormPackages& qv::SetupFormPackagesOf(const Platform& platform) {\n"
               "  return kByPlatform[platform.number - 1];\n"
               "}\n";
}

}  // namespace
}  // namespace qv::setup_pages

int main() try {
  qv::setup_pages::PrintSource();
  return 0;
} catch (const std::exception& mistake) {
  std::cerr << "setup forms: " << mistake.what() << "\n";
  return 1;
}
