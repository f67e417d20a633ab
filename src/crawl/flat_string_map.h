#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// A map from texts (compared byte for byte) to small values, made for the crawl's
// look-ups of many names: slots of 32 bytes found by open addressing, each holding a
// short key itself (up to 22 bytes beside a value of a byte or two) and a longer one
// in a block of keys kept one after another, so that a look-up of a short key touches
// one place in memory. Keys are at most 65,535 bytes long; entries are never removed.
template <typename Value>
class FlatStringMap {
 public:
  static constexpr std::size_t kMaxKeyLength = 0xFFFF;

  // The value of `key`, or null. The pointer holds until the next Insert.
  const Value* Find(std::string_view key) const {
    if (slots_.empty() || key.size() > kMaxKeyLength) return nullptr;
    const std::uint32_t hash = HashOf(key);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.used) return nullptr;
      if (slot.hash == hash && KeyOf(slot) == key) return &slot.value;
    }
  }

  // Sets the value of `key`, adding the key when it is new; a key longer than
  // kMaxKeyLength is not kept.
  void Insert(std::string_view key, const Value& value) {
    if (key.size() > kMaxKeyLength) return;
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();  // at most three quarters full
    const std::uint32_t hash = HashOf(key);
    std::size_t i = hash & mask_;
    for (; slots_[i].used; i = (i + 1) & mask_) {
      if (slots_[i].hash == hash && KeyOf(slots_[i]) == key) {
        slots_[i].value = value;
        return;
      }
    }
    Slot& slot = slots_[i];
    slot.used = true;
    slot.hash = hash;
    slot.length = static_cast<std::uint16_t>(key.size());
    slot.value = value;
    if (key.size() <= kInlineKeyLength) {
      std::memcpy(slot.key, key.data(), key.size());
    } else {
      const std::uint64_t offset = keys_.size();
      std::memcpy(slot.key, &offset, sizeof offset);
      keys_.append(key);
    }
    ++size_;
  }

  std::size_t Size() const { return size_; }

 private:
  static constexpr std::size_t kInlineKeyLength = sizeof(Value) <= 2 ? 22 : 16;

  struct alignas(32) Slot {
    std::uint32_t hash = 0;
    std::uint16_t length = 0;
    bool used = false;
    Value value{};
    // The key itself when it fits, else its offset in keys_.
    char key[kInlineKeyLength];
  };
  static_assert(sizeof(Value) > 8 || sizeof(Slot) == 32, "a slot fills half a cache line");

  // Eight bytes at a time, each word folded in by a multiplication whose high bits are
  // brought down; the last word of a key of eight bytes or more overlaps the one
  // before it.
  static std::uint32_t HashOf(std::string_view key) {
    std::uint64_t hash = kMultiplier ^ key.size();
    const char* bytes = key.data();
    const std::size_t size = key.size();
    if (size < sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      for (std::size_t i = 0; i < size; ++i) {
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
      }
      hash = Mix(hash ^ word);
    } else {
      for (std::size_t i = 0; i + sizeof(std::uint64_t) < size; i += sizeof(std::uint64_t)) {
        hash = Mix(hash ^ WordAt(bytes + i));
      }
      hash = Mix(hash ^ WordAt(bytes + size - sizeof(std::uint64_t)));
    }
    hash = Mix(hash ^ (hash >> 32));
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
  }

  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

  static std::uint64_t WordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  static std::uint64_t Mix(std::uint64_t x) {
    x *= kMultiplier;
    return x ^ (x >> 29);
  }

  std::string_view KeyOf(const Slot& slot) const {
    if (slot.length <= kInlineKeyLength) return std::string_view(slot.key, slot.length);
    std::uint64_t offset;
    std::memcpy(&offset, slot.key, sizeof offset);
    return std::string_view(keys_.data() + offset, slot.length);
  }

  // Doubles the slots (at least 16) and places every entry anew.
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 16 : old.size() * 2);
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (!slot.used) continue;
      std::size_t i = slot.hash & mask_;
      while (slots_[i].used) i = (i + 1) & mask_;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
  std::string keys_;
};

}  // namespace veltrane
