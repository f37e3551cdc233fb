#pragma once

#include "board/smm/setting.h"
#include "qv/boot_order.h"

namespace qv::board {

// A stored boot order as a list of the names in its marshal text, such as "HDD:SATA:1". Like setup,
// it changes only the positions and the enabled marks; the next full boot moves the entries.
class BootOrderSetting final : public Setting {
 public:
  constexpr BootOrderSetting(Text name, const Variable<BootOrderRecord>& variable,
                             CText marshal_name)
      : Setting(SettingType::kOrderedList, name),
        variable_(variable),
        marshal_name_(marshal_name) {}

  Status Read(TextBuffer& value) const override;
  // The entries named come first, and the others follow as they were. "(Disabled)" after a name
  // disables the entry.
  Status Write(Text value) const override;

 private:
  Variable<BootOrderRecord> variable_;
  CText marshal_name_;
};

}  // namespace qv::board
