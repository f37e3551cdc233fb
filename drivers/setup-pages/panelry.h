// Panelry publishes the four setup form sets and serves their questions.
#pragma once

#include "drivers/setup-pages/form_sets.h"
#include "drivers/setup-pages/session.h"
#include "lib/uefi/dxe/events.h"
#include "qv/setup_callbacks.h"

namespace qv::setup_pages {

class Panelry {
 public:
  Panelry();

  Status Start();

  Session& session() { return session_; }
  const FormSets& form_sets() const { return form_sets_; }

  // The registry may come later than this driver, so the browser's first call does this.
  void RegisterHandlersOnce(const SetupCallbackRegistryProtocol& registry);

 private:
  void SystemInfoNotify();
  void RefreshPlatformSupportAtEndOfDxe();

  Session session_;
  FormSets form_sets_;
  Installation form_set_handles_;
  Installation string_references_;
  Event setup_ready_;
  Event end_of_dxe_;
  bool handlers_registered_ = false;
};

}  // namespace qv::setup_pages
