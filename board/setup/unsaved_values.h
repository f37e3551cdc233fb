#pragma once

#include "board/settings/catalogue.h"
#include "uefi/hii.h"

namespace qv::board {

// The value of every setting as the user has left it. The browser cannot be trusted with that: it
// answers only for the form set on the screen, and it takes what a handler has changed for no edit
// at all, which it neither saves nor keeps once the form set is left.
class UnsavedValues {
 public:
  UnsavedValues() = default;
  UnsavedValues(const UnsavedValues&) = delete;
  UnsavedValues& operator=(const UnsavedValues&) = delete;
  ~UnsavedValues();

  // From now until the end of this object's life, it answers the drivers in the browser's place.
  Status Start(FormBrowser2Protocol& browser);

  // Both are about the form set on the screen.
  void TakeFromBrowser();
  void GiveToBrowser();

  bool HasEdits() const;
  // Routes each edited value. One failure does not stop the rest.
  Status Save(const HiiConfigAccessProtocol& access);

 private:
  struct Value {
    bool IsEdited() const { return !IsBufferEqual(current, stored); }

    Setting setting;
    PoolBytes stored;
    PoolBytes current;
  };

  static Status EFIAPI BrowserCallback(FormBrowser2Protocol* self, size_t* size, char16_t* data,
                                       Boolean retrieve, const Guid* vendor, const char16_t* name);
  Value* Find(CText name, const Guid& vendor);
  Status Take(Value& value);
  Status Give(const Value& value);

  static inline UnsavedValues* started_ = nullptr;

  FormBrowser2Protocol* browser_ = nullptr;
  FormBrowser2Protocol original_{};
  PoolVector<Value> values_;
};

}  // namespace qv::board
