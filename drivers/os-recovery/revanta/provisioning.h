// The platform's provisioning, turned into the records that the recovery agent takes.
#pragma once

#include "lib/uefi/text.h"
#include "qv/recovery_provisioning.h"

namespace qv::revanta {

// A NUL-terminated text in pool. It may be a credential, so it is zeroed before it is freed.
class AgentText {
 public:
  AgentText(AgentText&&) = default;
  ~AgentText() { SecureZero(MutableElementBytes(characters_)); }

  // Keeps the low byte of each character.
  static Result<AgentText> From(Text text);

  const char* c_str() const { return characters_.data(); }

 private:
  AgentText() = default;

  PoolVector<char> characters_;
};

// Owns what a ProvisioningRecord points to.
struct Provisioning {
  ProvisioningRecord record() const {
    return {block, user_name.c_str(), third_text.c_str(), url.c_str()};
  }

  ProvisioningBlock block;
  AgentText user_name;
  AgentText third_text;
  AgentText url;
};

enum class ProvisioningKind : uint8_t { kAgent, kImage };

Result<Provisioning> GetProvisioningRecord(ProvisioningKind kind);

}  // namespace qv::revanta
