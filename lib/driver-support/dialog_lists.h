// Owners of the null-terminated lists that the dialog services take.
#pragma once

#include "lib/uefi/text.h"
#include "qv/message_dialog.h"

namespace qv {

// Pointers to things that stay in place, followed by a null pointer.
template <class T>
class PointerList {
 public:
  Status Append(const T* pointer) {
    TRY(pointers_.Resize(size() + 2));
    pointers_[size() - 1] = pointer;
    return Status::kSuccess;
  }

  size_t size() const { return pointers_.empty() ? 0 : pointers_.size() - 1; }
  const T* const* list() const { return pointers_.empty() ? &kEnd : pointers_.data(); }

 private:
  static constexpr const T* kEnd = nullptr;

  PoolVector<const T*> pointers_;
};

// A list of records that have a `text`. An addition that fails leaves it as it was.
template <class Record>
class DialogList {
 public:
  // The record's text stays the caller's.
  Status Add(const Record& record) { return Keep(record, {}); }
  // The list owns the text, and points the record at it.
  Status Add(PoolText text, Record record = {}) {
    record.text = text.c_str();
    return Keep(record, std::move(text));
  }

  size_t size() const { return records_.size(); }
  const Record* const* list() const { return records_.list(); }

 private:
  struct Entry {
    Record record;
    PoolText owned_text;
  };

  Status Keep(const Record& record, PoolText text) {
    TRY(entries_.Reserve(size() + 1));
    PoolPtr<Entry> entry = TRY(PoolPtr<Entry>::Make(record, std::move(text)));
    TRY(records_.Append(&entry->record));
    return entries_.Append(std::move(entry));
  }

  PoolVector<PoolPtr<Entry>> entries_;
  PointerList<Record> records_;
};

using DialogLines = DialogList<DialogLineRecord>;
using DialogItems = DialogList<DialogItemRecord>;

// Plain texts, as the pop-up dialogs and the password prompt take them.
class TextList {
 public:
  Status Add(PoolText text) {
    TRY(texts_.Reserve(size() + 1));
    TRY(pointers_.Append(text.c_str()));
    return texts_.Append(std::move(text));
  }

  size_t size() const { return pointers_.size(); }
  const char16_t* const* list() const { return pointers_.list(); }

 private:
  PoolVector<PoolText> texts_;
  PointerList<char16_t> pointers_;
};

}  // namespace qv
