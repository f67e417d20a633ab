#include "ui/frame/backdrop_bitmap.h"

namespace veltrane {

Bitmap BackdropBitmap;

}  // namespace veltrane
