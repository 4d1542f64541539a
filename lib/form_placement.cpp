#include "lib/form_placement.h"

namespace tw {

FormPlacement ClampToScreen(FormPlacement placement, int screenWidth, int screenHeight) {
    if (placement.top + placement.height > screenHeight) placement.top = screenHeight - placement.height;
    if (placement.left + placement.width > screenWidth) placement.left = screenWidth - placement.width;
    if (placement.top < 0) placement.top = 0;
    if (placement.left < 0) placement.left = 0;
    return placement;
}

}  // namespace tw
