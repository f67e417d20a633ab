#include "crawl/crawl_progress.h"

namespace veltrane {

CrawlProgress* ActiveProgressWindow = nullptr;

}  // namespace veltrane
