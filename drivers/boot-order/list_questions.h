// The question handlers through which the setup front end switches one entry of a list on or off.
// They change only the browser's copy of the order, which the user may then save.
#pragma once

#include "lib/boot-manager/load_option.h"
#include "qv/setup_forms.h"

namespace qv::boot_order {

constexpr QuestionId QuestionOf(OptionKind kind) {
  return kind == OptionKind::kUefi ? kUefiOrderQuestion : kLegacyOrderQuestion;
}

// Tells the platform's boot list once both handlers are registered.
Status RegisterListQuestions();

}  // namespace qv::boot_order
