#include "comapartment.h"

namespace platform {

ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;

} // namespace platform
