/*
 * Supplies the defaults of a one-page document: the dialog range is 1 to 1 and HasPage accepts
 * that same page, so a longer printout has to override both.
 */
#include "platform/printout.h"

#include <utility>

namespace veltrane {

Printout::Printout(QString title) : title_(std::move(title)) {}

Printout::~Printout() = default;

void Printout::SetPrintParams(DrawingSurface* surface, QSize page_size) {
  surface_ = surface;
  page_size_ = page_size;
}

bool Printout::GetDialogInfo(int& min_page, int& max_page) {
  min_page = 1;
  max_page = 1;
  return true;
}

bool Printout::HasPage(int page) { return page == 1; }

void Printout::BeginDocument(int, int, int) {}

}  // namespace veltrane
