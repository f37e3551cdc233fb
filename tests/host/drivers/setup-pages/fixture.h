// Panelry among stand-ins for the setup front end, the password store and SMM.
#pragma once

#include "drivers/setup-pages/panelry.h"
#include "qv/factory.h"
#include "qv/password_store.h"
#include "qv/setting_strings.h"
#include "qv/setup_defaults.h"
#include "qv/setup_display.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/form_browser.h"
#include "tests/fake/prompt_services.h"
#include "tests/fake/test.h"

namespace qv::setup_pages {

using namespace fake;
using testing::ElementsAre;
using testing::IsEmpty;

class Surroundings : public Component<Surroundings> {
 public:
  // It forgets everything.
  void Install(Firmware& firmware);

  // The registry.
  std::multimap<uint64_t, QuestionHandler> handlers;
  // What the submit service answers.
  bool restart = true;
  std::map<uint32_t, std::u16string> items;

  // The password store, by record name, and its answer to a new password.
  std::map<std::u16string, std::u16string> passwords;
  Status store_answer = Status::kSuccess;
  // When set, the store's answer to the search for an access key.
  std::optional<Status> key_search;
  // What the authentication service answers.
  Status key_proof = Status::kSuccess;
  // What the user types at each password box; Esc when there is nothing left.
  std::deque<std::u16string> typed;
  Texts prompts;
  Texts policy_lines;

  Status factory_answer = Status::kSuccess;
  uint8_t jumper_answer = 0;

  // What the services were asked to change, in order.
  Texts log;

 private:
  struct Members;
  size_t next_handler_ = 0;
};

class PanelryTest : public FirmwareTest {
 protected:
  void Equip();
  void Start() {
    Equip();
    ASSERT_OK(firmware.Load<Panelry>());
  }

  const HiiConfigAccessProtocol& Access() {
    return *firmware.protocols.Find<HiiConfigAccessProtocol>();
  }
  // As the browser reports a user's action.
  Status Act(QuestionId question);
  // As the browser saves a varstore.
  Status Save(Text name, const Guid& vendor, const Blob& value);

  Surroundings around;
  MessageDialogs dialogs;
  FormBrowser browser;
  PromptServices prompt_services;
};

std::u16string ConfigHeader(Text name, const Guid& vendor);

}  // namespace qv::setup_pages
