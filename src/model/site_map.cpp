/*
 * Builds the tree of links and walks it, both through the one Cursor. AddLink hangs a node under
 * Cursor, so Cursor must stand on the parent beforehand. After StartWalk, repeated WalkStep calls
 * visit the tree parents first, with Depth kept in step.
 */
#include "model/site_map.h"

#include "model/cancel_requested.h"

namespace veltrane {

SiteMap::SiteMap() { CancelRequested = false; }

void SiteMap::SetBaseDir(std::string_view dir) {
  BaseDir = dir;
  long_base_dir_.assign(dir.size() > Str255::kMaxLength ? dir : std::string_view());
}

std::string_view SiteMap::FileBaseDir() const {
  // BaseDir assigned anew since leaves the long one behind.
  if (long_base_dir_.empty() || long_base_dir_.compare(0, Str255::kMaxLength, BaseDir.View()) != 0)
    return BaseDir.View();
  return long_base_dir_;
}

LinkNode& SiteMap::AddLink(const LinkAddress& address) {
  LinkNode& node = nodes_.Make(address);
  ++LinkCount;
  if (Root == nullptr) {
    Root = &node;
    Cursor = &node;
    return node;
  }
  // The root has returned above, so it is never marked offsite, whatever its host.
  if (node.Host != SiteHost) {
    node.Offsite = true;
    ++OffsiteCount;
  }
  if (Cursor->FirstChild == nullptr) {
    Cursor->FirstChild = &node;
  } else {
    LastChildOf(*Cursor)->Next = &node;
  }
  node.Parent = Cursor;
  appended_ = &node;
  return node;
}

LinkNode* SiteMap::LastChildOf(LinkNode& parent) {
  // Starting at appended_ saves passing over all earlier siblings when one parent gets many links
  // in a row. The parent must have a child, or last would be null.
  LinkNode* last =
      appended_ != nullptr && appended_->Parent == &parent ? appended_ : parent.FirstChild;
  while (last->Next != nullptr) last = last->Next;
  return last;
}

void SiteMap::StartWalk() {
  Cursor = Root;
  Depth = 0;
}

bool SiteMap::GoDown() {
  if (Cursor == nullptr || Cursor->FirstChild == nullptr) return false;
  ++Depth;
  Cursor = Cursor->FirstChild;
  return true;
}

bool SiteMap::GoNext() {
  if (Cursor == nullptr || Cursor->Next == nullptr) return false;
  Cursor = Cursor->Next;
  return true;
}

bool SiteMap::GoUp() {
  if (Cursor == nullptr || Cursor->Parent == nullptr) return false;
  --Depth;
  Cursor = Cursor->Parent;
  return true;
}

// Climbs until some ancestor has a next sibling; on false, Cursor is left at the top.
bool SiteMap::GoUpToNext() {
  for (;;) {
    if (!GoUp()) return false;
    if (GoNext()) return true;
  }
}

bool SiteMap::WalkStep() { return GoDown() || GoNext() || GoUpToNext(); }

}  // namespace veltrane
