#pragma once

#include <QSize>
#include <QString>

#include "platform/drawing_surface.h"

namespace veltrane {

// What the printing service prints: a document that lays itself out for the
// job's surface and page size, tells how many pages it has and draws each page.
// The service calls SetPrintParams before any other hook; the surface stays
// valid until the job ends. Start and end hooks do nothing unless overridden.
class Printout {
 public:
  explicit Printout(QString title);
  Printout(const Printout&) = delete;
  Printout& operator=(const Printout&) = delete;
  virtual ~Printout();

  // Keeps the job's surface and the page size in printer pixels.
  virtual void SetPrintParams(DrawingSurface* surface, QSize page_size);
  // Gives the pages the print dialog offers (from 1 to `max_page`) and answers
  // whether the dialog is to be shown. The base offers one page and the dialog.
  virtual bool GetDialogInfo(int& min_page, int& max_page);
  // Whether page `page` exists; asked before every page after the first of a
  // range. The base answers true for page 1 only.
  virtual bool HasPage(int page);
  // Draws page `page` (counted from 1) on the job's surface.
  virtual void PrintPage(int page) = 0;

  virtual void BeginPrinting() {}
  virtual void EndPrinting() {}
  virtual void BeginDocument(int first_page, int last_page, int copy);
  virtual void EndDocument() {}

  const QString& Title() const { return title_; }
  // Every page is printed in one piece.
  bool Banding() const { return false; }

 protected:
  // Null before the layout step.
  DrawingSurface* Surface() const { return surface_; }
  QSize PageSize() const { return page_size_; }

 private:
  QString title_;
  DrawingSurface* surface_ = nullptr;
  QSize page_size_;
};

}  // namespace veltrane
