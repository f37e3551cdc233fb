#include "board/setup/first_page.h"

#include "board/setup/strings.h"
#include "lib/driver-support/driver_strings.h"
#include "lib/ifr/form_sets.h"
#include "lib/ifr/form_update.h"
#include "lib/ifr/opcodes.h"
#include "qv/setup_forms.h"

namespace qv::board {
namespace {

constexpr Guid kFirstPageGuid = "4E9A1C73-B805-4D26-A7F1-93C5602DE8B4"_guid;

struct Link {
  Guid form_set;
  StringId title;
  StringId help;
};

constexpr Link kLinks[] = {
    {kMainFormSetGuid, strings::kMain, strings::kMainHelp},
    {kSecurityFormSetGuid, strings::kSecurity, strings::kSecurityHelp},
    {kAdvancedFormSetGuid, strings::kAdvanced, strings::kAdvancedHelp},
    {kUefiDriversFormSetGuid, strings::kUefiDrivers, strings::kUefiDriversHelp},
};

Result<ifr::FormLines> PageOpcodes() {
  ifr::FormLines page;
  TRY(page.Add(ifr::FormSetOp{kFirstPageGuid, strings::kTitle, strings::kEmpty, 1},
               ifr::Scope::kOpen, BytesOf(ifr::kPlatformSetupClassGuid)));
  TRY(page.Add(ifr::FormOp{1, strings::kTitle}, ifr::Scope::kOpen));
  QuestionId id = 0;
  for (const Link& link : kLinks) {
    const ifr::Question question{
        .prompt = link.title, .help = link.help, .id = ++id, .flags = ifr::Question::kCallback};
    TRY(page.Add(ifr::FormSetRefOp{.question = question, .form_set = link.form_set}));
  }
  TRY(page.AddSubtitle(strings::kEmpty));
  TRY(page.AddSubtitle(strings::kHowToLeave));
  TRY(page.EndScope());
  TRY(page.EndScope());
  return page;
}

Status CopyString(HiiHandle from, StringId from_id, HiiHandle to, StringId to_id) {
  return SetHiiString(to, to_id, TRY(GetDriverStringOrEnglish(from, from_id)));
}

}  // namespace

Status FirstPage::Publish(const HiiConfigAccessProtocol& access) {
  const ifr::FormLines page = TRY(PageOpcodes());
  const HiiPackageHeader header{
      static_cast<uint32_t>(sizeof(HiiPackageHeader) + page.bytes().size()),
      HiiPackageType::kForms};
  TRY(access_.Install(&access));
  TRY(list_.Add(kFirstPageGuid, {strings::kPackages, BytesOf(header), page.bytes()},
                access_.handle()));
  return CopyTitles();
}

Status FirstPage::CopyTitles() const {
  const auto* form_sets = TRY(Require<SetupFormSetHandleProtocol>());
  for (const Link& link : kLinks) {
    const HiiHandle source = form_sets->GetFormSetHiiHandle(&link.form_set);
    const PoolBytes opcodes = TRY(ifr::ExportFormSetIfr(source));
    const auto form_set = (*ifr::Opcodes(opcodes)).As<ifr::FormSetOp>().value_or(ifr::FormSetOp{});
    TRY(CopyString(source, form_set.title, handle(), link.title));
    TRY(CopyString(source, form_set.help, handle(), link.help));
  }
  return Status::kSuccess;
}

}  // namespace qv::board
