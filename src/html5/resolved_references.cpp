#include "html5/resolved_references.h"

#include <algorithm>

namespace veltrane {
namespace {

// The directories whose references are kept, and how many references of each: a few
// megabytes at most, whatever the site.
constexpr std::size_t kDirectories = 16;
constexpr std::size_t kReferencesPerDirectory = 4096;

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsSchemeByte(char c) {
  return IsAsciiAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsSlashOrBackslash(char c) { return c == '/' || c == '\\'; }

// The length of the scheme `reference` begins with (URL Standard 4.4, scheme start
// and scheme states), 0 for none.
std::size_t SchemeLength(std::string_view reference) {
  if (reference.empty() || !IsAsciiAlpha(reference.front())) return 0;
  std::size_t end = 1;
  while (end < reference.size() && IsSchemeByte(reference[end])) ++end;
  return end < reference.size() && reference[end] == ':' ? end : 0;
}

}  // namespace

bool ResolvedReferences::MayKeep(std::string_view reference) {
  if (reference.empty() || reference.front() == '?' || reference.front() == '#') return false;
  for (const char c : reference) {
    if (static_cast<unsigned char>(c) <= 0x20) return false;
  }
  const std::size_t scheme = SchemeLength(reference);
  if (scheme == 0) return true;
  const std::string_view rest = reference.substr(scheme + 1);
  return rest.size() >= 2 && IsSlashOrBackslash(rest[0]) && IsSlashOrBackslash(rest[1]);
}

void ResolvedReferences::UseBase(const WebUrl& base) {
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
}

const ResolvedReference* ResolvedReferences::Find(std::string_view reference) const {
  if (current_ == nullptr) return nullptr;
  const auto found = current_->References.find(reference);
  return found == current_->References.end() ? nullptr : &found->second;
}

void ResolvedReferences::Keep(std::string_view reference, const ResolvedReference& resolved) {
  if (current_ == nullptr || current_->References.size() >= kReferencesPerDirectory) return;
  TextBlocks& texts = current_->Texts;
  const ResolvedReference kept{texts.Keep(resolved.Scheme), texts.Keep(resolved.Host),
                               texts.Keep(resolved.Path), resolved.Offsite,
                               texts.Keep(resolved.WholeAddress)};
  current_->References.emplace(texts.Keep(reference), kept);
}

}  // namespace veltrane
