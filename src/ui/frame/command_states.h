#pragma once

namespace veltrane {

class MdiFrame;

// The rules by which the frame's menu commands change state.
namespace command_states {

// A map window was created: Save Map, Print Map, the Search and the Window
// commands are enabled.
void MapWindowOpened(MdiFrame& frame);
// A map window is being destroyed, still in the frame's child list: when it is
// the frame's only child window object, Save Map, Print Map, the Search and the
// Window commands are grayed. Returns whether they were.
bool MapWindowClosing(MdiFrame& frame);
// A crawl starts: every command of the menu is disabled and grayed.
void CrawlStarted(MdiFrame& frame);
// A crawl ended: every command is enabled, also when no map window is open,
// except the Search commands, which stay grayed then.
void CrawlEnded(MdiFrame& frame);

}  // namespace command_states
}  // namespace veltrane
