#pragma once

#include "board/settings/catalogue.h"
#include "uefi/hii.h"

namespace qv::board {

// Gives drivers the value of every setting as the user has left it. The browser by itself answers
// only for the form set on the screen, and only with the bytes that questions are bound to, so
// "Save Custom Defaults" would miss most of what it is to save.
class UnsavedValues {
 public:
  UnsavedValues() = default;
  UnsavedValues(const UnsavedValues&) = delete;
  UnsavedValues& operator=(const UnsavedValues&) = delete;
  ~UnsavedValues();

  // Steps in front of the browser's own answers, until the end of this object's life.
  Status Start(FormBrowser2Protocol& browser);

  // Notes the values of the form set on the screen, which may be about to leave it.
  Status Remember(const HiiConfigAccessProtocol* form_set);

 private:
  struct Note {
    const HiiConfigAccessProtocol* form_set;
    const Setting* setting;
    PoolText elements;
  };

  static Status EFIAPI BrowserCallback(FormBrowser2Protocol* self, size_t* size, char16_t* data,
                                       Boolean retrieve, const Guid* vendor, const char16_t* name);
  const Setting* Find(CText name, const Guid& vendor) const;
  Result<PoolText> AskBrowser(const Setting& setting) const;
  Result<PoolText> WholeValue(const Setting& setting) const;

  static inline UnsavedValues* started_ = nullptr;

  FormBrowser2Protocol* browser_ = nullptr;
  FormBrowser2Protocol original_{};
  PoolVector<Setting> settings_;
  PoolVector<Note> notes_;
};

}  // namespace qv::board
