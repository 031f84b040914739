#include "main/items/ItemSeams.h"

namespace DvD20 {
}  // namespace DvD20
