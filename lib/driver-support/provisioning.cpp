#include "lib/driver-support/provisioning.h"

namespace qv {

Result<ProvisionedTexts> TakeProvisioning(ProvisioningMember member, ProvisioningData& data) {
  const Status status = member(&data);
  ProvisionedTexts texts{.user_name = SecretText::Adopt(std::exchange(data.user_name, nullptr)),
                         .third_text = SecretText::Adopt(std::exchange(data.third_text, nullptr)),
                         .url = SecretText::Adopt(std::exchange(data.url, nullptr))};
  TRY(status);
  return texts;
}

}  // namespace qv
