#include "drivers/setup-pages/config_access.h"

#include "drivers/setup-pages/passwords.h"
#include "drivers/setup-pages/smm_requests.h"
#include "lib/ifr/config_string.h"
#include "lib/uefi/protocols.h"
#include "qv/factory.h"
#include "qv/settings.h"

namespace qv::setup_pages {
namespace {

Status WriteFactoryText(FactoryWriteKind kind, Bytes value) {
  return SmmSendFactoryWrite(kind, TRY(PoolText::FromBytes(value)));
}

Status WriteVarstore(const ifr::ConfigHdr& varstore, VariableAttributes attributes, Bytes value) {
  if (varstore.name.view() == kFactoryConfigVariable.name) {
    const Status status = WriteFactoryText(FactoryWriteKind::kWriteFactoryConfig, value);
    // A new feature byte may have made SMM change these.
    ReloadInBrowser(kTpmOptionsVariable);
    ReloadInBrowser(kQvZorVariable);
    return status;
  }
  if (varstore.name.view() == kBuildIdVariable.name)
    return WriteFactoryText(FactoryWriteKind::kWriteBuildId, value);
  return WriteVariable(varstore.name, varstore.vendor, attributes, value);
}

}  // namespace

Status ExtractVarstore(CText request, const char16_t*& progress, char16_t*& results) {
  progress = request.c_str();
  const ifr::ConfigHdr varstore = TRY(ifr::ParseConfigHdr(request));
  const PoolBytes value = TRY(GetVariableSized(varstore.name, varstore.vendor));
  auto* routing = TRY(Require<HiiConfigRoutingProtocol>());
  TRY(routing->BlockToConfig(routing, request.c_str(), value.data(), value.size(), &results,
                             &progress));
  if (request.find(u"OFFSET") == Text::npos) progress = request.c_str() + request.size();
  return Status::kSuccess;
}

Status SaveVarstore(Session& session, CText configuration, const char16_t*& progress) {
  progress = configuration.c_str();
  const ifr::ConfigHdr varstore = TRY(ifr::ParseConfigHdr(configuration));
  if (varstore.name.view() == kFactoryConfigFlagsVariable.name) return Status::kSuccess;

  VariableAttributes attributes = kPersistent;
  PoolBytes edited = TRY(GetVariableSized(varstore.name, varstore.vendor, &attributes));
  // This copy only serves to spare the flash a write, so a save goes on without it.
  const Result<PoolBytes> stored = PoolBytes::CopyOf(edited);
  size_t size = edited.size();
  auto* routing = TRY(Require<HiiConfigRoutingProtocol>());
  TRY(routing->ConfigToBlock(routing, configuration.c_str(), edited.data(), &size, &progress));
  if (!stored || !IsBufferEqual(*stored, edited)) TRY(WriteVarstore(varstore, attributes, edited));

  if (std::exchange(session.password_changed, false)) FinishPasswordChanges(true);
  return Status::kSuccess;
}

}  // namespace qv::setup_pages
