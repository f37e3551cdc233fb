// The product's dynamic PCDs. The stock database knows none of them and crashes on a foreign token,
// so both of its protocols are replaced by copies that serve our tokens and pass the others on.
// Only the members that the product calls are wrapped.
#include "board/platform/services.h"
#include "lib/uefi/dxe/handles.h"
#include "qv/platform.h"
#include "qv/token_spaces.h"
#include "uefi/pcd.h"

namespace qv::board {
namespace {

constexpr Guid kNoSpace{};
constexpr uint16_t kBaseboardProductId = 0x8A3C;

struct Token {
  Guid space;
  size_t number;
  std::array<uint8_t, 64> value{};
};

const PlatformTokens& numbers = ThisPlatform().tokens;

// All start as zero, or FALSE.
Token tokens[] = {
    {kNoSpace, numbers.factory_dialog},
    {kNoSpace, numbers.update_memory_types},
    {kNoSpace, numbers.usb_connected},
    {kNoSpace, numbers.sata_port_mask},
    {kNoSpace, numbers.fingerprint_capture},
    {kNoSpace, numbers.skip_recovery_reset},
    {kNoSpace, numbers.manufacturer_name},
    {kNoSpace, numbers.version_major},
    {kNoSpace, numbers.release_major},
    {kNoSpace, numbers.combined_version},
    {kNoSpace, numbers.build_number},
    {kNoSpace, numbers.baseboard_product_id},
    {kUiPcdTokenSpaceGuid, kPromptFlagToken},
    {kSecurityRequestTokenSpaceGuid, kSecurityResetDoneToken},
    {kSecurityRequestTokenSpaceGuid, kPpiStateAlignedToken},
    {kSecurityRequestTokenSpaceGuid, kPpiRequestHandledToken},
    {kSetupPcdTokenSpaceGuid, kDefaultsDataSizeToken},
    {kBootPcdTokenSpaceGuid, kResetOnMemoryTypeChangeToken},
    {kRecoveryPcdTokenSpaceGuid, kOsRecoveryEnabledToken},
};

Token* FindToken(const Guid* space, size_t number) {
  for (Token& token : tokens) {
    if (token.number == number && token.space == (space ? *space : kNoSpace)) return &token;
  }
  return nullptr;
}

Token* FindToken(size_t number) { return FindToken(nullptr, number); }

Status Store(Token& token, Bytes value) {
  if (value.size() > token.value.size()) return Status::kInvalidParameter;
  CopyMemBounded(token.value, value);
  return Status::kSuccess;
}

// One of the two protocols. `Key` is how its members name a token.
template <class Table, class... Key>
struct Wrapper {
  static inline const Table* stock;
  static inline Table table;

  template <class T, auto kMember>
  static T EFIAPI Get(Key... key) {
    const Token* token = FindToken(key...);
    return token ? LoadRecord<T>(token->value) : (stock->*kMember)(key...);
  }

  template <class T, auto kMember>
  static Status EFIAPI Set(Key... key, T value) {
    Token* token = FindToken(key...);
    return token ? Store(*token, BytesOf(value)) : (stock->*kMember)(key..., value);
  }

  static Status EFIAPI SetPtr(Key... key, size_t* size, const void* value) {
    Token* token = FindToken(key...);
    if (!token) return stock->SetPtr(key..., size, value);
    return Store(*token, {static_cast<const uint8_t*>(value), *size});
  }

  static Status Install() {
    const HandleList handles = TRY(HandlesWith<Table>());
    if (handles.empty()) return Status::kNotFound;
    Table* replaced = ProtocolOn<Table>(handles[0]);
    stock = replaced;
    table = *stock;
    table.Get16 = Get<uint16_t, &Table::Get16>;
    table.Get32 = Get<uint32_t, &Table::Get32>;
    table.GetBool = Get<Boolean, &Table::GetBool>;
    table.Set16 = Set<uint16_t, &Table::Set16>;
    table.Set32 = Set<uint32_t, &Table::Set32>;
    table.SetBool = Set<Boolean, &Table::SetBool>;
    table.SetPtr = SetPtr;
    return BootServices().ReinstallProtocolInterface(handles[0], &Table::kGuid, replaced, &table);
  }
};

}  // namespace

Status StartPcdTokens() {
  TRY(Store(*FindToken(numbers.baseboard_product_id), BytesOf(kBaseboardProductId)));
  TRY(Store(*FindToken(numbers.update_memory_types), BytesOf(Boolean(true))));
  TRY(Wrapper<PcdProtocol, size_t>::Install());
  return Wrapper<EfiPcdProtocol, const Guid*, size_t>::Install();
}

}  // namespace qv::board
