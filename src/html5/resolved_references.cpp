/*
 * Remembers what references resolved to, in one hash table per base directory. UseBase must select
 * a table before Find or Keep has any effect; both then go by the key from KeyOf, and Keep leaves
 * a reference already stored as it is. Slots hold views into the directory's own Texts, so
 * replacing a directory ends both its entries and the results read from them.
 */
#include "html5/resolved_references.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/ascii.h"

namespace veltrane {
namespace {

// The directories whose references are kept, and how many references of each: a few
// megabytes at most, whatever the site.
constexpr std::size_t kDirectories = 16;
constexpr std::size_t kReferencesPerDirectory = 4096;
constexpr std::size_t kFirstSlots = 64;

// The bytes of a scheme after its first letter (URL Standard 4.4, scheme state).
bool IsSchemeByte(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsSlashOrBackslash(char c) { return c == '/' || c == '\\'; }

// True when `reference`, whose first byte is a letter, has a scheme (a letter, then
// scheme bytes up to a ":") that no "//" follows.
bool HasSchemeWithoutSlashes(std::string_view reference) {
  std::size_t end = 1;
  while (end < reference.size() && IsSchemeByte(reference[end])) ++end;
  if (end == reference.size() || reference[end] != ':') return false;
  const std::string_view rest = reference.substr(end + 1);
  return rest.size() < 2 || !IsSlashOrBackslash(rest[0]) || !IsSlashOrBackslash(rest[1]);
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

// True when one of the eight bytes of `word` is 0x20 or below (a blank or a control).
bool HasBlank(std::uint64_t word) {
  // Subtracting 0x21 sets the top bit of a byte that was 0x20 or less (0x20 gives 0xFF), and ~word
  // leaves out bytes from 0x80 up; a borrow can mislead a higher byte only once a lower one has
  // truly matched.
  return ((word - kEveryByte * 0x21) & ~word & (kEveryByte * 0x80)) != 0;
}

}  // namespace

ResolvedReferences::Key ResolvedReferences::KeyOf(std::string_view reference) {
  if (reference.empty() || reference.front() == '?' || reference.front() == '#') return {};
  std::uint64_t hash = reference.size() * kMultiplier;
  std::size_t at = 0;
  for (;; at += 8) {
    // The last word is filled up with bytes that are no blanks.
    std::uint64_t word = kEveryByte * 0x7F;
    const std::size_t bytes = std::min<std::size_t>(8, reference.size() - at);
    std::memcpy(&word, reference.data() + at, bytes);
    if (HasBlank(word)) return {};
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
    // 11 bytes take two rounds, the second with 3 bytes and 5 of filler; 8 bytes stop after one.
    if (bytes < 8 || at + 8 == reference.size()) break;
  }
  if (IsAsciiLetter(reference.front()) && HasSchemeWithoutSlashes(reference)) return {};
  return {true, hash};
}

void ResolvedReferences::UseBase(const WebUrl& base) {
  // /docs/a.html and /docs/b.html both give /docs/ and so share a set; a path without a slash
  // gives an empty directory.
  const std::size_t slash = base.Path.rfind('/');
  key_.assign(base.Scheme).append(1, '\n').append(base.Host).append(1, '\n');
  key_.append(base.Port).append(1, '\n');
  key_.append(base.Path, 0, slash == std::string::npos ? 0 : slash + 1);
  ++uses_;
  for (const std::unique_ptr<Directory>& directory : directories_) {
    if (directory->Key == key_) {
      current_ = directory.get();
      current_->LastUse = uses_;
      return;
    }
  }
  if (directories_.size() < kDirectories) {
    // Held by pointer, so current_ stays good when the vector grows.
    directories_.push_back(std::make_unique<Directory>());
    current_ = directories_.back().get();
  } else {
    const auto oldest =
        std::min_element(directories_.begin(), directories_.end(),
                         [](const auto& a, const auto& b) { return a->LastUse < b->LastUse; });
    *oldest = std::make_unique<Directory>();
    current_ = oldest->get();
  }
  current_->Key = key_;
  current_->LastUse = uses_;
  current_->Slots.resize(kFirstSlots);
}

const ResolvedReferences::Slot* ResolvedReferences::SlotOf(const Directory& directory,
                                                           std::string_view reference, Key key) {
  const std::size_t mask = directory.Slots.size() - 1;
  // Ends because Keep leaves at least half the slots free. With 64 slots the mask is 63, so hash
  // 130 starts at slot 2, and slot 63 is followed by slot 0.
  for (std::size_t at = key.Hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = directory.Slots[at];
    if (slot.Reference.empty()) return &slot;
    if (slot.Hash == key.Hash && slot.Reference == reference) return &slot;
  }
}

void ResolvedReferences::Grow(Directory& directory) {
  // A new size means a new mask, so each entry is placed afresh from its stored hash. The texts do
  // not move, but a pointer that Find returned into the old slots ends here.
  std::vector<Slot> old(directory.Slots.size() * 2);
  old.swap(directory.Slots);
  for (const Slot& slot : old) {
    if (slot.Reference.empty()) continue;
    const Slot* free = SlotOf(directory, slot.Reference, {true, slot.Hash});
    *const_cast<Slot*>(free) = slot;
  }
}

const ResolvedReference* ResolvedReferences::Find(std::string_view reference, Key key) const {
  if (current_ == nullptr || !key.MayKeep) return nullptr;
  const Slot* slot = SlotOf(*current_, reference, key);
  return slot->Reference.empty() ? nullptr : &slot->Resolved;
}

void ResolvedReferences::Keep(std::string_view reference, Key key,
                              const ResolvedReference& resolved) {
  if (current_ == nullptr || !key.MayKeep || current_->Used >= kReferencesPerDirectory) return;
  // 64 slots hold 32 references; the 33rd gives 66 > 64 and doubles the table. This comes before
  // the search below, since growing moves the slots.
  if (2 * (current_->Used + 1) > current_->Slots.size()) Grow(*current_);
  Slot* slot = const_cast<Slot*>(SlotOf(*current_, reference, key));
  if (!slot->Reference.empty()) return;
  TextBlocks& texts = current_->Texts;
  slot->Hash = key.Hash;
  slot->Reference = texts.Keep(reference);
  slot->Resolved = {texts.Keep(resolved.Scheme), texts.Keep(resolved.Host),
                    texts.Keep(resolved.Path), resolved.Offsite, texts.Keep(resolved.WholeAddress)};
  ++current_->Used;
}

}  // namespace veltrane
